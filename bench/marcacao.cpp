// Marking the whole tree of a large register against the simulation of the same bonds: both check
// every bond the same way, read what they need in bulk and go through it once; the marking then
// stores each bond's state, the simulation computes its amounts.
//
//   marcacao [--vinculos N] [--empresas N] [--vezes N] [--perfil]
//
// The register is synthetic (GeradorCadastro), 10,000 bonds under 200 employers by default, made
// computable as for the simulation benchmark, every bond out of the collection and its rescission
// balance equal to the sum of its accounts', so that every bond passes the marking's checks. Each
// round unmarks every bond and marks the whole tree (A), then simulates the marked collection (B).
// The last line is "marcacao ratio R (A s vs B s)", each the mean seconds of one round; the goal
// is R <= 2. With --perfil the statements of one marking are listed by shape with their time.

#include "GeradorCadastro.h"
#include "OpcoesPrograma.h"
#include "PerfilBanco.h"
#include "RecolhimentoSintetico.h"
#include "unArvore.h"
#include "unBancoGravador.h"
#include "unMovimento.h"
#include "unNegocio.h"
#include "unTDBUtils.h"
#include "unTransacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <iostream>
#include <memory>

namespace
{

constexpr double kMetaRazao = 2.0;

struct TOpcoes {
    TTamanhoCadastro tamanho;
    int vezes = 3;
    bool perfil = false;
};

bool LerOpcoes(int argc, char **argv, TOpcoes &opcoes)
{
    const TOpcoesPrograma programa{{{QStringLiteral("--perfil"), &opcoes.perfil}},
                                   {},
                                   {{QStringLiteral("--vinculos"), &opcoes.tamanho.vinculos},
                                    {QStringLiteral("--empresas"), &opcoes.tamanho.empresas},
                                    {QStringLiteral("--vezes"), &opcoes.vezes}}};
    return programa.Ler(argc, argv);
}

// Every bond out of the collection, its rescission balance the sum of its accounts' balances.
void Desmarcar(TDBUtils &banco)
{
    TTransacao transacao(banco);
    banco.ExecSql(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
    banco.ExecSql(QStringLiteral(
        "UPDATE SFGTBG06_INFORMACAO_RESCISAO R SET VR_SALDO_RESCISORIO = COALESCE((SELECT SUM(C.VR_SALDO_RESCISORIO) "
        "FROM SFGTBG10_CONTA_EMPREGADO_FGTS C WHERE C.NU_TIPO_INSO_EMPRA = R.NU_TIPO_INSO_EMPRA AND C.NU_INSCRICAO = "
        "R.NU_INSCRICAO AND C.NU_PIS = R.NU_PIS AND C.NU_CATEGORIA = R.NU_CATEGORIA AND C.DT_ADMISSAO_VINCULO = "
        "R.DT_ADMISSAO_VINCULO), R.VR_SALDO_RESCISORIO)"));
    transacao.Confirmar();
}

int Contar(const QString &consulta)
{
    return static_cast<int>(BancoDados()->OpenQuery(consulta)->Campo(0).AsInteger());
}

} // namespace

int main(int argc, char **argv)
{
    qunsetenv("TORV_BANCO");
    QCoreApplication app(argc, argv);
    TOpcoes opcoes;
    if (!LerOpcoes(argc, argv, opcoes)) {
        std::cerr << "uso: marcacao [--vinculos N] [--empresas N] [--vezes N] [--perfil]\n";
        return 2;
    }
    auto cadastro = TCadastroSintetico::Criar("marcacao", QStringLiteral(TORV_BANCO_MODELO), opcoes.tamanho);
    if (!cadastro)
        return 1;

    double marcacao = 0;
    double simulacao = 0;
    try {
        PrepararRecolhimento(*BancoDados());
        TArvore arvore;
        for (int vez = 0; vez < opcoes.vezes; ++vez) {
            Desmarcar(*BancoDados());
            arvore.Preencher();
            TDBUtils *real = BancoDados();
            TBancoGravador gravador(*real);
            const bool perfil = opcoes.perfil && vez == 0;
            if (perfil)
                DefinirBancoDados(&gravador);
            QElapsedTimer relogio;
            relogio.start();
            const bool todos = arvore.MarcarTodos(true);
            marcacao += relogio.nsecsElapsed() / 1e9;
            DefinirBancoDados(real);
            if (perfil)
                PerfilBanco::Mostrar(gravador);
            const int marcados = Contar(
                QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"));
            if (!todos || marcados != arvore.ContarParticipantes()) {
                std::cerr << "marcacao: " << marcados << " vínculos marcados, "
                          << Contar(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE "
                                                   "NU_ARQUIVO = 3"))
                          << " recusados\n";
                return 1;
            }

            relogio.restart();
            TMovimento movimento;
            const TResultadoSimulacao simulado = movimento.Simular(arvore, TMovimento::EscopoTodos);
            simulacao += relogio.nsecsElapsed() / 1e9;
            if (!simulado.Exibir()) {
                std::cerr << "marcacao: a simulação terminou com " << simulado.Mensagem.toStdString() << '\n';
                return 1;
            }
            if (vez == 0)
                std::cout << "marcados: " << marcados << ", simulados: " << simulado.Vinculos.size() << std::endl;
        }
    } catch (const std::exception &erro) {
        std::cerr << "marcacao: " << erro.what() << '\n';
        return 1;
    }
    cadastro.reset();

    marcacao /= opcoes.vezes;
    simulacao /= opcoes.vezes;
    std::cout << "marcação de toda a árvore: " << Segundos(marcacao).toStdString() << " s (meta: até " << kMetaRazao
              << "x a simulação)" << std::endl;
    std::cout << "simulação: " << Segundos(simulacao).toStdString() << " s" << std::endl;
    std::cout << "pico de memória (VmHWM): " << QString::number(PicoMemoriaMb(), 'f', 1).toStdString() << " MB"
              << std::endl;
    std::cout << "marcacao ratio " << QString::number(marcacao / simulacao, 'f', 2).toStdString() << " ("
              << Segundos(marcacao).toStdString() << " s vs " << Segundos(simulacao).toStdString() << " s)"
              << std::endl;
    return 0;
}
