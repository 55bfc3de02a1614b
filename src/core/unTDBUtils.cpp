#include "unTDBUtils.h"

#include "unDialogos.h"
#include "unExcecoes.h"
#include "unPastas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutex>
#include <QThread>
#include <QFile>
#include <QTextStream>

namespace {
TDBUtils *g_banco = nullptr;

// The active window's caption. Windows belong to the main thread: a worker thread's entry
// takes the caption the main thread saw last (the modal progress window's, while it runs).
QString TituloParaLog()
{
    static QMutex trava;
    static QString ultimo;
    QMutexLocker bloqueio(&trava);
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        ultimo = Dialogos().TituloJanelaAtiva();
    return ultimo;
}
} // namespace

TDBUtils *BancoDados() { return g_banco; }
void DefinirBancoDados(TDBUtils *banco) { g_banco = banco; }

QString TDBUtils::CaminhoLog() { return Pastas::Caminho(QStringLiteral("TORCBD.log")); }

void TDBUtils::Connect()
{
    Connected = false;
    SetConnectionParams();
    AbrirConexao();
    Connected = true;
}

QString TDBUtils::LinhaTempo(const QDateTime &inicio, const QDateTime &fim)
{
    const QString formato = QStringLiteral("hh:mm:ss");
    const qint64 ms = qAbs(inicio.msecsTo(fim));
    const QTime diferenca = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % 86400000));
    return QStringLiteral("Tempo %1 a %2 Diferença %3")
        .arg(inicio.time().toString(formato), fim.time().toString(formato), diferenca.toString(formato));
}

void TDBUtils::WriteSqlLog(const QString &texto, const QString &erro)
{
    QFile arquivo(CaminhoLog());
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw EErro(QStringLiteral("Não foi possível gravar o log de SQL %1: %2")
                        .arg(arquivo.fileName(), arquivo.errorString()));
    QTextStream saida(&arquivo);
    saida.setEncoding(QStringConverter::Utf8);
    saida << '\n';
    saida << TituloParaLog() << '\n';
    saida << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
          << " ----------------------\n";
    saida << texto << '\n';
    if (erro.isEmpty()) {
        saida << "SUCESSO             ----------------------\n";
    } else {
        saida << "ERRO              ----------------------\n";
        saida << erro << '\n';
    }
    saida << '\n';
    saida.flush();
    if (arquivo.error() != QFileDevice::NoError)
        throw EErro(QStringLiteral("Não foi possível gravar o log de SQL %1: %2")
                        .arg(arquivo.fileName(), arquivo.errorString()));
}
