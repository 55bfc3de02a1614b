// The simulation of a large collection: every participating bond checked and computed, against
// the floor of the data it needs: the participating bonds with their rescission data, employers
// and credit dates, and the index rows of the edict and the business days, read with the very
// bulk statements the simulation sends for them, through the same database layer, and nothing
// built from them. No per-bond statement is part of the floor.
//
//   simulacao [--vinculos N] [--empresas N] [opções do Google Benchmark]
//
// The register is synthetic (GeradorCadastro), 10,000 bonds under 200 employers by default, all
// made participating and computable here: an ended contract, rescission data that pass their
// checks, balances from the bank, and the index rows of the payment date 15/07/2024. The last
// line of the output is "simulacao ratio R (A s vs B s)": A one simulation, B the read of the
// floor, each the mean seconds of one iteration. The goal is R <= 2 and a peak resident memory under 300 MB.

#include "GeradorCadastro.h"
#include "RecolhimentoSintetico.h"
#include "RelatorioMedia.h"
#include "unArvore.h"
#include "unBancoGravador.h"
#include "unExcecoes.h"
#include "unMovimento.h"
#include "unNegocio.h"
#include "unTDBUtils.h"
#include "unTransacao.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

const char *const kLeitura = "LeituraPiso";
const char *const kSimulacao = "Simulacao";

constexpr double kMetaRazao = 2.0;
constexpr double kMetaMemoriaMb = 300.0;

// The bulk reads of a simulation that make the floor, by a piece of their text: the participating
// bonds, their rescission rows, the employers, the accounts' credit dates, the three index tables
// of the edict date and the business days.
const char *const kLeiturasDoPiso[] = {
    "WHERE VINC.IC_ESTADO_MOVIMENTO = 1",         "FROM SFGTBG06_INFORMACAO_RESCISAO",
    "NU_INSS, NU_SIMPLES FROM SFGTBG02_EMPRESA",  "DT_CREDITO_JUROS FROM SFGTBG10_CONTA_EMPREGADO_FGTS",
    "FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE",    "FROM SFGTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA",
    "FROM SFGTBT16_INDICE_GUIA_RESCISORIA WHERE", "FROM SFGTBT15_DIA_UTIL",
};

// The floor's statements out of those a simulation sent, each of them sent exactly once; the
// error names the first that was not.
QStringList ConsultasDoPiso(const QStringList &consultas, QString &erro)
{
    QStringList piso;
    for (const char *trecho : kLeiturasDoPiso) {
        QStringList achadas;
        for (const QString &c : consultas)
            if (c.contains(QLatin1String(trecho)))
                achadas << c;
        if (achadas.size() != 1) {
            erro = QStringLiteral("a simulação enviou %1 vez(es) a leitura de \"%2\"")
                       .arg(achadas.size())
                       .arg(QLatin1String(trecho));
            return {};
        }
        piso << achadas.first();
    }
    return piso;
}

// What the benchmarks share: a filled tree and the floor's SELECTs.
struct TAmbiente {
    std::unique_ptr<TArvore> arvore;
    QStringList consultas; // the floor
    int calculados = 0;
    int listados = 0;
};
TAmbiente *g_ambiente = nullptr;

TResultadoSimulacao SimularUmaVez(TArvore &arvore)
{
    TMovimento movimento;
    return movimento.Simular(arvore, TMovimento::EscopoTodos);
}

// One simulation through the recording database object: the SELECTs it sends.
QStringList ConsultasDaSimulacao(TArvore &arvore, TResultadoSimulacao &resultado)
{
    TDBUtils *real = BancoDados();
    TBancoGravador gravador(*real);
    DefinirBancoDados(&gravador);
    try {
        resultado = SimularUmaVez(arvore);
    } catch (...) {
        DefinirBancoDados(real);
        throw;
    }
    DefinirBancoDados(real);
    return gravador.Consultas;
}

void LeituraPiso(benchmark::State &state)
{
    TDBUtils &banco = *BancoDados();
    qint64 linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        // One transaction, as the simulation runs in one.
        TTransacao transacao(banco);
        for (const QString &consulta : std::as_const(g_ambiente->consultas)) {
            const TResultadoPtr r = banco.OpenQuery(consulta);
            linhas += r->Quantidade();
            benchmark::DoNotOptimize(r.get());
        }
    }
    state.counters["consultas"] = static_cast<double>(g_ambiente->consultas.size());
    state.counters["linhas"] = static_cast<double>(linhas);
}

void Simulacao(benchmark::State &state)
{
    int calculados = 0;
    for (auto _ : state) {
        try {
            const TResultadoSimulacao r = SimularUmaVez(*g_ambiente->arvore);
            if (!r.Exibir()) {
                state.SkipWithError(("a simulação terminou com " + r.Mensagem.toStdString()).c_str());
                break;
            }
            calculados = static_cast<int>(r.Vinculos.size());
        } catch (const std::exception &erro) {
            state.SkipWithError(erro.what());
            break;
        }
    }
    state.counters["vinculos"] = calculados;
}

struct TOpcoes {
    TTamanhoCadastro tamanho;
    std::vector<char *> resto; // for Google Benchmark, argv[0] first
    QString erro;
};

TOpcoes LerOpcoes(int argc, char **argv)
{
    TOpcoes opcoes;
    opcoes.resto.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        int *destino = arg == QLatin1String("--vinculos")   ? &opcoes.tamanho.vinculos
                       : arg == QLatin1String("--empresas") ? &opcoes.tamanho.empresas
                                                            : nullptr;
        if (!destino) {
            opcoes.resto.push_back(argv[i]);
            continue;
        }
        bool ok = false;
        *destino = i + 1 < argc ? QString::fromLocal8Bit(argv[++i]).toInt(&ok) : 0;
        if (!ok || *destino < 1)
            opcoes.erro = arg + QStringLiteral(" pede um número positivo");
    }
    opcoes.resto.push_back(nullptr);
    return opcoes;
}

} // namespace

int main(int argc, char **argv)
{
    // The synthetic register always goes to a fresh copy of the delivered database, never to a
    // server named in the environment.
    qunsetenv("TORV_BANCO");
    QCoreApplication app(argc, argv);

    TOpcoes opcoes = LerOpcoes(argc, argv);
    if (!opcoes.erro.isEmpty()) {
        std::cerr << "simulacao: " << opcoes.erro.toStdString() << '\n';
        return 2;
    }
    int argcBench = static_cast<int>(opcoes.resto.size()) - 1;
    benchmark::Initialize(&argcBench, opcoes.resto.data());
    if (benchmark::ReportUnrecognizedArguments(argcBench, opcoes.resto.data()))
        return 2;

    double leitura = -1;
    double simulacao = -1;
    TAmbiente ambiente;
    {
        auto cadastro = TCadastroSintetico::Criar("simulacao", QStringLiteral(TORV_BANCO_MODELO), opcoes.tamanho);
        if (!cadastro)
            return 1;
        try {
            PrepararRecolhimento(*BancoDados());
            ambiente.arvore = std::make_unique<TArvore>();
            ambiente.arvore->Preencher();
            TResultadoSimulacao primeira;
            const QStringList enviadas = ConsultasDaSimulacao(*ambiente.arvore, primeira);
            if (!primeira.Exibir()) {
                std::cerr << "simulacao: a simulação terminou com " << primeira.Mensagem.toStdString() << '\n';
                const TResultadoPtr r = BancoDados()->OpenQuery(
                    QStringLiteral("SELECT NU_MENSAGEM, COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO GROUP BY 1"));
                for (r->Primeiro(); !r->Fim(); r->Proximo())
                    std::cerr << "  inconsistência " << r->Campo(0).AsInteger() << ": " << r->Campo(1).AsInteger()
                              << " vínculo(s)\n";
                return 1;
            }
            ambiente.listados = primeira.Listados;
            ambiente.calculados = static_cast<int>(primeira.Vinculos.size());
            std::cout << "vínculos simulados: " << ambiente.listados << ", calculados: " << ambiente.calculados
                      << ", total " << QString::number(primeira.Total(), 'f', 2).toStdString() << std::endl;
            std::cout << "consultas de uma simulação: " << enviadas.size() << " ("
                      << QString::number(enviadas.size() / double(qMax(1, ambiente.listados)), 'f', 4).toStdString()
                      << " por vínculo)" << std::endl;
            // The shapes of those SELECTs (the text up to WHERE), the most frequent first.
            std::map<QString, int> formas;
            for (const QString &c : enviadas)
                ++formas[c.section(QStringLiteral("WHERE"), 0, 0).simplified().left(110)];
            std::vector<std::pair<int, QString>> ordem;
            for (const auto &[forma, n] : formas)
                ordem.emplace_back(n, forma);
            std::sort(ordem.rbegin(), ordem.rend());
            for (size_t i = 0; i < ordem.size() && i < 8; ++i)
                std::cout << "  " << ordem[i].first << "x " << ordem[i].second.toStdString() << std::endl;
            QString erro;
            ambiente.consultas = ConsultasDoPiso(enviadas, erro);
            if (!erro.isEmpty()) {
                std::cerr << "simulacao: " << erro.toStdString() << '\n';
                return 1;
            }
            std::cout << "piso: " << ambiente.consultas.size() << " consultas (vínculos, rescisões, empresas, datas de "
                      << "crédito, três tabelas de índices do edital, dias úteis)" << std::endl;
        } catch (const std::exception &e) {
            std::cerr << "simulacao: " << e.what() << '\n';
            return 1;
        }
        g_ambiente = &ambiente;

        benchmark::RegisterBenchmark(kLeitura, LeituraPiso)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(kSimulacao, Simulacao)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        const int opcoesConsole = benchmark::ConsoleReporter::OO_Tabular |
                                  (isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Color : 0);
        TRelatorio relatorio(static_cast<benchmark::ConsoleReporter::OutputOptions>(opcoesConsole));
        benchmark::RunSpecifiedBenchmarks(&relatorio);
        benchmark::Shutdown();
        leitura = relatorio.Media(kLeitura);
        simulacao = relatorio.Media(kSimulacao);
        ambiente.arvore.reset();
    }
    if (leitura <= 0 || simulacao <= 0) {
        std::cerr << "simulacao: as medidas não rodaram\n";
        return 1;
    }
    const double pico = PicoMemoriaMb();
    const double razao = simulacao / leitura;
    std::cout << "leitura do piso: " << QString::number(leitura, 'f', 3).toStdString() << " s" << std::endl;
    std::cout << "simulação: " << QString::number(simulacao, 'f', 3).toStdString() << " s (meta: até " << kMetaRazao
              << "x a leitura)" << std::endl;
    std::cout << "pico de memória (VmHWM): " << QString::number(pico, 'f', 1).toStdString() << " MB (meta: abaixo de "
              << kMetaMemoriaMb << " MB)" << std::endl;
    std::cout << "simulacao ratio " << QString::number(razao, 'f', 2).toStdString() << " ("
              << QString::number(simulacao, 'f', 3).toStdString() << " s vs "
              << QString::number(leitura, 'f', 3).toStdString() << " s)" << std::endl;
    return 0;
}
