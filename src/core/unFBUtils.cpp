#include "unFBUtils.h"

#include "unExcecoes.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace
{

QString TextoErro(const QSqlError &erro)
{
    QString texto = erro.databaseText().trimmed();
    const QString driver = erro.driverText().trimmed();
    if (texto.isEmpty())
        return driver;
    if (!driver.isEmpty() && !texto.contains(driver))
        texto = driver + QStringLiteral(" - ") + texto;
    return texto;
}

// The engine's type of CHAR(n) columns. Their values come padded with blanks to the column's
// size in bytes (four per character in UTF8); the padding is never part of the value.
constexpr int kTipoTextoFixo = 452;

QVariant SemBrancosFinais(const QVariant &valor)
{
    if (valor.isNull() || valor.metaType().id() != QMetaType::QString)
        return valor;
    QString texto = valor.toString();
    qsizetype fim = texto.size();
    while (fim > 0 && texto[fim - 1] == QLatin1Char(' '))
        --fim;
    texto.truncate(fim);
    return texto;
}

} // namespace

TIbxUtils::TIbxUtils() : m_nomeBase(QStringLiteral("torv-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)) {}

TIbxUtils::~TIbxUtils()
{
    FecharTodas();
}

void TIbxUtils::SetConnectionParams()
{
    FecharTodas();
    m_nomePrincipal = m_nomeBase + QStringLiteral("-principal");
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomePrincipal);
    banco.setDatabaseName(DatabaseName);
    banco.setUserName(UserName);
    banco.setPassword(Password);
    banco.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
}

void TIbxUtils::AbrirConexao()
{
    QSqlDatabase banco = QSqlDatabase::database(m_nomePrincipal, false);
    if (!banco.isValid())
        throw EBancoDados(QStringLiteral("O driver de banco de dados QIBASE não está disponível."));
    if (!banco.open())
        throw EBancoDados(TextoErro(banco.lastError()));
    QMutexLocker trava(&m_mutex);
    m_conexoes.insert_or_assign(QThread::currentThread(), TConexao{m_nomePrincipal, false});
}

TIbxUtils::TConexao &TIbxUtils::ConexaoDaThread()
{
    QMutexLocker trava(&m_mutex);
    QThread *thread = QThread::currentThread();
    auto it = m_conexoes.find(thread);
    if (it != m_conexoes.end())
        return it->second;
    if (!Connected)
        throw EBancoDados(QStringLiteral("A base de dados não está conectada."));
    const QString nome = m_nomeBase + QStringLiteral("-%1").arg(reinterpret_cast<quintptr>(thread), 0, 16);
    QSqlDatabase banco = QSqlDatabase::cloneDatabase(m_nomePrincipal, nome);
    if (!banco.open()) {
        const QString erro = TextoErro(banco.lastError());
        banco = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        throw EBancoDados(erro);
    }
    return m_conexoes.insert_or_assign(thread, TConexao{nome, false}).first->second;
}

QSqlDatabase TIbxUtils::Banco(const TConexao &conexao) const
{
    return QSqlDatabase::database(conexao.nome, false);
}

bool TIbxUtils::InTransaction()
{
    if (!Connected)
        return false;
    return ConexaoDaThread().emTransacao;
}

void TIbxUtils::StartTransaction()
{
    TConexao &conexao = ConexaoDaThread();
    if (conexao.emTransacao)
        throw EBancoDados(QStringLiteral("Já existe uma transação ativa."));
    QSqlDatabase banco = Banco(conexao);
    if (!banco.transaction())
        throw EBancoDados(TextoErro(banco.lastError()));
    conexao.emTransacao = true;
}

void TIbxUtils::Commit()
{
    Terminar(true);
}

void TIbxUtils::Rollback()
{
    Terminar(false);
}

void TIbxUtils::Terminar(bool confirmar)
{
    if (!ConexaoDaThread().emTransacao)
        throw EBancoDados(confirmar ? QStringLiteral("Não há transação ativa para confirmar.")
                                    : QStringLiteral("Não há transação ativa para desfazer."));
    const QString erro = Encerrar(confirmar);
    if (!erro.isEmpty())
        throw EBancoDados(erro);
}

QString TIbxUtils::Encerrar(bool confirmar)
{
    TConexao &conexao = ConexaoDaThread();
    QSqlDatabase banco = Banco(conexao);
    const bool ok = confirmar ? banco.commit() : banco.rollback();
    conexao.emTransacao = false;
    return ok ? QString() : TextoErro(banco.lastError());
}

void TIbxUtils::Falhar(const QString &texto, const QString &erro)
{
    if (LogSql)
        WriteSqlLog(texto, erro);
    throw EBancoDados(erro);
}

void TIbxUtils::Executar(const QString &texto, const std::function<QString(QSqlQuery &)> &trabalho,
                         const std::function<QString()> &entradaLog)
{
    const bool iniciou = !InTransaction();
    if (iniciou)
        StartTransaction();
    QString erro;
    {
        QSqlQuery query(Banco(ConexaoDaThread()));
        query.setForwardOnly(true);
        erro = trabalho(query);
    }
    // In a transaction of its own the statement has only taken effect once that transaction is
    // committed: the outcome, and its log entry, wait for the end of the transaction, and a
    // failed commit or rollback is the statement's failure.
    if (iniciou) {
        const QString erroFim = Encerrar(erro.isEmpty());
        if (!erroFim.isEmpty())
            erro = erro.isEmpty() ? erroFim : erro + QLatin1Char('\n') + erroFim;
    }
    if (!erro.isEmpty())
        Falhar(texto, erro);
    if (LogSql)
        WriteSqlLog(entradaLog());
}

TResultadoPtr TIbxUtils::OpenQuery(const QString &texto)
{
    const QDateTime inicio = QDateTime::currentDateTime();
    TResultadoPtr resultado;
    const auto ler = [&](QSqlQuery &query) {
        if (!query.exec(texto))
            return TextoErro(query.lastError());
        const QSqlRecord registro = query.record();
        QStringList colunas;
        QVector<bool> fixas;
        for (int i = 0; i < registro.count(); ++i) {
            colunas << registro.fieldName(i).trimmed().toUpper();
            fixas << (registro.field(i).typeID() == kTipoTextoFixo);
        }
        resultado = std::make_unique<TResultado>(colunas);
        while (query.next()) {
            QVector<QVariant> linha(colunas.size());
            for (int i = 0; i < colunas.size(); ++i)
                linha[i] = fixas[i] ? SemBrancosFinais(query.value(i)) : query.value(i);
            resultado->AdicionarLinha(std::move(linha));
        }
        return query.lastError().isValid() ? TextoErro(query.lastError()) : QString();
    };
    Executar(texto, ler, [&] { return texto + QLatin1Char('\n') + LinhaTempo(inicio, QDateTime::currentDateTime()); });
    resultado->Primeiro();
    return resultado;
}

namespace
{
// Statements that change no rows: asking the driver how many they changed only makes it warn.
bool SemLinhasAfetadas(const QString &texto)
{
    static const QStringList palavras = {
        QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"), QStringLiteral("ROLLBACK"), QStringLiteral("CREATE"),
        QStringLiteral("ALTER"),     QStringLiteral("DROP"),    QStringLiteral("RECREATE"), QStringLiteral("SET"),
        QStringLiteral("COMMENT"),   QStringLiteral("GRANT")};
    const QString primeira = texto.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return palavras.contains(primeira);
}
} // namespace

int TIbxUtils::ExecSql(const QString &texto)
{
    int afetadas = 0;
    const auto executar = [&](QSqlQuery &query) {
        if (!query.exec(texto))
            return TextoErro(query.lastError());
        afetadas = SemLinhasAfetadas(texto) ? 0 : query.numRowsAffected();
        return QString();
    };
    Executar(texto, executar, [&] { return texto; });
    return afetadas;
}

QVector<int> TIbxUtils::ExecSqlLote(const QString &texto, const QVector<QVector<QVariant>> &linhas)
{
    QVector<int> afetadas;
    afetadas.reserve(linhas.size());
    const auto executar = [&](QSqlQuery &query) {
        if (!query.prepare(texto))
            return TextoErro(query.lastError());
        for (const QVector<QVariant> &linha : linhas) {
            for (int i = 0; i < linha.size(); ++i)
                query.bindValue(i, linha[i]);
            if (!query.exec())
                return TextoErro(query.lastError());
            afetadas.push_back(SemLinhasAfetadas(texto) ? 0 : query.numRowsAffected());
        }
        return QString();
    };
    Executar(texto, executar,
             [&] { return texto + QStringLiteral("\n-- ") + QString::number(linhas.size()) + " linhas"; });
    return afetadas;
}

bool TIbxUtils::FecharConexaoDaThread()
{
    QString nome;
    bool emTransacao = false;
    {
        QMutexLocker trava(&m_mutex);
        auto it = m_conexoes.find(QThread::currentThread());
        if (it == m_conexoes.end() || it->second.nome == m_nomePrincipal)
            return false;
        nome = it->second.nome;
        emTransacao = it->second.emTransacao;
        m_conexoes.erase(it);
    }
    {
        QSqlDatabase banco = QSqlDatabase::database(nome, false);
        if (banco.isOpen()) {
            banco.rollback();
            banco.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return emTransacao;
}

void TIbxUtils::Disconnect()
{
    if (Connected && InTransaction())
        Rollback();
    Connected = false;
}

void TIbxUtils::FecharTodas()
{
    QStringList nomes;
    {
        QMutexLocker trava(&m_mutex);
        for (const auto &entrada : m_conexoes)
            nomes << entrada.second.nome;
        m_conexoes.clear();
    }
    if (!m_nomePrincipal.isEmpty() && !nomes.contains(m_nomePrincipal))
        nomes << m_nomePrincipal;
    for (const QString &nome : std::as_const(nomes)) {
        {
            QSqlDatabase banco = QSqlDatabase::database(nome, false);
            if (banco.isOpen())
                banco.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
    Connected = false;
}
