// The backup and the restore of a large register against the engine's own tool doing the same.
//
//   copia [--vinculos N] [--empresas N] [--vezes N]
//   copia --preparar PASTA [--vinculos N] [--empresas N]
//
// The register is synthetic (GeradorCadastro): 10,000 bonds under 200 employers by default, with
// their accounts and balance complements. Each round times our backup plus restore of the whole
// register (the archive written, then every table replaced from it) and then gbak's backup plus
// restore of the same database file; the median of the rounds is kept. The last line of the output
// is "copia ratio R (A s vs B s)": A ours, B gbak's. Our restore over the database the archive came
// from leaves identical rows alone; each round also restores the archive into a fresh copy of
// the delivered database, where every row is written, and prints that figure before the ratio. --preparar only writes a
// program folder holding that register, for timing whole processes against it (bench/copia_processo.sh).

#include "GeradorCadastro.h"
#include "unCopiaSeguranca.h"
#include "unPastas.h"
#include "unSistema.h"
#include "unTDBUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// The goal: our backup plus restore within three times the engine tool's.
constexpr double kMetaRazao = 3.0;

struct TOpcoes {
    QString preparar;
    TTamanhoCadastro tamanho;
    int vezes = 3;
    QString erro;
};

TOpcoes LerOpcoes(const QStringList &args)
{
    TOpcoes opcoes;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool temValor = i + 1 < args.size();
        if (arg == QLatin1String("--preparar") && temValor) {
            opcoes.preparar = args[++i];
            continue;
        }
        int *destino = arg == QLatin1String("--vinculos")   ? &opcoes.tamanho.vinculos
                       : arg == QLatin1String("--empresas") ? &opcoes.tamanho.empresas
                       : arg == QLatin1String("--vezes")    ? &opcoes.vezes
                                                            : nullptr;
        bool ok = false;
        const int valor = temValor ? args[i + 1].toInt(&ok) : 0;
        if (!destino || !ok || valor < 1) {
            opcoes.erro = QStringLiteral("opção inválida: ") + arg;
            return opcoes;
        }
        *destino = valor;
        ++i;
    }
    return opcoes;
}

double Mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

// Runs gbak with the arguments; false, with its output, when it failed.
bool Gbak(const QString &programa, const QStringList &argumentos, QString &saida)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                         QStringLiteral("pavonkey")} +
                                 argumentos);
    const bool terminou = processo.waitForFinished(-1);
    saida = QString::fromLocal8Bit(processo.readAll());
    return terminou && processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
}

// --preparar: a program folder holding the synthetic register, left closed.
int Preparar(const TOpcoes &opcoes)
{
    const QString pasta = QDir(opcoes.preparar).absolutePath();
    QString erro;
    if (!GeradorCadastro::PrepararPasta(pasta, QStringLiteral(TORV_BANCO_MODELO), &erro) ||
        !GeradorCadastro::Abrir(pasta)) {
        std::fprintf(stderr, "copia: %s\n", qPrintable(erro.isEmpty() ? QStringLiteral("base não aberta") : erro));
        return 1;
    }
    const TContagemCadastro contagem = GeradorCadastro::Gerar(*BancoDados(), opcoes.tamanho);
    GeradorCadastro::Fechar();
    std::printf("%s\n%s\n", qPrintable(pasta), qPrintable(GeradorCadastro::Descrever(contagem)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const TOpcoes opcoes = LerOpcoes(app.arguments());
    if (!opcoes.erro.isEmpty()) {
        std::fprintf(stderr, "copia: %s\nUso: copia [--vinculos N] [--empresas N] [--vezes N] | --preparar PASTA\n",
                     qPrintable(opcoes.erro));
        return 2;
    }
    if (!opcoes.preparar.isEmpty())
        return Preparar(opcoes);
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty()) {
        std::fprintf(stderr, "copia: gbak não encontrado (pacote firebird3.0-utils)\n");
        return 1;
    }

    TCadastroSintetico cadastro(QStringLiteral(TORV_BANCO_MODELO), opcoes.tamanho);
    if (!cadastro.Valido()) {
        std::fprintf(stderr, "copia: %s\n", qPrintable(cadastro.Erro()));
        return 1;
    }
    std::printf("%s\n", qPrintable(GeradorCadastro::Descrever(cadastro.Contagem())));
    QTemporaryDir trabalho;
    const QString arquivo = QDir(trabalho.path()).filePath(QStringLiteral("copia.zip"));
    const QString fbk = QDir(trabalho.path()).filePath(QStringLiteral("copia.fbk"));
    const QString restaurada = QDir(trabalho.path()).filePath(QStringLiteral("RESTAURADA.FDB"));
    const QString banco = Sistema::CaminhoBanco();

    std::vector<double> nossos, doMotor, novas, backupsSo;
    for (int vez = 0; vez < opcoes.vezes; ++vez) {
        QElapsedTimer relogio;
        relogio.start();
        const CopiaSeguranca::TResultado feito = CopiaSeguranca::FazerBackup(arquivo);
        const double backup = relogio.nsecsElapsed() / 1e9;
        backupsSo.push_back(backup);
        const CopiaSeguranca::TResultado restaurado =
            feito.ok ? CopiaSeguranca::RestaurarBackup(arquivo, CopiaSeguranca::TModoRestauracao::Atual, {}) : feito;
        nossos.push_back(relogio.nsecsElapsed() / 1e9);
        if (!restaurado.ok) {
            std::fprintf(stderr, "copia: %s %s\n", qPrintable(restaurado.Codigo), qPrintable(restaurado.Motivo));
            return 1;
        }
        // The same archive into a fresh copy of the delivered database, as gbak -c builds a new one.
        const QString original = Pastas::Programa();
        GeradorCadastro::Fechar();
        const QString fresca = QDir(trabalho.path()).filePath(QStringLiteral("fresca"));
        QDir(fresca).removeRecursively();
        QString erro;
        if (!GeradorCadastro::PrepararPasta(fresca, QStringLiteral(TORV_BANCO_MODELO), &erro) ||
            !GeradorCadastro::Abrir(fresca)) {
            std::fprintf(stderr, "copia: %s\n", qPrintable(erro));
            return 1;
        }
        relogio.restart();
        const CopiaSeguranca::TResultado nova =
            CopiaSeguranca::RestaurarBackup(arquivo, CopiaSeguranca::TModoRestauracao::Atual, {});
        novas.push_back(relogio.nsecsElapsed() / 1e9);
        GeradorCadastro::Fechar();
        if (!nova.ok || !GeradorCadastro::Abrir(original)) {
            std::fprintf(stderr, "copia: %s %s\n", qPrintable(nova.Codigo), qPrintable(nova.Motivo));
            return 1;
        }
        std::printf("rodada %d: restauração numa base nova %.3f s\n", vez + 1, novas.back());
        std::printf("rodada %d: backup %.3f s, restauração %.3f s (arquivo de %lld bytes)\n", vez + 1, backup,
                    nossos.back() - backup, static_cast<long long>(QFile(arquivo).size()));

        // The engine's tool needs the file to itself: the embedded engine holds it while open.
        Sistema::FecharBaseDados();
        QFile::remove(fbk);
        QFile::remove(restaurada);
        QString saida;
        relogio.restart();
        const bool ok = Gbak(gbak, {QStringLiteral("-b"), banco, fbk}, saida) &&
                        Gbak(gbak, {QStringLiteral("-c"), fbk, restaurada}, saida);
        doMotor.push_back(relogio.nsecsElapsed() / 1e9);
        if (!ok || !Sistema::AbrirBaseDados()) {
            std::fprintf(stderr, "copia: gbak falhou: %s\n", qPrintable(saida));
            return 1;
        }
    }
    const double a = Mediana(nossos);
    const double b = Mediana(doMotor);
    const double razao = a / b;
    // Into a fresh database every row is written: the restore of a new machine, told apart.
    const double backups = Mediana(backupsSo);
    std::printf("backup + restauração numa base nova: %.3f s, %.2f vezes o gbak\n", backups + Mediana(novas),
                (backups + Mediana(novas)) / b);
    std::printf("meta: no máximo %.1f vezes o gbak (backup + restauração); %s\n", kMetaRazao,
                razao <= kMetaRazao ? "atingida" : "NÃO atingida");
    std::printf("copia ratio %.2f (%.3f s vs %.3f s)\n", razao, a, b);
    return 0;
}
