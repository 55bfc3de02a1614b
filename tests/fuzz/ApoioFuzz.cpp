/*
 * Sets up one shared environment for fuzz targets and gives them helpers to feed inputs and to
 * check what the code promises. Iniciar must run first: it creates the Qt application and a
 * temporary tree with a "programa" folder and a "trabalho" folder, installs silent dialogs and
 * opens the database. GravarEntrada, GravarZip and PastaVazia turn fuzzer bytes into files or
 * folders under "trabalho". TRetrato fingerprints the tables through its own Firebird connection,
 * and TTudoOuNada compares fingerprints so that a refused operation must leave the database as it
 * was. Falhar aborts the process, which libFuzzer reports as a crash.
 */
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
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <ibase.h>
#include <memory>
#include <vector>
#include <zip.h>

namespace ApoioFuzz
{
namespace
{
// Created by Iniciar and destroyed by its exit handler; every helper that uses g_pasta needs
// Iniciar to have run.
std::unique_ptr<QCoreApplication> g_aplicacao;
std::unique_ptr<QTemporaryDir> g_pasta;

// Questions take their default answer and say nothing: a target runs millions of inputs.
class TDialogosMudos : public TDialogos
{
public:
    // Gives the answer RespostaPadrao picks from the default button and the buttons offered, and
    // prints nothing.
    int Mostrar(const QString &, TTipoDialogo, int botaoPadrao, int botoes) override
    {
        return RespostaPadrao(botaoPadrao, botoes);
    }
    void CaixaErroSistema(const QString &, const QString &) override {}
    QString TituloJanelaAtiva() const override { return QString(); }
    QString NomeJanelaAtiva() const override { return QString(); }
    QString NomeControleFoco() const override { return QString(); }
};
// The one instance Iniciar installs; as a global it lives until the process ends.
TDialogosMudos g_dialogos;

// Recursively recreates origem under destino, hidden entries included; directories are made with
// mkpath and any file that fails to copy aborts the run.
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

// Folder that receives the inputs written for each run.
QString Trabalho()
{
    return g_pasta->filePath(QStringLiteral("trabalho"));
}
} // namespace

// Must run once, before any other helper, with the arguments main received.
void Iniciar(int *argc, char ***argv)
{
    g_aplicacao = std::make_unique<QCoreApplication>(*argc, *argv);
    g_pasta = std::make_unique<QTemporaryDir>();
    const QString pasta = g_pasta->filePath(QStringLiteral("programa"));
    // When TORV_FUZZ_PASTA is set, its "programa" subfolder is copied whole; otherwise only the
    // model database and a TORC.ini with LOGSQL=N are put in place.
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
    // QFile::copy keeps the source's permissions, so the database is made owner-writable here
    // before it is opened.
    QFile::setPermissions(pasta + QStringLiteral("/BD/TORV.FDB"), QFile::ReadOwner | QFile::WriteOwner);
    QDir().mkpath(Trabalho());
    InstalarDialogos(&g_dialogos);
    Pastas::DefinirPrograma(pasta);
    Sistema::DefinirFormatos();
    // Every later target relies on this connection, so a failure here stops the process.
    if (!Sistema::AbrirBaseDados())
        Falhar(QStringLiteral("a base de %1 não abriu").arg(pasta));
    // The program loads the sealing library for each envelope and unloads it after; its coverage
    // counters must stay mapped while libFuzzer reads them, so the library stays loaded here.
    dlopen(QFile::encodeName(pasta + QStringLiteral("/libzevselo.so")).constData(), RTLD_NOW | RTLD_NODELETE);
    // libFuzzer ends the process with exit(): the database closes while Qt is still there.
    std::atexit([] {
        // Closes the database first, then deletes the temporary tree, and destroys the Qt
        // application last.
        Sistema::FecharBaseDados();
        g_pasta.reset();
        g_aplicacao.reset();
    });
}

// The same program folder Iniciar set up; it depends on g_pasta existing.
QString Pasta()
{
    return g_pasta->filePath(QStringLiteral("programa"));
}

// Writes the bytes as-is to trabalho/nome, replacing any earlier file; zero bytes give an empty
// file, and a short write aborts. Returns the path.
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

namespace
{
// Marks the start of each entry's header line in a listed input.
const QByteArray kSeparadorEntradas = QByteArrayLiteral("\n--8<-- ");

struct TEntradaZip {
    QByteArray nome;
    QByteArray conteudo;
};

// The comment and the entries of an input in the listed form (its first byte left out).
QVector<TEntradaZip> LerEntradas(const QByteArray &lista, QByteArray &comentario)
{
    // The leading newline lets an entry at the very start match the separator too. Example:
    // "note\n--8<-- a.txt\nhello" yields comment "note" and one entry named "a.txt" holding
    // "hello"; an input that opens with "--8<-- " gets an empty comment through the qMax.
    const QByteArray texto = '\n' + lista;
    QVector<TEntradaZip> entradas;
    qsizetype inicio = texto.indexOf(kSeparadorEntradas);
    comentario = inicio < 0 ? texto.mid(1) : texto.mid(1, qMax<qsizetype>(inicio - 1, 0));
    while (inicio >= 0) {
        const qsizetype cabecalho = inicio + kSeparadorEntradas.size();
        const qsizetype proximo = texto.indexOf(kSeparadorEntradas, cabecalho);
        const QByteArray parte = texto.mid(cabecalho, proximo < 0 ? -1 : proximo - cabecalho);
        // The name runs up to the first newline; a header with no newline becomes a name with
        // empty content, and the newline before the next separator belongs to that separator, not
        // to the content.
        const qsizetype quebra = parte.indexOf('\n');
        entradas.push_back(
            {parte.left(quebra < 0 ? parte.size() : quebra), quebra < 0 ? QByteArray() : parte.mid(quebra + 1)});
        inicio = proximo;
    }
    return entradas;
}

// Adds an entry stored without compression; false when libzip takes no such entry (a repeated
// or empty name), which the archive then goes without.
bool Acrescentar(zip_t *zip, const TEntradaZip &entrada, const TMontagemZip &montagem, const QByteArray &senha)
{
    // With freep 0, libzip reads the bytes from entrada without owning them, so they must stay
    // alive until zip_close.
    zip_source_t *fonte =
        zip_source_buffer(zip, entrada.conteudo.constData(), static_cast<zip_uint64_t>(entrada.conteudo.size()), 0);
    if (!fonte)
        return false;
    const zip_int64_t indice = zip_file_add(zip, entrada.nome.constData(), fonte, 0);
    if (indice < 0) {
        // A source that zip_file_add refused is not owned by the archive, so it is freed here.
        zip_source_free(fonte);
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(indice);
    // Stored uncompressed, stamped with montagem.gravadoEm and, when a password is given,
    // encrypted with AES-256; the results of these calls are not checked.
    zip_set_file_compression(zip, i, ZIP_CM_STORE, 0);
    zip_file_set_mtime(zip, i, static_cast<time_t>(montagem.gravadoEm.toSecsSinceEpoch()), 0);
    if (!senha.isEmpty())
        zip_file_set_encryption(zip, i, ZIP_EM_AES_256, senha.constData());
    return true;
}
} // namespace

// An empty input, or one whose first byte is even, is written as a plain file; an odd first byte
// makes the remaining bytes a listed archive. fromRawData does not copy, which holds here because
// dados outlives the call.
QString GravarZip(const uint8_t *dados, size_t tamanho, const QString &nome, const TMontagemZip &montagem)
{
    if (tamanho == 0 || dados[0] % 2 == 0)
        return GravarEntrada(dados, tamanho, nome);
    QByteArray comentario;
    // The entries' bytes stay here until the archive is closed.
    const QVector<TEntradaZip> entradas = LerEntradas(
        QByteArray::fromRawData(reinterpret_cast<const char *>(dados) + 1, static_cast<qsizetype>(tamanho - 1)),
        comentario);
    const QString caminho = Trabalho() + QLatin1Char('/') + nome;
    QFile::remove(caminho);
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip)
        Falhar(QStringLiteral("não foi possível criar %1").arg(caminho));
    const QByteArray senha = montagem.senha.toUtf8();
    for (const TEntradaZip &entrada : entradas)
        Acrescentar(zip, entrada, montagem, senha);
    // libzip's archive comment length is 16-bit, so the comment is cut at 65535 bytes.
    zip_set_archive_comment(zip, comentario.constData(),
                            static_cast<zip_uint16_t>(qMin<qsizetype>(comentario.size(), 0xFFFF)));
    const bool fechado = zip_close(zip) == 0;
    if (!fechado)
        zip_discard(zip);
    // An archive libzip does not write (one without entries): the reader meets an empty file.
    return fechado && QFile::exists(caminho) ? caminho : GravarEntrada(dados, 0, nome);
}

// Deletes trabalho/nome with everything in it, recreates it empty and returns its path.
QString PastaVazia(const QString &nome)
{
    QDir pasta(Trabalho() + QLatin1Char('/') + nome);
    pasta.removeRecursively();
    QDir().mkpath(pasta.path());
    return pasta.path();
}

// A separate Firebird connection holding one prepared statement, an XSQLDA sized for a single
// output column, the buffer that column is read into and its null indicator.
struct TRetrato::TConexao {
    isc_db_handle banco = 0;
    isc_stmt_handle comando = 0;
    std::vector<char> area = std::vector<char>(XSQLDA_LENGTH(1));
    std::vector<char> valor;
    short nulo = 0;

    XSQLDA *Saida() { return reinterpret_cast<XSQLDA *>(area.data()); }

    // A status vector with 1 in its first slot and a nonzero second slot signals an error; the
    // first message is rendered with fb_interpret and the run aborts.
    static void Conferir(const ISC_STATUS *status, const char *oQue)
    {
        if (status[0] == 1 && status[1] != 0) {
            char texto[512];
            const ISC_STATUS *vetor = status;
            fb_interpret(texto, sizeof texto, &vetor);
            Falhar(QStringLiteral("retrato, %1: %2").arg(QLatin1String(oQue), QString::fromLocal8Bit(texto)));
        }
    }

    // Starts a transaction on this connection alone with the default parameters; a new transaction
    // sees only what other connections had committed by then.
    isc_tr_handle Iniciar()
    {
        ISC_STATUS_ARRAY status;
        isc_tr_handle transacao = 0;
        isc_start_transaction(status, &transacao, 1, &banco, 0, nullptr);
        Conferir(status, "início da transação");
        return transacao;
    }

    void Terminar(isc_tr_handle &transacao)
    {
        ISC_STATUS_ARRAY status;
        isc_commit_transaction(status, &transacao);
        Conferir(status, "fim da transação");
    }
};

// Lists the columns of user tables that are not views, in position order, and turns each column
// into text with NULL shown as '~'. Only tables starting with one of prefixos, outside excluidas
// and not SFGTBG18, get a SELECT, and all of them are joined with UNION ALL, one row per table.
// The statement is prepared once on its own connection, using the program connection's user,
// password and path.
TRetrato::TRetrato(const QStringList &excluidas, const QStringList &prefixos) : m_conexao(std::make_unique<TConexao>())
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
        partes << QStringLiteral("SELECT CAST('%1:' || COUNT(*) || ':' || COALESCE(SUM(MOD(HASH(%2), 1000000007)), 0) "
                                 "AS VARCHAR(200)) AS R FROM %1")
                      .arg(it.key(), it.value().join(QStringLiteral(" || '|' || ")));
    }

    TConexao &c = *m_conexao;
    // Each parameter is written as its code, a one-byte length and the bytes, so every value has
    // to fit in 255 bytes.
    QByteArray dpb(1, char(isc_dpb_version1));
    const auto parametro = [&dpb](char codigo, const QByteArray &valor) {
        dpb += codigo;
        dpb += char(valor.size());
        dpb += valor;
    };
    parametro(isc_dpb_user_name, banco.UserName.toUtf8());
    parametro(isc_dpb_password, banco.Password.toUtf8());
    parametro(isc_dpb_lc_ctype, "UTF8");
    ISC_STATUS_ARRAY status;
    const QByteArray caminho = QFile::encodeName(banco.DatabaseName);
    isc_attach_database(status, 0, caminho.constData(), &c.banco, static_cast<short>(dpb.size()), dpb.constData());
    TConexao::Conferir(status, "conexão");
    isc_dsql_allocate_statement(status, &c.banco, &c.comando);
    TConexao::Conferir(status, "comando");
    XSQLDA *saida = c.Saida();
    saida->version = SQLDA_VERSION1;
    saida->sqln = 1;
    isc_tr_handle transacao = c.Iniciar();
    const QByteArray sql = partes.join(QStringLiteral(" UNION ALL ")).toUtf8();
    isc_dsql_prepare(status, &transacao, &c.comando, 0, sql.constData(), SQL_DIALECT_V6, saida);
    TConexao::Conferir(status, "preparação");
    // Preparing needs a transaction, which is committed right away; every execution opens its own.
    c.Terminar(transacao);
    XSQLVAR &coluna = saida->sqlvar[0];
    c.valor.resize(static_cast<size_t>(coluna.sqllen) + sizeof(short));
    // SQL_VARYING + 1 marks the column nullable, so sqlind is filled; the buffer is sqllen plus
    // the two-byte length that heads a VARYING value.
    coluna.sqltype = SQL_VARYING + 1;
    coluna.sqldata = c.valor.data();
    coluna.sqlind = &c.nulo;
}

TRetrato::~TRetrato()
{
    ISC_STATUS_ARRAY status;
    isc_dsql_free_statement(status, &m_conexao->comando, DSQL_drop);
    isc_detach_database(status, &m_conexao->banco);
}

// Runs the prepared statement in a fresh transaction and collects each table's "name:count:sum"
// row, read from the length prefix and the UTF-8 bytes that follow it, joined with newlines.
// DSQL_close closes the cursor so the same statement can run again.
QString TRetrato::Tirar() const
{
    TConexao &c = *m_conexao;
    ISC_STATUS_ARRAY status;
    isc_tr_handle transacao = c.Iniciar();
    isc_dsql_execute(status, &transacao, &c.comando, SQL_DIALECT_V6, nullptr);
    TConexao::Conferir(status, "execução");
    QStringList linhas;
    while (isc_dsql_fetch(status, &c.comando, SQL_DIALECT_V6, c.Saida()) == 0) {
        short tamanho = 0;
        std::memcpy(&tamanho, c.valor.data(), sizeof tamanho);
        linhas << QString::fromUtf8(c.valor.data() + sizeof tamanho, tamanho);
    }
    isc_dsql_free_statement(status, &c.comando, DSQL_close);
    c.Terminar(transacao);
    return linhas.join(QLatin1Char('\n'));
}

// Takes the reference picture at construction, before the operation under test.
TTudoOuNada::TTudoOuNada(const QStringList &excluidas, const QStringList &prefixos)
    : m_retrato(excluidas, prefixos), m_antes(m_retrato.Tirar())
{
}

// An accepted operation may change the database, so its result becomes the new reference.
void TTudoOuNada::Aceito()
{
    m_antes = m_retrato.Tirar();
}

// Any difference from the reference aborts, naming the refused operation.
void TTudoOuNada::Recusado(const char *oQue)
{
    if (m_retrato.Tirar() != m_antes)
        Falhar(QStringLiteral("%1 foi recusado e mesmo assim mudou a base").arg(QLatin1String(oQue)));
}

// Prints the broken promise to stderr, flushes it and aborts, so the fuzzer records the input as a
// crash; it never returns.
void Falhar(const QString &promessa)
{
    std::fprintf(stderr, "Promessa quebrada: %s\n", qPrintable(promessa));
    std::fflush(stderr);
    std::abort();
}

// Aborts unless codigo is one of aceitos, listing the accepted codes separated by commas.
void ExigirCodigo(const QString &codigo, const QStringList &aceitos, const char *oQue)
{
    if (!aceitos.contains(codigo))
        Falhar(QStringLiteral("%1 terminou com o código \"%2\"; esperado um de %3")
                   .arg(QLatin1String(oQue), codigo, aceitos.join(QLatin1Char(','))));
}

} // namespace ApoioFuzz
