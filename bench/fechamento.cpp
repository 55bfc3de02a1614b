// The closing of a large collection against the least work it must do: every participating bond
// checked, computed and stored, the guide file written, read back into its guides, registered and
// sealed (A), against the simulation of the same collection plus the rows the closing stored,
// written as plain INSERTs (B).
//
//   fechamento [--vinculos N] [--empresas N] [--perfil] [--preparar PASTA]
//
// The register is synthetic (GeradorCadastro), 10,000 bonds under 200 employers by default, made
// participating and computable as for the simulation benchmark; a copy of its database is kept as
// it is before the closing. B is the simulation, timed before the closing, plus the replay on that
// copy, in one transaction, of the rows the closing stored: each table is read back after the
// closing, and its rows that the copy does not hold are written as literal INSERTs. A stored row
// that replaces one of the copy (the bonds' computed rescission amounts) is removed from the copy
// before the replay, untimed, so that it is written whole; the bonds' new state, one UPDATE of the
// whole collection, is replayed as that statement. The last line of the output is
// "fechamento ratio R (A s vs B s)". The goal is R <= 1.5 (the checks, the records and the seal
// cost less than half of the writes themselves) and a peak resident memory under 500 MB. With
// --perfil (which slows the closing a little) the closing's statements are listed by shape with
// the time they took; with --preparar PASTA nothing is measured: PASTA gets a program folder
// holding the prepared collection, to close by hand.

#include "GeradorCadastro.h"
#include "OpcoesPrograma.h"
#include "PerfilBanco.h"
#include "RecolhimentoSintetico.h"
#include "unArvore.h"
#include "unBancoGravador.h"
#include "unExcecoes.h"
#include "unFechamento.h"
#include "unMovimento.h"
#include "unNegocio.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"
#include "unTBackup.h"
#include "unTDBUtils.h"
#include "unTransacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <iostream>
#include <map>
#include <memory>

namespace
{

constexpr double kMetaRazao = 1.5;
constexpr double kMetaMemoriaMb = 500.0;

// The closing's one change of the bonds themselves, replayed as it is sent.
const QString kFecharVinculos = QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 "
                                               "WHERE IC_ESTADO_MOVIMENTO = 1");
// The computed amounts are stored into the bonds' rescission rows: the copy's rows go first.
const QString kTabelaRescisao = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO");
const QString kApagarRescisoes = QStringLiteral(
    "DELETE FROM SFGTBG06_INFORMACAO_RESCISAO R WHERE EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO V WHERE "
    "V.NU_TIPO_INSO_EMPRA = R.NU_TIPO_INSO_EMPRA AND V.NU_INSCRICAO = R.NU_INSCRICAO AND V.NU_PIS = R.NU_PIS AND "
    "V.NU_CATEGORIA = R.NU_CATEGORIA AND V.DT_ADMISSAO_VINCULO = R.DT_ADMISSAO_VINCULO AND "
    "V.IC_ESTADO_MOVIMENTO = 1)");
const QString kTabelaVinculos = QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO");

bool LerTamanho(int argc, char **argv, TTamanhoCadastro &tamanho, bool &perfil, QString &preparar)
{
    const TOpcoesPrograma programa{
        {{QStringLiteral("--perfil"), &perfil}},
        {{QStringLiteral("--preparar"), &preparar}},
        {{QStringLiteral("--vinculos"), &tamanho.vinculos}, {QStringLiteral("--empresas"), &tamanho.empresas}}};
    return programa.Ler(argc, argv);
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

// Every row of every data table of the open database as the INSERT a backup writes for it, by
// table; the bonds' table is left out (the closing changes only their state, replayed apart).
std::map<QString, QStringList> LinhasDasTabelas(const QString &pasta)
{
    std::map<QString, QStringList> linhas;
    TBackup copia;
    copia.Tabelas.removeAll(kTabelaVinculos);
    copia.ExportarTabelas(pasta);
    for (const QString &tabela : std::as_const(copia.Tabelas)) {
        QFile arquivo(QDir(pasta).filePath(tabela + QStringLiteral(".txt")));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EErro(QStringLiteral("não foi possível ler ") + arquivo.fileName());
        // One statement a line; a text value may hold a line break.
        QStringList &daTabela = linhas[tabela];
        for (const QString &linha : QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'))) {
            if (linha.startsWith(QLatin1String("INSERT INTO ")) || daTabela.isEmpty())
                daTabela << linha;
            else
                daTabela.last() += QLatin1Char('\n') + linha;
        }
        daTabela.removeAll(QString());
    }
    copia.ApagarArquivos(pasta);
    return linhas;
}

// What the closing stored, against the copy of the database before it: the rows the copy does
// not hold, as INSERTs, and the tables in which rows of the copy were replaced or removed.
struct TGravadas {
    QStringList insercoes;
    std::map<QString, int> porTabela;
    QStringList tabelasMudadas;
};

TGravadas LinhasGravadas(const std::map<QString, QStringList> &antes, const std::map<QString, QStringList> &depois)
{
    TGravadas gravadas;
    for (const auto &[tabela, linhas] : depois) {
        const QStringList anteriores = antes.count(tabela) ? antes.at(tabela) : QStringList();
        const QSet<QString> conhecidas(anteriores.cbegin(), anteriores.cend());
        const QSet<QString> atuais(linhas.cbegin(), linhas.cend());
        for (const QString &linha : linhas)
            if (!conhecidas.contains(linha)) {
                QString sql = linha;
                sql.chop(1); // the ";"
                gravadas.insercoes << sql;
                ++gravadas.porTabela[tabela];
            }
        for (const QString &linha : anteriores)
            if (!atuais.contains(linha)) {
                gravadas.tabelasMudadas << tabela;
                break;
            }
    }
    return gravadas;
}

// The stored rows written into the copy of the database before the closing, in one transaction;
// their seconds.
double Reexecutar(const TGravadas &gravadas)
{
    TDBUtils &banco = *BancoDados();
    {
        TTransacao preparo(banco);
        banco.ExecSql(kApagarRescisoes);
        preparo.Confirmar();
    }
    QElapsedTimer relogio;
    relogio.start();
    TTransacao transacao(banco);
    for (const QString &sql : gravadas.insercoes)
        banco.ExecSql(sql);
    banco.ExecSql(kFecharVinculos);
    transacao.Confirmar();
    return relogio.nsecsElapsed() / 1e9;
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
    auto cadastro = TCadastroSintetico::Criar("fechamento", QStringLiteral(TORV_BANCO_MODELO), tamanho);
    if (!cadastro)
        return 1;
    QFile::copy(QStringLiteral(TORV_ZEVSELO), cadastro->Pasta() + QStringLiteral("/libzevselo.so"));
    InstalarSelagem(&TSelagemEnvelope::Padrao());

    QTemporaryDir trabalho;
    const QString antes = trabalho.path() + QStringLiteral("/antes");
    double simulacao = -1;
    double fechamento = -1;
    double insercoes = -1;
    try {
        PrepararRecolhimento(*BancoDados());
        if (!preparar.isEmpty())
            return CopiarPasta(*cadastro, preparar);
        // The database as it is before the closing.
        GeradorCadastro::Fechar();
        if (!GeradorCadastro::PrepararPasta(antes, cadastro->Pasta() + QStringLiteral("/BD/TORV.FDB"), nullptr) ||
            !GeradorCadastro::Abrir(cadastro->Pasta())) {
            std::cerr << "fechamento: não foi possível copiar a base\n";
            return 1;
        }
        TArvore arvore;
        arvore.Preencher();

        // Once untimed, so that the simulation is measured as warm as the closing after it.
        TMovimento movimento;
        movimento.Simular(arvore, TMovimento::EscopoTodos);
        QElapsedTimer relogio;
        relogio.start();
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

        // The rows the closing stored, read back and replayed on the copy from before it.
        const auto depois = LinhasDasTabelas(trabalho.path());
        GeradorCadastro::Fechar();
        if (!GeradorCadastro::Abrir(antes))
            return 1;
        const TGravadas gravadas = LinhasGravadas(LinhasDasTabelas(trabalho.path()), depois);
        for (const QString &tabela : gravadas.tabelasMudadas)
            if (tabela != kTabelaRescisao && tabela != QLatin1String("SFGTBG01_ABERTURA_RECOLHIMENTO"))
                std::cout << "aviso: o fechamento mudou linhas de " << tabela.toStdString()
                          << " que a repetição não apaga" << std::endl;
        insercoes = Reexecutar(gravadas);
        std::cout << "linhas gravadas pelo fechamento: " << gravadas.insercoes.size() << " INSERTs em "
                  << Segundos(insercoes).toStdString() << " s" << std::endl;
        for (const auto &[tabela, n] : gravadas.porTabela)
            std::cout << "  " << n << ' ' << tabela.toStdString() << std::endl;
        GeradorCadastro::Fechar();
    } catch (const std::exception &erro) {
        std::cerr << "fechamento: " << erro.what() << '\n';
        return 1;
    }
    InstalarSelagem(nullptr);
    cadastro.reset();

    const double piso = simulacao + insercoes;
    const double razao = fechamento / piso;
    std::cout << "simulação: " << Segundos(simulacao).toStdString() << " s" << std::endl;
    std::cout << "fechamento: " << Segundos(fechamento).toStdString() << " s (meta: até " << kMetaRazao
              << "x a simulação mais os INSERTs)" << std::endl;
    std::cout << "pico de memória (VmHWM): " << QString::number(PicoMemoriaMb(), 'f', 1).toStdString()
              << " MB (meta: abaixo de " << kMetaMemoriaMb << " MB)" << std::endl;
    std::cout << "fechamento ratio " << QString::number(razao, 'f', 2).toStdString() << " ("
              << Segundos(fechamento).toStdString() << " s vs " << Segundos(piso).toStdString() << " s)" << std::endl;
    return 0;
}
