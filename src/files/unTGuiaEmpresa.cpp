/*
 * Reads and writes employer guides in SFGTBG08_GUIA_TOTALIZADORA, reaching their worker guides in
 * SFGTBG09_GUIA_INDIVIDUAL where a code change or deletion must follow. The guide owns a TEmpresa
 * that holds the employer's data. CarregarCampos fills both from a row, and Literais and
 * ValoresRetorno turn them back into SQL literals or bound values in the order of Colunas. Queries
 * report a database error as "0144" and a malformed file identifier as "0451" in Mensagem. Code
 * changes and deletions run through Executar, which undoes their statements together on failure.
 * Gravar stores a guide with bank and agency empty, while GravarRetorno's MERGE fills in the
 * bank's fields.
 */
#include "unTGuiaEmpresa.h"

#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unProtocolo.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unValoresLigados.h"

namespace
{

using U = TUtilitarios;

// Message codes written into Mensagem: database failure, malformed file identifier, guide not
// found.
const QString kErroBanco = QStringLiteral("0144");
const QString kIdentificadorInvalido = QStringLiteral("0451");
const QString kNaoEncontrado = QStringLiteral("0092");
// A fixed savepoint name, which Executar uses to open, roll back to and release its savepoint.
const QString kPontoSalvamento = QStringLiteral("GUIA_EMPRESA");

// This column order is shared by Literais, ValoresRetorno, TiposSemTotal, Gravar's INSERT and
// UPDATE, and the MERGE of SqlRetorno. CO_BARRAS must stay first, because Gravar's UPDATE skips
// index 0 as the key. VR_TOTAL_RECOLHIDO must stay last, because the twenty types of TiposSemTotal
// cover everything before it.
const QStringList &Colunas()
{
    static const QStringList colunas = {QStringLiteral("CO_BARRAS"),
                                        QStringLiteral("NU_IDENTIFICADOR_ARQUIVO"),
                                        QStringLiteral("NU_TIPO_INSCRICAO_GUIA"),
                                        QStringLiteral("NU_INSCRICAO_GUIA"),
                                        QStringLiteral("NO_RAZAO_SOCIAL"),
                                        QStringLiteral("DE_LOGRADOURO"),
                                        QStringLiteral("NU_DDD"),
                                        QStringLiteral("NU_TELEFONE"),
                                        QStringLiteral("NU_CEP"),
                                        QStringLiteral("NO_BAIRRO"),
                                        QStringLiteral("NO_LOCALIDADE"),
                                        QStringLiteral("SG_UF_GUIA_TOTALIZADORA"),
                                        QStringLiteral("NU_FPAS_GUIA"),
                                        QStringLiteral("NU_SIMPLES_GUIA"),
                                        QStringLiteral("NU_CNAE_GUIA"),
                                        QStringLiteral("NU_BANCO"),
                                        QStringLiteral("NU_AGENCIA"),
                                        QStringLiteral("DT_RECOLHIMENTO"),
                                        QStringLiteral("DT_QUITACAO"),
                                        QStringLiteral("DT_PROCESSAMENTO"),
                                        QStringLiteral("VR_TOTAL_RECOLHIDO")};
    return colunas;
}

// A number kept as text (telephone, CEP, codes) as an SQL literal: Null unless all digits.
QString SqlNumeroTexto(const QString &texto)
{
    // Trimming and the digit check turn blank or mixed text into Null: "(61)" gives Null, while "
    // 0800 " gives 800 and loses its leading zero. At most 18 digits always fit in a qint64, so
    // toLongLong cannot overflow.
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 18 || !U::SomenteNumeros(t))
        return QStringLiteral("Null");
    return U::SqlInteiroLongo(t.toLongLong());
}

// The SQL types of the columns but the total, in the order of Colunas, for the parameters of a
// statement whose values the engine cannot otherwise type.
const QStringList &TiposSemTotal()
{
    // Twenty entries, one for each column of Colunas but the last. A column added there needs its
    // type at the same position here, or the CAST in SqlRetorno lands on the wrong parameter.
    static const QStringList tipos = {
        QStringLiteral("VARCHAR(48)"), QStringLiteral("VARCHAR(30)"),  QStringLiteral("SMALLINT"),
        QStringLiteral("BIGINT"),      QStringLiteral("VARCHAR(100)"), QStringLiteral("VARCHAR(100)"),
        QStringLiteral("SMALLINT"),    QStringLiteral("BIGINT"),       QStringLiteral("INTEGER"),
        QStringLiteral("VARCHAR(60)"), QStringLiteral("VARCHAR(60)"),  QStringLiteral("CHAR(2)"),
        QStringLiteral("INTEGER"),     QStringLiteral("SMALLINT"),     QStringLiteral("INTEGER"),
        QStringLiteral("INTEGER"),     QStringLiteral("INTEGER"),      QStringLiteral("DATE"),
        QStringLiteral("DATE"),        QStringLiteral("DATE")};
    return tipos;
}

QString CondicaoCodigo(const QString &codigo)
{
    // The clause starts with WHERE, so callers append it after a space; the code is trimmed, so
    // "ABC " and "ABC" select the same guide.
    return QStringLiteral("WHERE CO_BARRAS = ") + U::SqlTexto(codigo.trimmed());
}

QString CondicaoArquivo(const QString &identificador)
{
    // The column is left unqualified so the same clause works both in Excluir's subquery and in
    // its outer DELETE.
    return QStringLiteral("WHERE NU_IDENTIFICADOR_ARQUIVO = ") + U::SqlTexto(identificador.trimmed());
}

} // namespace

// m_empresa is created in the initializer list because Inicializar already calls
// m_empresa->Inicializar.
TGuiaEmpresa::TGuiaEmpresa() : m_empresa(std::make_unique<TEmpresa>())
{
    TGuiaEmpresa::Inicializar();
}

TGuiaEmpresa::~TGuiaEmpresa() = default;

// The reference stays valid for the life of the guide, which owns the employer data.
TEmpresa &TGuiaEmpresa::Empresa()
{
    return *m_empresa;
}

void TGuiaEmpresa::Inicializar()
{
    CodigoBarras.clear();
    Arquivo.clear();
    Banco.clear();
    Agencia.clear();
    DataRecolhimento = DataQuitacao = DataProcessamento = DataVazia;
    ValorTotal = 0.0;
    m_empresa->Inicializar();
    // Select and From are built from Colunas with the GUIAEMP alias and each ends in a space, so
    // "WHERE" can be appended directly.
    QStringList lista;
    for (const QString &coluna : Colunas())
        lista << QStringLiteral("GUIAEMP.") + coluna;
    Select = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QLatin1Char(' ');
    From = QStringLiteral("FROM SFGTBG08_GUIA_TOTALIZADORA GUIAEMP ");
}

// Only the employer data is reset; the guide's own fields keep their values until the next
// CarregarCampos or Inicializar.
void TGuiaEmpresa::LiberarObjetos()
{
    m_empresa->Inicializar();
}

void TGuiaEmpresa::CarregarCampos()
{
    TNegocio::CarregarCampos();
    CodigoBarras = Texto("CO_BARRAS");
    Arquivo = Texto("NU_IDENTIFICADOR_ARQUIVO");
    const TCampo banco = Campo(QLatin1String("NU_BANCO"));
    // Bank is padded to three digits (1 becomes "001"), while agency is written without padding
    // (42 stays "42"); a Null column leaves either one empty.
    Banco = banco.IsNull() ? QString() : QStringLiteral("%1").arg(banco.AsInteger(), 3, 10, QLatin1Char('0'));
    const TCampo agencia = Campo(QLatin1String("NU_AGENCIA"));
    Agencia = agencia.IsNull() ? QString() : QString::number(agencia.AsInteger());
    DataRecolhimento = Data("DT_RECOLHIMENTO");
    DataQuitacao = Data("DT_QUITACAO");
    DataProcessamento = Data("DT_PROCESSAMENTO");
    ValorTotal = Valor("VR_TOTAL_RECOLHIDO");

    TEmpresa &e = *m_empresa;
    e.TipoInscricao = Inteiro("NU_TIPO_INSCRICAO_GUIA");
    const qint64 inscricao = InteiroLongo("NU_INSCRICAO_GUIA");
    // A zero inscription is kept as empty text; any other is padded to fourteen digits, so
    // 1234567000189 gives "01234567000189".
    e.Inscricao = inscricao == 0 ? QString() : QStringLiteral("%1").arg(inscricao, 14, 10, QLatin1Char('0'));
    e.RazaoSocial = Texto("NO_RAZAO_SOCIAL");
    // A width of 0 leaves the number unpadded; the other widths restore leading zeros the integer
    // column lost, so CEP 1310100 gives "01310100" and FPAS 51 gives "051". A Null column gives
    // empty text, which SqlNumeroTexto writes back as Null.
    const auto numero = [this](const char *coluna, int digitos) {
        const TCampo campo = Campo(QLatin1String(coluna));
        return campo.IsNull() ? QString() : QStringLiteral("%1").arg(campo.AsInteger(), digitos, 10, QLatin1Char('0'));
    };
    e.DDD = numero("NU_DDD", 0);
    e.Telefone = numero("NU_TELEFONE", 0);
    e.FPAS = numero("NU_FPAS_GUIA", 3);
    e.CNAE = numero("NU_CNAE_GUIA", 7);
    e.Simples = Inteiro("NU_SIMPLES_GUIA");
    TEndereco &endereco = e.Endereco();
    endereco.Logradouro = Texto("DE_LOGRADOURO");
    endereco.Bairro = Texto("NO_BAIRRO");
    endereco.CEP = numero("NU_CEP", 8);
    endereco.Localidade = Texto("NO_LOCALIDADE");
    endereco.UF = Texto("SG_UF_GUIA_TOTALIZADORA");
}

// ------------------------------------------------------------------------------ queries

bool TGuiaEmpresa::LocalizarPorCodigo()
{
    Mensagem.clear();
    // Any EErro from the query becomes "0144" and false; otherwise the result is whatever Abrir
    // returns.
    try {
        return Abrir(Select + From + QStringLiteral("WHERE GUIAEMP.CO_BARRAS = ") +
                     U::SqlTexto(CodigoBarras.trimmed()));
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TGuiaEmpresa::ListarPorCodigos(const QStringList &codigos, const QString &campo)
{
    Mensagem.clear();
    // An empty list returns false with Mensagem empty and no query run, so it is not taken for a
    // database failure.
    if (codigos.isEmpty())
        return false;
    QStringList condicoes;
    for (const QString &codigo : codigos)
        condicoes << QStringLiteral(" GUIAEMP.CO_BARRAS = ") + U::SqlTexto(codigo.trimmed());
    QString sql = Select + From + QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" OR "));
    // The column name is the caller's; only a plain column name may be ordered by.
    const QString coluna = campo.trimmed().toUpper();
    // After trimming and upper-casing, "dt_quitacao " orders by DT_QUITACAO; a name not in Colunas
    // gives no ORDER BY at all rather than an error.
    if (Colunas().contains(coluna))
        sql += QStringLiteral(" ORDER BY GUIAEMP.") + coluna;
    try {
        return Abrir(sql);
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TGuiaEmpresa::LocalizarPorArquivo()
{
    Mensagem.clear();
    // A malformed identifier gives "0451", and no query is run.
    if (!TProtocolo::IdentificadorValido(Arquivo.trimmed())) {
        Mensagem = kIdentificadorInvalido;
        return false;
    }
    try {
        return Abrir(Select + From + QStringLiteral("WHERE GUIAEMP.NU_IDENTIFICADOR_ARQUIVO = ") +
                     U::SqlTexto(Arquivo.trimmed()));
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TGuiaEmpresa::ResumirArquivo(const QString &identificador, TListaDadoEmpresa &lista)
{
    Mensagem.clear();
    // The list is cleared first, so it never mixes in guides from an earlier call.
    lista.clear();
    if (!TProtocolo::IdentificadorValido(identificador.trimmed())) {
        Mensagem = kIdentificadorInvalido;
        return false;
    }
    try {
        // The correlated count gives each employer guide its number of worker guides, 0 when it
        // has none; guides are ordered by inscription type, then by inscription number.
        const TResultadoPtr r = TNegocio::Banco().OpenQuery(
            QStringLiteral("SELECT GUIAEMP.CO_BARRAS, GUIAEMP.VR_TOTAL_RECOLHIDO, (SELECT COUNT(*) FROM "
                           "SFGTBG09_GUIA_INDIVIDUAL GUIATRA WHERE GUIATRA.CO_BARRAS = GUIAEMP.CO_BARRAS) AS QT_GUIAS "
                           "FROM SFGTBG08_GUIA_TOTALIZADORA GUIAEMP WHERE GUIAEMP.NU_IDENTIFICADOR_ARQUIVO = ") +
            U::SqlTexto(identificador.trimmed()) +
            QStringLiteral(" ORDER BY GUIAEMP.NU_TIPO_INSCRICAO_GUIA, GUIAEMP.NU_INSCRICAO_GUIA"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            lista.append(TDadoEmpresa{r->Campo(0).AsString().trimmed(), r->Campo(1).AsFloat(),
                                      static_cast<int>(r->Campo(2).AsInteger())});
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

TResultadoPtr TGuiaEmpresa::LinhasDoArquivo(const QString &identificador)
{
    Mensagem.clear();
    if (!TProtocolo::IdentificadorValido(identificador.trimmed())) {
        // A blank identifier returns nullptr with Mensagem empty, which tells "nothing asked"
        // apart from a malformed identifier ("0451") or a database failure ("0144").
        if (!identificador.trimmed().isEmpty())
            Mensagem = kIdentificadorInvalido;
        return nullptr;
    }
    try {
        return TNegocio::Banco().OpenQuery(
            QStringLiteral("SELECT DE_LINHA_ARQUIVO FROM SFGTBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = ") +
            U::SqlTexto(identificador.trimmed()) + QStringLiteral(" ORDER BY NU_LINHA"));
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return nullptr;
    }
}

// ------------------------------------------------------------------------------ writing

QStringList TGuiaEmpresa::Literais(bool comTotal)
{
    // With comTotal the list holds 21 literals matching Colunas; without it, 20 literals matching
    // TiposSemTotal. Text fields are trimmed, and numbers kept as text go through SqlNumeroTexto.
    TEmpresa &e = *m_empresa;
    TEndereco &endereco = e.Endereco();
    QStringList valores = {U::SqlTexto(CodigoBarras.trimmed()),
                           U::SqlTexto(Arquivo.trimmed()),
                           U::SqlInteiro(e.TipoInscricao),
                           U::SqlInteiroLongo(e.NumeroInscricao()),
                           U::SqlTexto(e.RazaoSocial.trimmed()),
                           U::SqlTexto(endereco.Logradouro.trimmed()),
                           SqlNumeroTexto(e.DDD),
                           SqlNumeroTexto(e.Telefone),
                           SqlNumeroTexto(endereco.CEP),
                           U::SqlTexto(endereco.Bairro.trimmed()),
                           U::SqlTexto(endereco.Localidade.trimmed()),
                           U::SqlTexto(endereco.UF.trimmed()),
                           SqlNumeroTexto(e.FPAS),
                           U::SqlInteiro(e.Simples),
                           SqlNumeroTexto(e.CNAE),
                           SqlNumeroTexto(Banco),
                           SqlNumeroTexto(Agencia),
                           U::SqlData(DataRecolhimento),
                           U::SqlData(DataQuitacao),
                           U::SqlData(DataProcessamento)};
    if (comTotal)
        valores << U::SqlValor(ValorTotal);
    return valores;
}

bool TGuiaEmpresa::Executar(const std::function<bool()> &passos)
{
    TDBUtils &banco = TNegocio::Banco();
    // A failed statement undoes only itself: inside the caller's transaction a savepoint takes the
    // other steps back too, and the caller can still retry or commit. Outside one, the own
    // transaction is rolled back when it is left unconfirmed.
    const bool pontoSalvamento = banco.InTransaction();
    // Outside a transaction there is no savepoint, so nothing is undone here; the own transaction
    // is left unconfirmed instead.
    const auto desfazer = [&] {
        if (pontoSalvamento) {
            banco.ExecSql(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kPontoSalvamento);
            banco.ExecSql(QStringLiteral("RELEASE SAVEPOINT ") + kPontoSalvamento);
        }
    };
    try {
        TTransacaoPropria transacao(banco);
        if (pontoSalvamento)
            banco.ExecSql(QStringLiteral("SAVEPOINT ") + kPontoSalvamento);
        bool feito = false;
        // A database error inside the steps first rolls back to the savepoint and then reaches the
        // outer catch, which sets "0144".
        try {
            feito = passos();
        } catch (const EErro &) {
            desfazer();
            throw;
        }
        // Steps that return false are undone the same way, but Mensagem keeps what they set, such
        // as "0092" from AtualizarCodigo.
        if (!feito) {
            desfazer();
            return false;
        }
        if (pontoSalvamento)
            banco.ExecSql(QStringLiteral("RELEASE SAVEPOINT ") + kPontoSalvamento);
        transacao.Confirmar();
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TGuiaEmpresa::Gravar()
{
    Mensagem.clear();
    // An empty code returns false without touching the database and with Mensagem empty.
    if (CodigoBarras.trimmed().isEmpty())
        return false;
    try {
        TDBUtils &banco = TNegocio::Banco();
        // The existence check decides between INSERT and UPDATE; the check and the write are
        // separate statements and do not run through Executar.
        const bool existe = !banco
                                 .OpenQuery(QStringLiteral("SELECT CO_BARRAS FROM SFGTBG08_GUIA_TOTALIZADORA ") +
                                            CondicaoCodigo(CodigoBarras))
                                 ->Vazio();
        // The bank's fields come only from its return.
        QStringList valores = Literais(true);
        // Bank and agency are written as Null on insert and on update alike, so rewriting a stored
        // guide clears the bank and agency it had. The three dates are written from the object.
        valores[Colunas().indexOf(QStringLiteral("NU_BANCO"))] = QStringLiteral("Null");
        valores[Colunas().indexOf(QStringLiteral("NU_AGENCIA"))] = QStringLiteral("Null");
        if (!existe) {
            banco.ExecSql(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (") +
                          Colunas().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                          valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
            return true;
        }
        QStringList atribuicoes;
        // The loop starts at 1 so CO_BARRAS, the key, is not reassigned; the total at the last
        // index is updated too.
        for (qsizetype i = 1; i < Colunas().size(); ++i)
            atribuicoes << Colunas()[i] + QStringLiteral(" = ") + valores[i];
        banco.ExecSql(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET ") +
                      atribuicoes.join(QStringLiteral(", ")) + QLatin1Char(' ') + CondicaoCodigo(CodigoBarras));
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TGuiaEmpresa::GravarRetorno()
{
    Mensagem.clear();
    if (CodigoBarras.trimmed().isEmpty())
        return false;
    try {
        // A single MERGE with one row of bound values, so the guide's texts are passed as
        // parameters rather than as quoted literals.
        TNegocio::Banco().ExecSqlLote(SqlRetorno(), {ValoresRetorno()});
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

QString TGuiaEmpresa::SqlRetorno()
{
    // Built once, on the first call. The USING part casts the twenty parameters to the column
    // types in a one-row select from Firebird's RDB$DATABASE. A guide already stored gets only
    // bank, agency and the three dates, and keeps its employer data and total. A missing guide is
    // inserted with the twenty columns and no total. For example, a stored guide whose address
    // differs from the answer keeps its stored address.
    static const QString sql = [] {
        const QStringList colunas = Colunas().mid(0, TiposSemTotal().size());
        QStringList parametros;
        QStringList novos;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            parametros << QStringLiteral("CAST(? AS %1) AS %2").arg(TiposSemTotal()[i], colunas[i]);
            novos << QStringLiteral("N.") + colunas[i];
        }
        QStringList banco;
        for (const char *coluna : {"NU_BANCO", "NU_AGENCIA", "DT_RECOLHIMENTO", "DT_QUITACAO", "DT_PROCESSAMENTO"})
            banco << QStringLiteral("%1 = N.%1").arg(QLatin1String(coluna));
        return QStringLiteral("MERGE INTO SFGTBG08_GUIA_TOTALIZADORA G USING (SELECT ") +
               parametros.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM RDB$DATABASE) N ON G.CO_BARRAS = N.CO_BARRAS WHEN MATCHED THEN UPDATE SET ") +
               banco.join(QStringLiteral(", ")) + QStringLiteral(" WHEN NOT MATCHED THEN INSERT (") +
               colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + novos.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    }();
    return sql;
}

QVector<QVariant> TGuiaEmpresa::ValoresRetorno()
{
    TEmpresa &e = *m_empresa;
    TEndereco &endereco = e.Endereco();
    // Twenty values in the order of Colunas, one for each ? in SqlRetorno.
    return {ComoTexto(CodigoBarras),        ComoTexto(Arquivo),
            ComoInteiro(e.TipoInscricao),   ComoInteiro(e.NumeroInscricao()),
            ComoTexto(e.RazaoSocial),       ComoTexto(endereco.Logradouro),
            ComoNumeroTexto(e.DDD),         ComoNumeroTexto(e.Telefone),
            ComoNumeroTexto(endereco.CEP),  ComoTexto(endereco.Bairro),
            ComoTexto(endereco.Localidade), ComoTexto(endereco.UF),
            ComoNumeroTexto(e.FPAS),        ComoInteiro(e.Simples),
            ComoNumeroTexto(e.CNAE),        ComoNumeroTexto(Banco),
            ComoNumeroTexto(Agencia),       ComoData(DataRecolhimento),
            ComoData(DataQuitacao),         ComoData(DataProcessamento)};
}

bool TGuiaEmpresa::AtualizarCodigo(const QString &codigoAntigo, const QString &codigoNovo, double valor)
{
    Mensagem.clear();
    if (codigoAntigo.trimmed().isEmpty() || codigoNovo.trimmed().isEmpty())
        return false;
    // Both updates run inside Executar, so the employer guide's new code is undone if the worker
    // guides cannot follow it.
    const bool feito = Executar([&] {
        TDBUtils &banco = TNegocio::Banco();
        const int guias = banco.ExecSql(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET CO_BARRAS = ") +
                                        U::SqlTexto(codigoNovo.trimmed()) + QStringLiteral(", VR_TOTAL_RECOLHIDO = ") +
                                        U::SqlValor(valor) + QLatin1Char(' ') + CondicaoCodigo(codigoAntigo));
        // Anything but exactly one changed row (0 when the old code is absent) gives "0092" and
        // undoes the update.
        if (guias != 1) {
            Mensagem = kNaoEncontrado;
            return false;
        }
        // No reference in the store carries the new code to the worker guides; those left under
        // a code without its employer guide stay where they are.
        banco.ExecSql(QStringLiteral("UPDATE SFGTBG09_GUIA_INDIVIDUAL SET CO_BARRAS = ") +
                      U::SqlTexto(codigoNovo.trimmed()) + QLatin1Char(' ') + CondicaoCodigo(codigoAntigo));
        return true;
    });
    if (!feito)
        return false;
    // The object is updated only when it holds the guide whose code was changed; any other guide
    // loaded here keeps its values.
    if (CodigoBarras.trimmed() == codigoAntigo.trimmed()) {
        CodigoBarras = codigoNovo.trimmed();
        ValorTotal = valor;
    }
    return true;
}

bool TGuiaEmpresa::Excluir(const QString &condicao)
{
    Mensagem.clear();
    return Executar([&] {
        TDBUtils &banco = TNegocio::Banco();
        // Worker guides go first, because their codes are found through the employer guides the
        // condition selects, and the second DELETE removes those. The condition must start with
        // WHERE, as CondicaoArquivo does.
        banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS IN (SELECT CO_BARRAS FROM "
                                     "SFGTBG08_GUIA_TOTALIZADORA ") +
                      condicao + QLatin1Char(')'));
        banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA ") + condicao);
        return true;
    });
}

bool TGuiaEmpresa::ExcluirGuia()
{
    // An empty code returns false before Mensagem is cleared, so any earlier code stays in it.
    if (CodigoBarras.trimmed().isEmpty())
        return false;
    // Worker guides may exist under a code whose employer guide is already gone.
    Mensagem.clear();
    return Executar([&] {
        TDBUtils &banco = TNegocio::Banco();
        // Worker guides are deleted by code directly, not through the employer table, so those
        // whose employer guide is missing are deleted too.
        banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL ") + CondicaoCodigo(CodigoBarras));
        banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA ") + CondicaoCodigo(CodigoBarras));
        return true;
    });
}

bool TGuiaEmpresa::ExcluirArquivo(const QString &identificador)
{
    Mensagem.clear();
    // A malformed identifier gives "0451"; a valid one deletes all guides of the file and their
    // worker guides in one Executar.
    if (!TProtocolo::IdentificadorValido(identificador.trimmed())) {
        Mensagem = kIdentificadorInvalido;
        return false;
    }
    return Excluir(CondicaoArquivo(identificador));
}
