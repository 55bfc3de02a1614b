// The closing of a large collection: every participating bond checked, computed and stored, the
// guide file written, read back into its guides, registered and sealed, against the simulation of
// the same collection in the same run.
//
//   fechamento [--vinculos N] [--empresas N]
//
// The register is synthetic (GeradorCadastro), 10,000 bonds under 200 employers by default, made
// participating and computable as for the simulation benchmark. A closing changes the register,
// so each is measured once, the simulation first. The last line of the output is
// "fechamento ratio R (A s vs B s)": A the closing, B the simulation. The goal is R <= 4 and a
// peak resident memory under 500 MB. With --perfil (which slows the closing a little) the
// closing's statements are listed by shape with the time they took; with --preparar PASTA nothing
// is measured: PASTA gets a program folder holding the prepared collection, to close by hand.

#include "GeradorCadastro.h"
#include "PerfilBanco.h"
#include "RecolhimentoSintetico.h"
#include "unArvore.h"
#include "unBancoGravador.h"
#include "unFechamento.h"
#include "unMovimento.h"
#include "unNegocio.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"
#include "unTDBUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <iostream>
#include <memory>

namespace
{

constexpr double kMetaRazao = 4.0;
constexpr double kMetaMemoriaMb = 500.0;

bool LerTamanho(int argc, char **argv, TTamanhoCadastro &tamanho, bool &perfil, QString &preparar)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--perfil")) {
            perfil = true;
            continue;
        }
        if (arg == QLatin1String("--preparar") && i + 1 < argc) {
            preparar = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        int *destino = arg == QLatin1String("--vinculos")   ? &tamanho.vinculos
                       : arg == QLatin1String("--empresas") ? &tamanho.empresas
                                                            : nullptr;
        bool ok = false;
        if (destino && i + 1 < argc)
            *destino = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
        if (!destino || !ok || *destino < 1)
            return false;
    }
    return true;
}

// A program folder holding the prepared collection, for closing it by hand in the program.
int CopiarPasta(const TCadastroSintetico &cadastro, const QString &destino)
{
    GeradorCadastro::Fechar();
    QDir().mkpath(destino + QStringLiteral("/BD"));
    for (const char *arquivo : {"BD/TORV.FDB", "TORC.ini", "libzevselo.so"}) {
        const QString nome = QLatin1String(arquivo);
        QFile::remove(destino + QLatin1Char('/') + nome);
        if (!QFile::copy(cadastro.Pasta() + QLatin1Char('/') + nome, destino + QLatin1Char('/') + nome)) {
            std::cerr << "fechamento: não foi possível copiar " << arquivo << '\n';
            return 1;
        }
    }
    std::cout << "recolhimento preparado em " << destino.toStdString() << std::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qunsetenv("TORV_BANCO");
    QCoreApplication app(argc, argv);
    TTamanhoCadastro tamanho;
    bool perfil = false;
    QString preparar;
    if (!LerTamanho(argc, argv, tamanho, perfil, preparar)) {
        std::cerr << "uso: fechamento [--vinculos N] [--empresas N] [--perfil] [--preparar PASTA]\n";
        return 2;
    }
    auto cadastro = std::make_unique<TCadastroSintetico>(QStringLiteral(TORV_BANCO_MODELO), tamanho);
    if (!cadastro->Valido()) {
        std::cerr << "fechamento: " << cadastro->Erro().toStdString() << '\n';
        return 1;
    }
    std::cout << GeradorCadastro::Descrever(cadastro->Contagem()).toStdString() << std::endl;
    QFile::copy(QStringLiteral(TORV_ZEVSELO), cadastro->Pasta() + QStringLiteral("/libzevselo.so"));
    InstalarSelagem(&TSelagemEnvelope::Padrao());

    double simulacao = -1;
    double fechamento = -1;
    try {
        PrepararRecolhimento(*BancoDados());
        if (!preparar.isEmpty())
            return CopiarPasta(*cadastro, preparar);
        TArvore arvore;
        arvore.Preencher();

        QElapsedTimer relogio;
        relogio.start();
        TMovimento movimento;
        const TResultadoSimulacao simulado = movimento.Simular(arvore, TMovimento::EscopoTodos);
        simulacao = relogio.nsecsElapsed() / 1e9;
        if (!simulado.Exibir()) {
            std::cerr << "fechamento: a simulação terminou com " << simulado.Mensagem.toStdString() << '\n';
            return 1;
        }

        TDBUtils *real = BancoDados();
        TBancoGravador gravador(*real);
        if (perfil)
            DefinirBancoDados(&gravador);
        relogio.restart();
        if (!movimento.ValidarFechamento(arvore)) {
            std::cerr << "fechamento: a validação terminou com " << movimento.Mensagem.toStdString() << '\n';
            return 1;
        }
        TGeracaoRescisorio geracao;
        geracao.Destino = cadastro->Pasta() + QStringLiteral("/GuiaTORV.KDF");
        TAcompanhamento ninguem;
        if (!geracao.Executar(ninguem)) {
            std::cerr << "fechamento: a geração terminou com " << geracao.Mensagem.toStdString() << '\n';
            return 1;
        }
        fechamento = relogio.nsecsElapsed() / 1e9;
        DefinirBancoDados(real);
        if (perfil)
            PerfilBanco::Mostrar(gravador);
        std::cout << "simulados: " << simulado.Vinculos.size() << ", total " << simulado.Total() << std::endl;
        std::cout << "arquivo " << geracao.Identificador.toStdString() << ": " << geracao.Empresas << " empresas, "
                  << geracao.Vinculos << " vínculos, total " << geracao.Total << std::endl;
    } catch (const std::exception &erro) {
        std::cerr << "fechamento: " << erro.what() << '\n';
        return 1;
    }
    InstalarSelagem(nullptr);
    cadastro.reset();

    const double razao = fechamento / simulacao;
    std::cout << "simulação: " << QString::number(simulacao, 'f', 3).toStdString() << " s" << std::endl;
    std::cout << "fechamento: " << QString::number(fechamento, 'f', 3).toStdString() << " s (meta: até " << kMetaRazao
              << "x a simulação)" << std::endl;
    std::cout << "pico de memória (VmHWM): " << QString::number(PicoMemoriaMb(), 'f', 1).toStdString()
              << " MB (meta: abaixo de " << kMetaMemoriaMb << " MB)" << std::endl;
    std::cout << "fechamento ratio " << QString::number(razao, 'f', 2).toStdString() << " ("
              << QString::number(fechamento, 'f', 3).toStdString() << " s vs "
              << QString::number(simulacao, 'f', 3).toStdString() << " s)" << std::endl;
    return 0;
}
