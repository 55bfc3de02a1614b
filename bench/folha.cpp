// The payroll import of a large clean file into an empty register, against the plain INSERTs of
// the same rows in one transaction on the same engine, and the same file imported again into the
// register that holds it.
//
//   folha [--empresas N] [--vinculos N] [--arquivo TORV.RE] [--perfil] [--preparar PASTA]
//
// The file comes from the payroll generator of tools/ (200 employers and 10,000 bonds by
// default), or is the one given. A: the import into a register holding only the reference data
// and the sample index package. B: the INSERTs that import sent, as it sent them, replayed
// through the program's database layer in one transaction into the same starting database.
// C: the same file imported again. The last line is "folha ratio R (A s vs B s)"; the goals are
// R <= 4, C <= 1.5 A and a peak resident memory under 400 MB. With --perfil the statements of
// both imports are listed by shape with the time they took. With --preparar PASTA nothing is
// measured: PASTA gets the prepared program folder (programa/), the file (TORV.RE) and the INSERTs
// of its import as an isql script (insercoes.sql), for bench/folha_processo.sh.

#include "GeradorCadastro.h"
#include "PerfilBanco.h"
#include "RecolhimentoSintetico.h"
#include "unArqFolha.h"
#include "unBancoGravador.h"
#include "unImportacaoIndices.h"
#include "unNegocio.h"
#include "unTDBUtils.h"
#include "unTransacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>

namespace
{

constexpr double kMetaRazao = 4.0;
constexpr double kMetaReimportacao = 1.5;
constexpr double kMetaMemoriaMb = 400.0;

struct TOpcoes {
    int empresas = 200;
    int vinculos = 10000;
    QString arquivo;
    QString preparar;
    bool perfil = false;
};

bool LerOpcoes(int argc, char **argv, TOpcoes &opcoes)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--perfil")) {
            opcoes.perfil = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const QString valor = QString::fromLocal8Bit(argv[++i]);
        if (arg == QLatin1String("--arquivo") || arg == QLatin1String("--preparar")) {
            (arg == QLatin1String("--arquivo") ? opcoes.arquivo : opcoes.preparar) = valor;
            continue;
        }
        int *destino = arg == QLatin1String("--vinculos")   ? &opcoes.vinculos
                       : arg == QLatin1String("--empresas") ? &opcoes.empresas
                                                            : nullptr;
        bool ok = false;
        if (destino)
            *destino = valor.toInt(&ok);
        if (!destino || !ok || *destino < 1)
            return false;
    }
    return true;
}

// The generator's clean file of that size; empty when it failed.
QString GerarArquivo(const TOpcoes &opcoes, const QString &pasta)
{
    const QString arquivo = pasta + QStringLiteral("/TORV.RE");
    QProcess gerador;
    gerador.setStandardOutputFile(arquivo);
    gerador.start(QStringLiteral("python3"),
                  {QStringLiteral(TORV_GERADOR_FOLHA), QStringLiteral("--empresas"), QString::number(opcoes.empresas),
                   QStringLiteral("--vinculos"), QString::number(opcoes.vinculos / opcoes.empresas)});
    if (!gerador.waitForFinished(600000) || gerador.exitStatus() != QProcess::NormalExit || gerador.exitCode() != 0) {
        std::cerr << "folha: o gerador falhou: " << gerador.readAllStandardError().toStdString() << '\n';
        return QString();
    }
    return arquivo;
}

// A program folder with the delivered database and the sample index package.
bool PrepararBase(const QString &pasta)
{
    QString erro;
    if (!GeradorCadastro::PrepararPasta(pasta, QStringLiteral(TORV_BANCO_MODELO), &erro)) {
        std::cerr << "folha: " << erro.toStdString() << '\n';
        return false;
    }
    if (!GeradorCadastro::Abrir(pasta))
        return false;
    TImportacaoIndices indices;
    const bool ok = indices.Importar(QStringLiteral(TORV_PACOTE_INDICES));
    if (!ok)
        std::cerr << "folha: o pacote de índices não foi importado: " << indices.Mensagem.toStdString() << '\n';
    GeradorCadastro::Fechar();
    return ok;
}

// One import of the file into the open database; its seconds, or -1 when it was refused.
double Importar(const QString &arquivo, TBancoGravador &gravador)
{
    TDBUtils *real = BancoDados();
    DefinirBancoDados(&gravador);
    QElapsedTimer relogio;
    relogio.start();
    TArqFolha folha;
    folha.NomeArquivo = arquivo;
    const bool ok = folha.Importar();
    const double segundos = relogio.nsecsElapsed() / 1e9;
    DefinirBancoDados(real);
    if (!ok) {
        std::cerr << "folha: a importação terminou com " << folha.Mensagem.toStdString() << " ("
                  << folha.Achados() << " inconsistências)\n";
        return -1;
    }
    const TTotaisFolha &t = folha.Totais();
    std::cout << "importados: " << t.EmpresasIncluidas << " empresas incluídas, " << t.EmpresasAlteradas
              << " alteradas, " << t.VinculosIncluidos << " vínculos incluídos, " << t.VinculosAlterados
              << " alterados, " << t.Competencias << " competências" << std::endl;
    return segundos;
}

// The INSERTs, as sent, in one transaction; their seconds.
double Reexecutar(const QStringList &insercoes)
{
    TDBUtils &banco = *BancoDados();
    QElapsedTimer relogio;
    relogio.start();
    TTransacao transacao(banco);
    for (const QString &sql : insercoes)
        banco.ExecSql(sql);
    transacao.Confirmar();
    return relogio.nsecsElapsed() / 1e9;
}

// The INSERTs as an isql script of one transaction.
bool EscreverScript(const QStringList &insercoes, const QString &caminho)
{
    QFile script(caminho);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString &sql : insercoes)
        script.write((sql + QStringLiteral(";\n")).toUtf8());
    script.write("COMMIT;\n");
    return true;
}

// The prepared folder, the file and the script of its INSERTs, for timing whole processes.
int Preparar(const QString &base, const QString &arquivo, const QStringList &insercoes, const QString &destino)
{
    QDir().mkpath(destino + QStringLiteral("/programa/BD"));
    bool ok = true;
    for (const char *nome : {"BD/TORV.FDB", "TORC.ini"}) {
        const QString alvo = destino + QStringLiteral("/programa/") + QLatin1String(nome);
        QFile::remove(alvo);
        ok = ok && QFile::copy(base + QLatin1Char('/') + QLatin1String(nome), alvo);
    }
    QFile::remove(destino + QStringLiteral("/TORV.RE"));
    ok = ok && QFile::copy(arquivo, destino + QStringLiteral("/TORV.RE")) &&
         EscreverScript(insercoes, destino + QStringLiteral("/insercoes.sql"));
    if (!ok) {
        std::cerr << "folha: não foi possível preparar " << destino.toStdString() << '\n';
        return 1;
    }
    std::cout << "preparado em " << destino.toStdString() << ": " << insercoes.size() << " INSERTs" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qunsetenv("TORV_BANCO");
    QCoreApplication app(argc, argv);
    TOpcoes opcoes;
    if (!LerOpcoes(argc, argv, opcoes)) {
        std::cerr << "uso: folha [--empresas N] [--vinculos N] [--arquivo TORV.RE] [--perfil] [--preparar PASTA]\n";
        return 2;
    }
    QTemporaryDir pasta;
    const QString base = pasta.path() + QStringLiteral("/base");
    const QString arquivo = opcoes.arquivo.isEmpty() ? GerarArquivo(opcoes, pasta.path()) : opcoes.arquivo;
    if (arquivo.isEmpty() || !PrepararBase(base))
        return 1;
    const QString modelo = base + QStringLiteral("/BD/TORV.FDB");

    double importacao = -1, reimportacao = -1, insercoes = -1;
    try {
        // A and C, on one copy of the prepared database.
        const QString destino = pasta.path() + QStringLiteral("/importacao");
        if (!GeradorCadastro::PrepararPasta(destino, modelo, nullptr) || !GeradorCadastro::Abrir(destino))
            return 1;
        TBancoGravador primeira(*BancoDados());
        importacao = Importar(arquivo, primeira);
        TBancoGravador segunda(*BancoDados());
        if (importacao >= 0)
            reimportacao = Importar(arquivo, segunda);
        GeradorCadastro::Fechar();
        if (importacao < 0 || reimportacao < 0)
            return 1;
        QStringList sql;
        for (const QString &comando : std::as_const(primeira.Comandos))
            if (comando.startsWith(QLatin1String("INSERT INTO SFGTBG0")))
                sql << comando;
        if (!opcoes.preparar.isEmpty())
            return Preparar(base, arquivo, sql, opcoes.preparar);
        if (opcoes.perfil) {
            std::cout << "primeira importação:" << std::endl;
            PerfilBanco::Mostrar(primeira);
            std::cout << "segunda importação:" << std::endl;
            PerfilBanco::Mostrar(segunda);
        }

        // B, on another copy.
        const QString outra = pasta.path() + QStringLiteral("/insercoes");
        if (!GeradorCadastro::PrepararPasta(outra, modelo, nullptr) || !GeradorCadastro::Abrir(outra))
            return 1;
        insercoes = Reexecutar(sql);
        GeradorCadastro::Fechar();
        std::cout << "INSERTs da importação: " << sql.size() << std::endl;
    } catch (const std::exception &erro) {
        std::cerr << "folha: " << erro.what() << '\n';
        return 1;
    }

    const double razao = importacao / insercoes;
    std::cout << "importação: " << Segundos(importacao).toStdString() << " s (meta: até " << kMetaRazao
              << "x os INSERTs)" << std::endl;
    std::cout << "reimportação: " << Segundos(reimportacao).toStdString() << " s, "
              << QString::number(reimportacao / importacao, 'f', 2).toStdString() << "x a importação (meta: até "
              << kMetaReimportacao << "x)" << std::endl;
    std::cout << "pico de memória (VmHWM): " << QString::number(PicoMemoriaMb(), 'f', 1).toStdString()
              << " MB (meta: abaixo de " << kMetaMemoriaMb << " MB)" << std::endl;
    std::cout << "folha ratio " << QString::number(razao, 'f', 2).toStdString() << " ("
              << Segundos(importacao).toStdString() << " s vs " << Segundos(insercoes).toStdString() << " s)"
              << std::endl;
    return 0;
}
