#include "ApoioFuzz.h"

#include "unDialogos.h"
#include "unPastas.h"
#include "unResultado.h"
#include "unSistema.h"
#include "unTDBUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace ApoioFuzz
{
namespace
{
std::unique_ptr<QCoreApplication> g_aplicacao;
std::unique_ptr<QTemporaryDir> g_pasta;

// Questions take their default answer and say nothing: a target runs millions of inputs.
class TDialogosMudos : public TDialogos
{
public:
    int Mostrar(const QString &, TTipoDialogo, int botaoPadrao, int botoes) override
    {
        return RespostaPadrao(botaoPadrao, botoes);
    }
    void CaixaErroSistema(const QString &, const QString &) override {}
    QString TituloJanelaAtiva() const override { return QString(); }
    QString NomeJanelaAtiva() const override { return QString(); }
    QString NomeControleFoco() const override { return QString(); }
};
TDialogosMudos g_dialogos;

void CopiarPasta(const QString &origem, const QString &destino)
{
    QDirIterator it(origem, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString alvo = destino + QLatin1Char('/') + QDir(origem).relativeFilePath(caminho);
        if (it.fileInfo().isDir())
            QDir().mkpath(alvo);
        else if (!QFile::copy(caminho, alvo))
            Falhar(QStringLiteral("não foi possível copiar %1").arg(caminho));
    }
}

QString Trabalho()
{
    return g_pasta->filePath(QStringLiteral("trabalho"));
}
} // namespace

void Iniciar(int *argc, char ***argv)
{
    g_aplicacao = std::make_unique<QCoreApplication>(*argc, *argv);
    g_pasta = std::make_unique<QTemporaryDir>();
    const QString pasta = g_pasta->filePath(QStringLiteral("programa"));
    const QString preparada = qEnvironmentVariable("TORV_FUZZ_PASTA");
    if (!preparada.isEmpty()) {
        CopiarPasta(preparada + QStringLiteral("/programa"), pasta);
    } else {
        QDir().mkpath(pasta + QStringLiteral("/BD"));
        QFile::copy(QStringLiteral(TORV_BANCO_MODELO), pasta + QStringLiteral("/BD/TORV.FDB"));
        QFile ini(pasta + QStringLiteral("/TORC.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("LOGSQL=N\n");
    }
    QFile::setPermissions(pasta + QStringLiteral("/BD/TORV.FDB"), QFile::ReadOwner | QFile::WriteOwner);
    QDir().mkpath(Trabalho());
    InstalarDialogos(&g_dialogos);
    Pastas::DefinirPrograma(pasta);
    Sistema::DefinirFormatos();
    if (!Sistema::AbrirBaseDados())
        Falhar(QStringLiteral("a base de %1 não abriu").arg(pasta));
    // The program loads the sealing library for each envelope and unloads it after; its coverage
    // counters must stay mapped while libFuzzer reads them, so the library stays loaded here.
    dlopen(QFile::encodeName(pasta + QStringLiteral("/libzevselo.so")).constData(), RTLD_NOW | RTLD_NODELETE);
    // libFuzzer ends the process with exit(): the database closes while Qt is still there.
    std::atexit([] {
        Sistema::FecharBaseDados();
        g_pasta.reset();
        g_aplicacao.reset();
    });
}

QString Pasta()
{
    return g_pasta->filePath(QStringLiteral("programa"));
}

QString GravarEntrada(const uint8_t *dados, size_t tamanho, const QString &nome)
{
    const QString caminho = Trabalho() + QLatin1Char('/') + nome;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(reinterpret_cast<const char *>(dados), static_cast<qint64>(tamanho)) !=
            static_cast<qint64>(tamanho))
        Falhar(QStringLiteral("não foi possível gravar a entrada em %1").arg(caminho));
    return caminho;
}

QString PastaVazia(const QString &nome)
{
    QDir pasta(Trabalho() + QLatin1Char('/') + nome);
    pasta.removeRecursively();
    QDir().mkpath(pasta.path());
    return pasta.path();
}

TRetrato::TRetrato(const QStringList &excluidas, const QStringList &prefixos)
{
    TDBUtils &banco = *BancoDados();
    const TResultadoPtr colunas = banco.OpenQuery(
        QStringLiteral("SELECT TRIM(F.RDB$RELATION_NAME) AS TABELA, TRIM(F.RDB$FIELD_NAME) AS COLUNA "
                       "FROM RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                       "WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL ORDER BY 1, F.RDB$FIELD_POSITION"));
    QMap<QString, QStringList> tabelas;
    for (colunas->Primeiro(); !colunas->Fim(); colunas->Proximo())
        tabelas[colunas->Campo(0).AsString()]
            << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(2000)), '~')").arg(colunas->Campo(1).AsString());
    QStringList partes;
    for (auto it = tabelas.cbegin(); it != tabelas.cend(); ++it) {
        const bool incluida = std::any_of(prefixos.cbegin(), prefixos.cend(),
                                          [&](const QString &prefixo) { return it.key().startsWith(prefixo); });
        if (!incluida || it.key().startsWith(QLatin1String("SFGTBG18")) || excluidas.contains(it.key()))
            continue;
        // Each row hashed whole; the sum of the hashes (kept small) and the count stand for the table.
        partes << QStringLiteral("SELECT '%1' || ':' || COUNT(*) || ':' || COALESCE(SUM(MOD(HASH(%2), 1000000007)), 0) "
                                 "AS R FROM %1")
                      .arg(it.key(), it.value().join(QStringLiteral(" || '|' || ")));
    }
    static int instancias = 0;
    m_conexao = QStringLiteral("fuzz-retrato-%1").arg(++instancias);
    QSqlDatabase conexao = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_conexao);
    conexao.setDatabaseName(banco.DatabaseName);
    conexao.setUserName(banco.UserName);
    conexao.setPassword(banco.Password);
    conexao.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!conexao.open())
        Falhar(QStringLiteral("retrato sem conexão: %1").arg(conexao.lastError().text()));
    m_consulta = std::make_unique<QSqlQuery>(conexao);
    m_consulta->setForwardOnly(true);
    if (!m_consulta->prepare(partes.join(QStringLiteral(" UNION ALL "))))
        Falhar(QStringLiteral("retrato: %1").arg(m_consulta->lastError().text()));
}

TRetrato::~TRetrato()
{
    m_consulta.reset();
    QSqlDatabase::database(m_conexao, false).close();
    QSqlDatabase::removeDatabase(m_conexao);
}

QString TRetrato::Tirar() const
{
    // Each digest in a transaction of its own, so that it sees what the reader committed.
    QSqlDatabase conexao = QSqlDatabase::database(m_conexao, false);
    conexao.transaction();
    if (!m_consulta->exec())
        Falhar(QStringLiteral("retrato: %1").arg(m_consulta->lastError().text()));
    QStringList linhas;
    while (m_consulta->next())
        linhas << m_consulta->value(0).toString();
    m_consulta->finish();
    conexao.commit();
    return linhas.join(QLatin1Char('\n'));
}

TTudoOuNada::TTudoOuNada(const QStringList &excluidas, const QStringList &prefixos)
    : m_retrato(excluidas, prefixos), m_antes(m_retrato.Tirar())
{
}

void TTudoOuNada::Aceito()
{
    m_antes = m_retrato.Tirar();
}

void TTudoOuNada::Recusado(const char *oQue)
{
    if (m_retrato.Tirar() != m_antes)
        Falhar(QStringLiteral("%1 foi recusado e mesmo assim mudou a base").arg(QLatin1String(oQue)));
}

void Falhar(const QString &promessa)
{
    std::fprintf(stderr, "Promessa quebrada: %s\n", qPrintable(promessa));
    std::fflush(stderr);
    std::abort();
}

void ExigirCodigo(const QString &codigo, const QStringList &aceitos, const char *oQue)
{
    if (!aceitos.contains(codigo))
        Falhar(QStringLiteral("%1 terminou com o código \"%2\"; esperado um de %3")
                   .arg(QLatin1String(oQue), codigo, aceitos.join(QLatin1Char(','))));
}

} // namespace ApoioFuzz
