/*
 * Keeps the registry row of a generated file in SFGTBG13_ARQUIVO, joined to its type's
 * description, along with the rows that file carries: occurrences, employer sends and worker
 * sends. The methods that take an identifier first pass it through Aceitar, which clears Mensagem,
 * so a failure leaves exactly one code there. Executar and Consultar turn a database exception
 * into "0144", and ExecutarNoArquivo turns zero affected rows into "0348". Localizar,
 * LocalizarUltimo and Listar load rows through Abrir using the Select and From set by Inicializar,
 * and CarregarCampos copies the current row into the fields. GravarProtocolo and ExcluirTudo run
 * several statements inside one TTransacaoPropria.
 */
#include "unProtocolo.h"

#include "unExcecoes.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

#include <QPair>
#include <cmath>

using U = TUtilitarios;

namespace
{

// The codes left in Mensagem: a caught database exception, no row matched, and an identifier that
// fails IdentificadorValido.
const QString kErroBanco = QStringLiteral("0144");
const QString kNaoEncontrado = QStringLiteral("0348");
const QString kIdentificadorInvalido = QStringLiteral("0451");

// An identifier is accepted only at exactly this length and with digits only.
constexpr int kTamanhoIdentificador = 30;

// Column and literal of the optional values that were given.
using TColunas = QList<QPair<QString, QString>>;

// Text that is empty or only whitespace counts as not given, so its column is left out of the
// statement.
bool Informado(const QString &texto)
{
    return !texto.trimmed().isEmpty();
}
// A date at or below zero counts as not given.
bool Informada(TDateTime data)
{
    return data > 0;
}

// Only the optional employer values that were given become columns. A zero total is left out too.
// An insert then leaves those columns to the database, and AlterarEmpresa keeps their stored
// values. For example, a send with only a company name yields the single pair NO_RAZAO_SOCIAL.
TColunas ColunasEmpresa(const TEnvioEmpresa &e)
{
    TColunas colunas;
    if (Informado(e.RazaoSocial))
        colunas.append({QStringLiteral("NO_RAZAO_SOCIAL"), U::SqlTexto(e.RazaoSocial)});
    if (e.Total != 0.0)
        colunas.append({QStringLiteral("VR_TOTAL_RECOLHIDO"), U::SqlValor(e.Total)});
    if (Informado(e.CodigoBarras))
        colunas.append({QStringLiteral("CO_BARRAS_ENVIO_EMPRESA"), U::SqlTexto(e.CodigoBarras)});
    if (Informada(e.DataRecolhimento))
        colunas.append({QStringLiteral("DT_RECOLHIMENTO_ENVIO_EMPRESA"), U::SqlData(e.DataRecolhimento)});
    return colunas;
}

// Same rule for a worker send: name, non-zero total, movement code and movement date only when
// given.
TColunas ColunasTrabalhador(const TEnvioTrabalhador &t)
{
    TColunas colunas;
    if (Informado(t.NomeEmpregado))
        colunas.append({QStringLiteral("NO_EMPREGADO"), U::SqlTexto(t.NomeEmpregado)});
    if (t.Total != 0.0)
        colunas.append({QStringLiteral("VR_TOTAL_RECOLHIDO"), U::SqlValor(t.Total)});
    if (Informado(t.CodigoMovimentacao))
        colunas.append({QStringLiteral("CO_MOVIMENTACAO"), U::SqlTexto(t.CodigoMovimentacao)});
    if (Informada(t.DataMovimentacao))
        colunas.append({QStringLiteral("DT_MOVIMENTACAO"), U::SqlData(t.DataMovimentacao)});
    return colunas;
}

// colunas is taken by value, so appending the optional pairs never touches the caller's list.
// Names and values stay in one order, required first. For example, two required pairs and one
// optional give "INSERT INTO T(A, B, C) VALUES(a, b, c)", with the values already SQL literals.
QString Insert(const QString &tabela, TColunas colunas, const TColunas &opcionais)
{
    colunas += opcionais;
    QStringList nomes;
    QStringList valores;
    for (const auto &[nome, valor] : colunas) {
        nomes << nome;
        valores << valor;
    }
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(tabela, nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

// The condition carries no table alias, so callers prefix "ARQ." or "EMP." where their query
// aliases the table.
QString CondicaoArquivo(const QString &identificador)
{
    return QStringLiteral("NU_IDENTIFICADOR_ARQUIVO = ") + U::SqlTexto(identificador);
}

} // namespace

TProtocolo::TProtocolo()
{
    // Starts with empty fields and the base query set, so any locate can run at once.
    Inicializar();
}

// Select must keep starting with "SELECT ", because LocalizarUltimo cuts the first seven
// characters to insert "FIRST 1".
void TProtocolo::Inicializar()
{
    LiberarObjetos();
    Select = QStringLiteral("SELECT ARQ.CO_PROTOCOLO, ARQ.DT_ENVIO_PROTOCOLO, ARQ.NU_IDENTIFICADOR_ARQUIVO, "
                            "ARQ.NU_ARQUIVO, ARQ.NM_ARQUIVO, TIPARQ.DE_ARQUIVO, ARQ.IC_ARQUIVO_VALIDO, "
                            "ARQ.IC_ARQUIVO_ATENDIDO, ARQ.DT_GERACAO_ARQUIVO");
    From = QStringLiteral("FROM SFGTBG13_ARQUIVO ARQ JOIN SFGTBT12_TIPO_ARQUIVO TIPARQ ON ARQ.NU_ARQUIVO = "
                          "TIPARQ.NU_ARQUIVO");
}

// Resets every field CarregarCampos fills. Mensagem is left as it is.
void TProtocolo::LiberarObjetos()
{
    Identificador.clear();
    Protocolo.clear();
    DataEnvio = DataVazia;
    TipoArquivo = 0;
    NomeArquivo.clear();
    DescricaoTipo.clear();
    Valido.clear();
    Atendido.clear();
    DataGeracao = DataVazia;
}

// The base class loads first. Each column is read by the name it has in Select, so a column
// renamed there must be renamed here too.
void TProtocolo::CarregarCampos()
{
    TNegocio::CarregarCampos();
    Protocolo = Texto("CO_PROTOCOLO");
    DataEnvio = Data("DT_ENVIO_PROTOCOLO");
    Identificador = Texto("NU_IDENTIFICADOR_ARQUIVO");
    TipoArquivo = Inteiro("NU_ARQUIVO");
    NomeArquivo = Texto("NM_ARQUIVO");
    DescricaoTipo = Texto("DE_ARQUIVO");
    Valido = Texto("IC_ARQUIVO_VALIDO");
    Atendido = Texto("IC_ARQUIVO_ATENDIDO");
    DataGeracao = Data("DT_GERACAO_ARQUIVO");
}

bool TProtocolo::IdentificadorValido(const QString &identificador)
{
    return identificador.size() == kTamanhoIdentificador && U::SomenteNumeros(identificador);
}

// Mensagem is cleared before the check, so a true never carries a code left by an earlier call.
bool TProtocolo::Aceitar(const QString &identificador)
{
    Mensagem.clear();
    if (IdentificadorValido(identificador))
        return true;
    Mensagem = kIdentificadorInvalido;
    return false;
}

// The affected row count is written only when the caller passes somewhere to put it. Only EErro is
// turned into "0144".
bool TProtocolo::Executar(const QString &sql, int *linhas)
{
    try {
        const int n = Banco().ExecSql(sql);
        if (linhas)
            *linhas = n;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
    return true;
}

// A null result means failure with "0144" set, and callers must check it before use.
TResultadoPtr TProtocolo::Consultar(const QString &sql)
{
    try {
        return Banco().OpenQuery(sql);
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return nullptr;
    }
}

// ------------------------------------------------------------------------------ the file's row

bool TProtocolo::Localizar(const QString &identificador)
{
    const QString id = identificador; // the fields, and so a caller's Identificador, are cleared on loading
    if (!Aceitar(id))
        return false;
    try {
        // A false from Abrir with no exception is taken as no row for this identifier, giving
        // "0348".
        if (Abrir(Select + QLatin1Char(' ') + From + QStringLiteral(" WHERE ARQ.") + CondicaoArquivo(id)))
            return true;
        Mensagem = kNaoEncontrado;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
    }
    return false;
}

// Finds the newest file of a type by generation date. A tie is broken by the higher identifier.
// Empty result gives "0348", a database failure "0144".
bool TProtocolo::LocalizarUltimo(int tipoArquivo)
{
    Mensagem.clear();
    try {
        // Select starts with "SELECT ": the first row only is asked for.
        if (Abrir(QStringLiteral("SELECT FIRST 1 ") + Select.mid(7) + QLatin1Char(' ') + From +
                  QStringLiteral(" WHERE ARQ.NU_ARQUIVO = ") + U::SqlInteiro(tipoArquivo) +
                  QStringLiteral(" ORDER BY ARQ.DT_GERACAO_ARQUIVO DESC, ARQ.NU_IDENTIFICADOR_ARQUIVO DESC")))
            return true;
        Mensagem = kNaoEncontrado;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
    }
    return false;
}

// An empty list of types applies no filter and lists every file. Otherwise the conditions are
// joined with OR, so {1, 3} gives "WHERE ARQ.NU_ARQUIVO = 1 OR ARQ.NU_ARQUIVO = 3".
bool TProtocolo::Listar(const QList<int> &tipos)
{
    Mensagem.clear();
    QStringList condicoes;
    for (const int tipo : tipos)
        condicoes << QStringLiteral("ARQ.NU_ARQUIVO = ") + U::SqlInteiro(tipo);
    QString sql = Select + QLatin1Char(' ') + From;
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" OR "));
    // The identifier starts with its generation time, so files of one type come out in that order.
    sql += QStringLiteral(" ORDER BY TIPARQ.DE_ARQUIVO, ARQ.NU_IDENTIFICADOR_ARQUIVO");
    try {
        // What Abrir returns is ignored: a listing with no rows still succeeds.
        Abrir(sql);
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
    return true;
}

// Inserts the registry row from the fields. Valido and Atendido are not part of the insert.
bool TProtocolo::Gravar()
{
    if (!Aceitar(Identificador))
        return false;
    // With no type number, the type is looked up by DescricaoTipo. A failed lookup returns with
    // the code Consultar set.
    if (TipoArquivo == 0) {
        const TResultadoPtr r =
            Consultar(QStringLiteral("SELECT NU_ARQUIVO FROM SFGTBT12_TIPO_ARQUIVO WHERE DE_ARQUIVO = ") +
                      U::SqlTexto(DescricaoTipo));
        if (!r)
            return false;
        if (r->Vazio()) {
            // A file without a known type would never be listed again.
            Mensagem = kErroBanco;
            return false;
        }
        // The first column of the first matching row is the type number.
        TipoArquivo = static_cast<int>(r->Campo(0).AsInteger());
    }
    return Executar(Insert(QStringLiteral("SFGTBG13_ARQUIVO"),
                           {
                               {QStringLiteral("NU_IDENTIFICADOR_ARQUIVO"), U::SqlTexto(Identificador)},
                               {QStringLiteral("CO_PROTOCOLO"), U::SqlTexto(Protocolo)},
                               {QStringLiteral("DT_ENVIO_PROTOCOLO"), U::SqlData(DataEnvio, false)},
                               {QStringLiteral("NU_ARQUIVO"), U::SqlInteiro(TipoArquivo)},
                               {QStringLiteral("NM_ARQUIVO"), U::SqlTexto(NomeArquivo)},
                               {QStringLiteral("DT_GERACAO_ARQUIVO"), U::SqlData(DataGeracao, false)},
                           },
                           {}));
}

// Clearing first keeps values from an earlier loaded row out of the new insert. The generation
// time comes from the server, and DataEnvio stays empty until GravarProtocolo.
bool TProtocolo::GravarGerado(const QString &identificador, int tipoArquivo, const QString &nomeArquivo,
                              const QString &protocolo)
{
    LiberarObjetos();
    Identificador = identificador;
    Protocolo = protocolo;
    TipoArquivo = tipoArquivo;
    NomeArquivo = nomeArquivo;
    DataGeracao = U::DataHoraServidor(true);
    return Gravar();
}

// Rewrites every column of the row for Identificador from the fields. Through ExecutarNoArquivo,
// no matching row gives false with "0348".
bool TProtocolo::Alterar()
{
    return ExecutarNoArquivo(
        QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET CO_PROTOCOLO = %1, DT_ENVIO_PROTOCOLO = %2, NM_ARQUIVO = %3, "
                       "NU_ARQUIVO = %4, DT_GERACAO_ARQUIVO = %5, IC_ARQUIVO_VALIDO = %6, IC_ARQUIVO_ATENDIDO = %7")
            .arg(U::SqlTexto(Protocolo), U::SqlData(DataEnvio, false), U::SqlTexto(NomeArquivo),
                 U::SqlInteiro(TipoArquivo), U::SqlData(DataGeracao, false), U::SqlTexto(Valido),
                 U::SqlTexto(Atendido)));
}

// The registry row and every employer send of the file get the same protocol and send date in one
// transaction. Returning before Confirmar leaves the transaction unconfirmed. The fields change
// only after confirmation, so a failure leaves the object as it was.
bool TProtocolo::GravarProtocolo(const QString &protocolo, TDateTime dataEnvio)
{
    const QString atribuicoes = QStringLiteral(" SET CO_PROTOCOLO = %1, DT_ENVIO_PROTOCOLO = %2")
                                    .arg(U::SqlTexto(protocolo), U::SqlData(dataEnvio, false));
    try {
        TTransacaoPropria transacao(Banco());
        if (!ExecutarNoArquivo(QStringLiteral("UPDATE SFGTBG13_ARQUIVO") + atribuicoes) ||
            !Executar(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA") + atribuicoes + QStringLiteral(" WHERE ") +
                      CondicaoArquivo(Identificador)))
            return false;
        transacao.Confirmar();
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
    Protocolo = protocolo;
    DataEnvio = dataEnvio;
    return true;
}

// Deletes only the registry row. The rows the file carries stay; ExcluirTudo removes those as
// well.
bool TProtocolo::Excluir()
{
    return ExecutarNoArquivo(QStringLiteral("DELETE FROM SFGTBG13_ARQUIVO"));
}

// Appends the file condition to the command. Zero affected rows gives false with "0348", so update
// and delete on a missing row both report it.
bool TProtocolo::ExecutarNoArquivo(const QString &comando)
{
    if (!Aceitar(Identificador))
        return false;
    int linhas = 0;
    if (!Executar(comando + QStringLiteral(" WHERE ") + CondicaoArquivo(Identificador), &linhas))
        return false;
    if (linhas == 0)
        Mensagem = kNaoEncontrado;
    return linhas > 0;
}

bool TProtocolo::ExcluirTudo()
{
    if (!Aceitar(Identificador))
        return false;
    const QString condicao = CondicaoArquivo(Identificador);
    // Worker guides carry their employer guide's bar code, not the identifier; the registry row
    // goes last.
    QStringList comandos = {QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS IN (SELECT CO_BARRAS "
                                           "FROM SFGTBG08_GUIA_TOTALIZADORA WHERE ") +
                            condicao + QLatin1Char(')')};
    // Each of these tables is matched directly by the identifier, in the order listed.
    for (const char *tabela : {"SFGTBG08_GUIA_TOTALIZADORA", "SFGTBG14_OCORRENCIA_GUIA", "SFGTBG16_ENVIO_EMPREGADO",
                               "SFGTBG15_ENVIO_EMPRESA", "SFGTBG21_EMPREGADO_HMLGO", "SFGTBG20_EMPRESA_HMLGO",
                               "SFGTBG19_RESPONSAVEL_HMLGO", "SFGTBG13_ARQUIVO"})
        comandos << QStringLiteral("DELETE FROM %1 WHERE ").arg(QLatin1String(tabela)) + condicao;
    // All nine deletes run in one transaction. A table with no rows for the file is not an error.
    // An exception at any step skips Confirmar and gives "0144".
    try {
        TTransacaoPropria transacao(Banco());
        for (const QString &comando : comandos)
            Banco().ExecSql(comando);
        transacao.Confirmar();
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
    return true;
}

// Reloads the row first, so Alterar writes back its current values with only Valido and
// DataGeracao changed. A data at or below zero takes the server time. Fetching that time can
// raise, which is caught as "0144".
bool TProtocolo::MarcarValido(bool valido, TDateTime data)
{
    if (!Localizar(Identificador))
        return false;
    Valido = valido ? QStringLiteral("S") : QStringLiteral("N");
    try {
        DataGeracao = data > 0 ? data : U::DataHoraServidor(true);
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
    return Alterar();
}

// Sets only the validity flag, without reloading the row and without touching the generation date.
bool TProtocolo::MarcarValidade(bool valido)
{
    return ExecutarNoArquivo(QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET IC_ARQUIVO_VALIDO = ") +
                             U::SqlTexto(valido ? QStringLiteral("S") : QStringLiteral("N")));
}

// ------------------------------------------------------------------------------ what the file carries

bool TProtocolo::GravarOcorrencia(const QString &identificador, int linha, const QString &texto)
{
    if (!Aceitar(identificador))
        return false;
    // One occurrence per call, with the line number as given.
    return Executar(Insert(QStringLiteral("SFGTBG14_OCORRENCIA_GUIA"),
                           {
                               {QStringLiteral("NU_IDENTIFICADOR_ARQUIVO"), U::SqlTexto(identificador)},
                               {QStringLiteral("NU_LINHA"), U::SqlInteiro(linha)},
                               {QStringLiteral("DE_LINHA_ARQUIVO"), U::SqlTexto(texto)},
                           },
                           {}));
}

// Inserts all lines in one batch with bound parameters, numbered from 1 in list order. For
// example, {"a", "b"} gives rows (id, 1, "a") and (id, 2, "b"). Only EBancoDados is caught here.
bool TProtocolo::GravarOcorrencias(const QString &identificador, const QStringList &linhas)
{
    if (!Aceitar(identificador))
        return false;
    QVector<QVector<QVariant>> valores;
    valores.reserve(linhas.size());
    for (int i = 0; i < linhas.size(); ++i)
        valores.push_back({identificador, i + 1, linhas[i]});
    try {
        Banco().ExecSqlLote(QStringLiteral("INSERT INTO SFGTBG14_OCORRENCIA_GUIA (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA, "
                                           "DE_LINHA_ARQUIVO) VALUES (?, ?, ?)"),
                            valores);
    } catch (const EBancoDados &) {
        Mensagem = kErroBanco;
        return false;
    }
    return true;
}

// Null when the identifier is refused or the query fails, and Mensagem tells which.
TResultadoPtr TProtocolo::ListarEmpresasArquivo(const QString &identificador)
{
    if (!Aceitar(identificador))
        return nullptr;
    return Consultar(QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, "
                                    "VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA, "
                                    "DT_PROCESSAMENTO FROM SFGTBG15_ENVIO_EMPRESA WHERE ") +
                     CondicaoArquivo(identificador) +
                     QStringLiteral(" ORDER BY NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO"));
}

// The worker sends of one employer in the file, duplicates removed, ordered by PIS and admission.
TResultadoPtr TProtocolo::ListarTrabalhadoresArquivo(const QString &identificador, int tipoInscricao, qint64 inscricao)
{
    if (!Aceitar(identificador))
        return nullptr;
    return Consultar(
        QStringLiteral("SELECT DISTINCT NU_PIS_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO, "
                       "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO FROM SFGTBG16_ENVIO_EMPREGADO WHERE ") +
        CondicaoArquivo(identificador) + QStringLiteral(" AND NU_TIPO_INSCRICAO_ENVIO = ") +
        U::SqlInteiro(tipoInscricao) + QStringLiteral(" AND NU_INSCRICAO_ENVIO = ") + U::SqlInteiroLongo(inscricao) +
        QStringLiteral(" ORDER BY NU_PIS_ENVIO, DT_ADMISSAO_ENVIO"));
}

bool TProtocolo::GravarEmpresa(const QString &identificador, const TEnvioEmpresa &empresa)
{
    if (!Aceitar(identificador))
        return false;
    // The identifier and inscription are always written; the other columns only when given.
    return Executar(Insert(QStringLiteral("SFGTBG15_ENVIO_EMPRESA"),
                           {
                               {QStringLiteral("NU_IDENTIFICADOR_ARQUIVO"), U::SqlTexto(identificador)},
                               {QStringLiteral("NU_TIPO_INSCRICAO_ENVIO"), U::SqlInteiro(empresa.TipoInscricao)},
                               {QStringLiteral("NU_INSCRICAO_ENVIO"), U::SqlInteiroLongo(empresa.Inscricao)},
                           },
                           ColunasEmpresa(empresa)));
}

// Updates only the values that were given, on the row keyed by identifier and inscription. With
// nothing given it returns true without touching the database. No matching row gives "0348".
bool TProtocolo::AlterarEmpresa(const QString &identificador, const TEnvioEmpresa &empresa)
{
    if (!Aceitar(identificador))
        return false;
    const TColunas colunas = ColunasEmpresa(empresa);
    if (colunas.isEmpty())
        return true; // nothing to change
    QStringList atribuicoes;
    for (const auto &[nome, valor] : colunas)
        atribuicoes << nome + QStringLiteral(" = ") + valor;
    int linhas = 0;
    if (!Executar(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET ") + atribuicoes.join(QStringLiteral(", ")) +
                      QStringLiteral(" WHERE ") + CondicaoArquivo(identificador) +
                      QStringLiteral(" AND NU_TIPO_INSCRICAO_ENVIO = ") + U::SqlInteiro(empresa.TipoInscricao) +
                      QStringLiteral(" AND NU_INSCRICAO_ENVIO = ") + U::SqlInteiroLongo(empresa.Inscricao),
                  &linhas))
        return false;
    if (linhas == 0)
        Mensagem = kNaoEncontrado;
    return linhas > 0;
}

bool TProtocolo::GravarTrabalhador(const QString &identificador, const TEnvioTrabalhador &trabalhador)
{
    if (!Aceitar(identificador))
        return false;
    // The key and the always-written columns come first; the optional ones follow as
    // ColunasTrabalhador yields them.
    return Executar(Insert(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"),
                           {
                               {QStringLiteral("NU_IDENTIFICADOR_ARQUIVO"), U::SqlTexto(identificador)},
                               {QStringLiteral("NU_TIPO_INSCRICAO_ENVIO"), U::SqlInteiro(trabalhador.TipoInscricao)},
                               {QStringLiteral("NU_INSCRICAO_ENVIO"), U::SqlInteiroLongo(trabalhador.Inscricao)},
                               {QStringLiteral("NU_PIS_ENVIO"), U::SqlInteiroLongo(trabalhador.PIS)},
                               {QStringLiteral("NU_CATEGORIA_ENVIO"), U::SqlInteiro(trabalhador.Categoria)},
                               {QStringLiteral("DT_ADMISSAO_ENVIO"), U::SqlData(trabalhador.Admissao)},
                           },
                           ColunasTrabalhador(trabalhador)));
}

// One statement serves every row, so a value not given is bound as null instead of being left out.
bool TProtocolo::GravarTrabalhadores(const QString &identificador, const QList<TEnvioTrabalhador> &trabalhadores)
{
    if (!Aceitar(identificador))
        return false;
    // The total goes as whole cents and is scaled back by 0.01 in SQL, so 12.5 is bound as 1250
    // and stored as 12.50. A zero total is bound as null.
    const auto data = [](TDateTime d) { return Informada(d) ? QVariant(Datas::ParaQDate(d)) : QVariant(); };
    const auto texto = [](const QString &t) { return Informado(t) ? QVariant(t) : QVariant(); };
    QVector<QVector<QVariant>> linhas;
    linhas.reserve(trabalhadores.size());
    for (const TEnvioTrabalhador &t : trabalhadores)
        linhas.push_back({identificador, t.TipoInscricao, t.Inscricao, t.PIS, t.Categoria, data(t.Admissao),
                          texto(t.NomeEmpregado),
                          t.Total != 0.0 ? QVariant::fromValue<qint64>(std::llround(t.Total * 100.0)) : QVariant(),
                          texto(t.CodigoMovimentacao), data(t.DataMovimentacao)});
    try {
        Banco().ExecSqlLote(
            QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                           "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, "
                           "VR_TOTAL_RECOLHIDO, CO_MOVIMENTACAO, DT_MOVIMENTACAO) VALUES (?, ?, ?, ?, ?, ?, ?, "
                           "CAST(? AS BIGINT) * 0.01, ?, ?)"),
            linhas);
    } catch (const EBancoDados &) {
        Mensagem = kErroBanco;
        return false;
    }
    return true;
}

// Sets the processing date on every employer send of the file. No matching row still returns true,
// because the row count is not checked.
bool TProtocolo::GravarProcessamento(const QString &identificador, TDateTime data)
{
    if (!Aceitar(identificador))
        return false;
    return Executar(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET DT_PROCESSAMENTO = ") + U::SqlData(data) +
                    QStringLiteral(" WHERE ") + CondicaoArquivo(identificador));
}

// Each employer send of the file gets the sum of its worker sends' totals, or 0 when it has none
// through COALESCE. For example, workers of 10.00 and 5.50 give 15.50.
bool TProtocolo::AtualizarTotaisEmpresas(const QString &identificador)
{
    if (!Aceitar(identificador))
        return false;
    // The employer sequence counts only when both sides have one: the rows are keyed by the
    // inscription, and a sequence left empty must not make every employer's total zero.
    Banco().ExecSql(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA EMP SET VR_TOTAL_RECOLHIDO = COALESCE(("
                                   "SELECT SUM(TRB.VR_TOTAL_RECOLHIDO) FROM SFGTBG16_ENVIO_EMPREGADO TRB "
                                   "WHERE TRB.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO "
                                   "AND TRB.NU_TIPO_INSCRICAO_ENVIO = EMP.NU_TIPO_INSCRICAO_ENVIO "
                                   "AND TRB.NU_INSCRICAO_ENVIO = EMP.NU_INSCRICAO_ENVIO "
                                   "AND (TRB.NU_ENVIO_EMPRESA = EMP.NU_ENVIO_EMPRESA OR TRB.NU_ENVIO_EMPRESA IS NULL "
                                   "OR EMP.NU_ENVIO_EMPRESA IS NULL)), 0) "
                                   "WHERE EMP.") +
                    CondicaoArquivo(identificador));
    // Reached only when the update ran.
    return true;
}
