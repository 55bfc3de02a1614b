// The register tree of a large register: filling it into the main window's QTreeWidget against
// the floor of reading the same rows from the database with nothing built from them.
//
//   arvore [--vinculos N] [--empresas N] [opções do Google Benchmark]
//   arvore --preparar PASTA [--consulta ARQUIVO] [--vinculos N] [--empresas N]
//
// The register is synthetic (GeradorCadastro), 10,000 bonds under 200 employers by default. The
// last line of the output is "arvore ratio R (A s vs B s)": A the fill, B the read, each the mean
// seconds of one iteration. --preparar only writes a program folder holding that register, for
// timing whole processes against it, and exits; --consulta then also writes the SELECTs of one
// fill to a file, each ended with ";", for a bare read by another client.

#include "GeradorCadastro.h"
#include "RelatorioMedia.h"
#include "uVisaoArvoreQt.h"
#include "unArvore.h"
#include "unBancoGravador.h"
#include "unExcecoes.h"
#include "unTDBUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

const char *const kLeitura = "LeituraConsulta";
const char *const kPreencherQt = "PreencherArvoreQt";
const char *const kPreencherNula = "PreencherVisaoNula";

// The goal of a fill: at most a second, and at most three times the bare read.
constexpr double kMetaSegundos = 1.0;
constexpr double kMetaRazao = 3.0;

// A view that keeps nothing: the fill's cost without a widget.
class TVisaoNula : public TVisaoArvore
{
public:
    void Limpar() override {}
    void Adicionar(TIdNo, TIdNo, const QString &, int) override {}
    void DefinirIcone(TIdNo, int) override {}
    void DefinirTexto(TIdNo, const QString &) override {}
    void Remover(TIdNo) override {}
    void Expandir(TIdNo) override {}
};

// What the benchmarks share: the SELECTs of one fill and the main window's tree widget.
struct TAmbiente {
    QStringList consultas;
    int linhasConsulta = 0;
    QTreeWidget *widget = nullptr;
};
TAmbiente *g_ambiente = nullptr;

void LeituraConsulta(benchmark::State &state)
{
    TDBUtils &banco = *BancoDados();
    qint64 linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        for (const QString &consulta : std::as_const(g_ambiente->consultas)) {
            const TResultadoPtr r = banco.OpenQuery(consulta);
            linhas += r->Quantidade();
            benchmark::DoNotOptimize(r.get());
        }
    }
    state.counters["linhas"] = static_cast<double>(linhas);
}

void Preencher(benchmark::State &state, TVisaoArvore &visao, bool processarEventos)
{
    TArvore arvore;
    arvore.DefinirVisao(&visao);
    for (auto _ : state) {
        try {
            if (!arvore.Preencher()) {
                state.SkipWithError("Preencher falhou");
                break;
            }
        } catch (const std::exception &erro) {
            state.SkipWithError(erro.what());
            break;
        }
        // The widget repaints once the fill hands control back to the event loop.
        if (processarEventos)
            QCoreApplication::processEvents();
    }
    state.counters["linhas"] = arvore.Quantidade();
}

int ContarItens(const QTreeWidgetItem *item)
{
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i)
        n += ContarItens(item->child(i));
    return n;
}

void PreencherArvoreQt(benchmark::State &state)
{
    TVisaoArvoreQt visao(g_ambiente->widget);
    Preencher(state, visao, true);
    int itens = 0;
    for (int i = 0; i < g_ambiente->widget->topLevelItemCount(); ++i)
        itens += ContarItens(g_ambiente->widget->topLevelItem(i));
    state.counters["itens"] = itens;
}

void PreencherVisaoNula(benchmark::State &state)
{
    TVisaoNula visao;
    Preencher(state, visao, false);
}

struct TOpcoes {
    QString preparar;
    QString consulta;
    TTamanhoCadastro tamanho;
    std::vector<char *> resto; // for Google Benchmark, argv[0] first
    QString erro;
};

TOpcoes LerOpcoes(int argc, char **argv)
{
    TOpcoes opcoes;
    opcoes.resto.push_back(argv[0]);
    const auto numero = [&](int &i, const char *nome, int &destino) {
        bool ok = false;
        const int valor = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]).toInt(&ok) : 0;
        if (!ok || valor < 1)
            opcoes.erro = QStringLiteral("%1 pede um número positivo").arg(QLatin1String(nome));
        destino = valor;
        ++i;
    };
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--preparar")) {
            if (i + 1 >= argc)
                opcoes.erro = QStringLiteral("--preparar pede a pasta");
            else
                opcoes.preparar = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--consulta")) {
            if (i + 1 >= argc)
                opcoes.erro = QStringLiteral("--consulta pede o arquivo");
            else
                opcoes.consulta = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--vinculos")) {
            numero(i, "--vinculos", opcoes.tamanho.vinculos);
        } else if (arg == QLatin1String("--empresas")) {
            numero(i, "--empresas", opcoes.tamanho.empresas);
        } else {
            opcoes.resto.push_back(argv[i]);
        }
    }
    opcoes.resto.push_back(nullptr);
    if (!opcoes.consulta.isEmpty() && opcoes.preparar.isEmpty())
        opcoes.erro = QStringLiteral("--consulta só vale com --preparar");
    return opcoes;
}

QStringList ConsultasDoPreenchimento();

// --preparar: a program folder holding the synthetic register, left closed.
int Preparar(const TOpcoes &opcoes)
{
    const QString pasta = QDir(opcoes.preparar).absolutePath();
    QString erro;
    if (!GeradorCadastro::PrepararPasta(pasta, QStringLiteral(TORV_BANCO_MODELO), &erro)) {
        std::cerr << "arvore: " << erro.toStdString() << '\n';
        return 1;
    }
    if (!GeradorCadastro::Abrir(pasta)) {
        std::cerr << "arvore: não foi possível abrir a base de " << pasta.toStdString() << '\n';
        return 1;
    }
    int resultado = 0;
    try {
        const TContagemCadastro contagem = GeradorCadastro::Gerar(*BancoDados(), opcoes.tamanho);
        std::cout << pasta.toStdString() << ": " << GeradorCadastro::Descrever(contagem).toStdString() << std::endl;
        if (!opcoes.consulta.isEmpty()) {
            QFile arquivo(opcoes.consulta);
            if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text))
                throw EErro(QStringLiteral("não foi possível gravar %1").arg(opcoes.consulta));
            const QStringList consultas = ConsultasDoPreenchimento();
            for (const QString &consulta : consultas)
                arquivo.write((consulta + QStringLiteral(";\n")).toUtf8());
        }
    } catch (const std::exception &e) {
        std::cerr << "arvore: " << e.what() << '\n';
        resultado = 1;
    }
    GeradorCadastro::Fechar();
    return resultado;
}

// One fill through the recording database object: the SELECTs the fill runs.
QStringList ConsultasDoPreenchimento()
{
    TDBUtils *real = BancoDados();
    TBancoGravador gravador(*real);
    DefinirBancoDados(&gravador);
    try {
        TArvore arvore; // takes the database object current at its creation
        TVisaoNula visao;
        arvore.DefinirVisao(&visao);
        arvore.Preencher();
    } catch (...) {
        DefinirBancoDados(real);
        throw;
    }
    DefinirBancoDados(real);
    if (!gravador.Comandos.isEmpty())
        std::cerr << "arvore: o preenchimento executou " << gravador.Comandos.size()
                  << " comando(s) além das consultas\n";
    return gravador.Consultas;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The synthetic register always goes to a fresh copy of the delivered database, never to a
    // server named in the environment.
    qunsetenv("TORV_BANCO");
    QApplication app(argc, argv);

    TOpcoes opcoes = LerOpcoes(argc, argv);
    if (!opcoes.erro.isEmpty()) {
        std::cerr << "arvore: " << opcoes.erro.toStdString() << '\n';
        return 2;
    }
    if (!opcoes.preparar.isEmpty())
        return Preparar(opcoes);

    int argcBench = static_cast<int>(opcoes.resto.size()) - 1;
    benchmark::Initialize(&argcBench, opcoes.resto.data());
    if (benchmark::ReportUnrecognizedArguments(argcBench, opcoes.resto.data()))
        return 2;

    double leitura = -1;
    double preencherQt = -1;
    double preencherNula = -1;
    {
        auto cadastro = std::make_unique<TCadastroSintetico>(QStringLiteral(TORV_BANCO_MODELO), opcoes.tamanho);
        if (!cadastro->Valido()) {
            std::cerr << "arvore: " << cadastro->Erro().toStdString() << '\n';
            return 1;
        }
        std::cout << GeradorCadastro::Descrever(cadastro->Contagem()).toStdString() << ", gerado em "
                  << QString::number(cadastro->SegundosGeracao(), 'f', 2).toStdString() << " s" << std::endl;

        TAmbiente ambiente;
        try {
            ambiente.consultas = ConsultasDoPreenchimento();
        } catch (const std::exception &e) {
            std::cerr << "arvore: o preenchimento falhou: " << e.what() << '\n';
            return 1;
        }
        if (ambiente.consultas.isEmpty()) {
            std::cerr << "arvore: o preenchimento não leu a base\n";
            return 1;
        }
        std::cout << "consultas de um preenchimento: " << ambiente.consultas.size() << std::endl;

        // The main window's tree, on screen with the offscreen platform.
        auto widget = std::make_unique<QTreeWidget>();
        widget->setHeaderHidden(true);
        widget->resize(420, 720);
        widget->show();
        QCoreApplication::processEvents();
        ambiente.widget = widget.get();
        g_ambiente = &ambiente;

        const std::pair<const char *, void (*)(benchmark::State &)> benchmarks[] = {
            {kLeitura, LeituraConsulta}, {kPreencherQt, PreencherArvoreQt}, {kPreencherNula, PreencherVisaoNula}};
        for (const auto &[nome, funcao] : benchmarks)
            benchmark::RegisterBenchmark(nome, funcao)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

        const int opcoesConsole = benchmark::ConsoleReporter::OO_Tabular |
                                  (isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Color : 0);
        TRelatorio relatorio(static_cast<benchmark::ConsoleReporter::OutputOptions>(opcoesConsole));
        benchmark::RunSpecifiedBenchmarks(&relatorio);
        benchmark::Shutdown();
        leitura = relatorio.Media(kLeitura);
        preencherQt = relatorio.Media(kPreencherQt);
        preencherNula = relatorio.Media(kPreencherNula);

        // Everything that talks to the database or the screen ends before the last line.
        g_ambiente = nullptr;
        widget.reset();
        cadastro.reset();
    }
    std::cout.flush();
    std::fflush(stderr);

    if (leitura <= 0 || preencherQt <= 0) {
        std::cerr << "arvore: a leitura e o preenchimento na árvore Qt precisam ambos rodar para dar a razão\n";
        return 1;
    }
    const double razao = preencherQt / leitura;
    if (preencherNula > 0)
        std::printf("preenchimento sem widget: %.3f s (%.2fx a leitura)\n", preencherNula, preencherNula / leitura);
    const bool cumprida = preencherQt <= kMetaSegundos && razao <= kMetaRazao;
    std::printf("meta (no máximo %.0f s e %.0fx a leitura): %s\n", kMetaSegundos, kMetaRazao,
                cumprida ? "cumprida" : "NÃO cumprida");
    std::printf("arvore ratio %.2f (%.3f s vs %.3f s)\n", razao, preencherQt, leitura);
    std::fflush(stdout);
    return 0;
}
