/*
 * Implements the generated-files window's queries over the files of the four types returned by
 * Tipos(). Plain listing and lookup go through TProtocolo and copy its current record with
 * DoProtocolo. The complete listing, the employer and worker searches and the delete run their own
 * SQL through Banco(). Where these catch an EErro, the output list is emptied and the code becomes
 * "0144", so a caller never sees a partial result. Excluir deletes the file's guides through
 * ConsultaGuias::ExcluirNaTransacao and then the rows the file carried, all inside one
 * TTransacaoPropria that is confirmed only at the end.
 */
#include "unArquivosGerados.h"

#include "unConsultaGuias.h"
#include "unExcecoes.h"
#include "unPesquisaCadastro.h"
#include "unProtocolo.h"
#include "unTArqRescisorio.h"
#include "unTDBUtils.h"
#include "unTGuiaEmpresa.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

#include <QRegularExpression>

using U = TUtilitarios;

namespace ArquivosGerados
{
namespace
{

// Message codes handed back in the mensagem arguments or in TOperacaoArquivo::Mensagem.
const QString kErroBanco = QStringLiteral("0144");
const QString kIdentificadorInvalido = QStringLiteral("0451");
const QString kNaoEncontrado = QStringLiteral("0348");
const QString kExcluido = QStringLiteral("0068");
const QString kExclusaoFalhou = QStringLiteral("0258");
const QString kSemLinhas = QStringLiteral("0306");
const QString kSalvo = QStringLiteral("0485");

// The file types every listing and search is limited to. It is a function-local static, so the
// list is built once, on first use.
const QList<int> &Tipos()
{
    static const QList<int> tipos{TipoGuias, TipoReenvio, TipoSolicitacaoSaldo, TipoGuiasPagas};
    return tipos;
}

// Throws instead of returning null, so every caller can write Banco().OpenQuery(...) directly
// inside its try block.
TDBUtils &Banco()
{
    TDBUtils *banco = BancoDados();
    if (!banco)
        throw EBancoDados(QStringLiteral("Base de dados não inicializada."));
    return *banco;
}

// Copies the current record of a TProtocolo, with its text fields trimmed. Listar calls it once
// per row of the protocol's cursor, and Localizar calls it once for the record found.
TArquivoGerado DoProtocolo(const TProtocolo &p)
{
    return {.Identificador = p.Identificador.trimmed(),
            .Protocolo = p.Protocolo.trimmed(),
            .TipoArquivo = p.TipoArquivo,
            .DescricaoTipo = p.DescricaoTipo.trimmed(),
            .NomeArquivo = p.NomeArquivo.trimmed(),
            .DataGeracao = p.DataGeracao,
            .Valido = p.Valido.trimmed(),
            .Atendido = p.Atendido.trimmed()};
}

// The number of a typed inscription or PIS: its digits, the separators of its mask allowed; -1
// when anything else was typed or there are too many digits.
qint64 Numero(const QString &valor, int digitosMaximos)
{
    // Trimmed first and then stripped of '.', '/', ' ' and '-'. For example, "12.345.678/0001-90"
    // becomes "12345678000190", fourteen digits.
    QString digitos = valor.trimmed();
    digitos.remove(QRegularExpression(QStringLiteral("[./ -]")));
    // The length check comes before toLongLong, so with the limits used (14 and 11) the number
    // always fits in a qint64. An empty result, for example from "./-", also gives -1.
    if (digitos.isEmpty() || digitos.size() > digitosMaximos || !U::SomenteNumeros(digitos))
        return -1;
    return digitos.toLongLong();
}

// With the four types this gives "ARQ.NU_ARQUIVO IN (3, 6, 7, 9)", in the order Tipos() lists
// them.
QString ListaTipos(const QString &coluna)
{
    QStringList tipos;
    for (const int tipo : Tipos())
        tipos << QString::number(tipo);
    return coluna + QStringLiteral(" IN (") + tipos.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Appends one TArquivoEncontrado per row. Column 5 is read only when comPis is set, because the
// employer query selects just five columns. It does not clear mensagem on success; Procurar has
// already cleared it.
bool Encontrar(const QString &sql, bool comPis, QList<TArquivoEncontrado> &arquivos, QString &mensagem)
{
    try {
        const TResultadoPtr r = Banco().OpenQuery(sql);
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            arquivos.append({.Identificador = r->Campo(0).AsString().trimmed(),
                             .DescricaoTipo = r->Campo(1).AsString().trimmed(),
                             .Protocolo = r->Campo(2).AsString().trimmed(),
                             .TipoInscricao = static_cast<int>(r->Campo(3).AsInteger()),
                             .Inscricao = r->Campo(4).AsInteger(),
                             .PIS = comPis ? r->Campo(5).AsInteger() : 0});
    } catch (const EErro &) {
        arquivos.clear();
        mensagem = kErroBanco;
        return false;
    }
    return true;
}

// The files carrying rows of a table (alias ENV) that satisfy the condition, the listed types only.
QString SqlEncontrar(const QString &tabela, const QString &colunasExtras, const QString &condicao)
{
    // %1 goes right after the fifth column and carries its own leading comma, so an empty
    // colunasExtras leaves a valid list. DISTINCT removes repeated rows, so a file shows once for
    // each distinct inscription, or inscription and PIS, it carried.
    return QStringLiteral("SELECT DISTINCT ARQ.NU_IDENTIFICADOR_ARQUIVO, TIPARQ.DE_ARQUIVO, ARQ.CO_PROTOCOLO, "
                          "ENV.NU_TIPO_INSCRICAO_ENVIO, ENV.NU_INSCRICAO_ENVIO%1 FROM %2 ENV JOIN SFGTBG13_ARQUIVO ARQ "
                          "ON ENV.NU_IDENTIFICADOR_ARQUIVO = ARQ.NU_IDENTIFICADOR_ARQUIVO JOIN SFGTBT12_TIPO_ARQUIVO "
                          "TIPARQ ON ARQ.NU_ARQUIVO = TIPARQ.NU_ARQUIVO WHERE %3 AND %4 "
                          "ORDER BY TIPARQ.DE_ARQUIVO, ARQ.CO_PROTOCOLO, ARQ.NU_IDENTIFICADOR_ARQUIVO")
        .arg(colunasExtras, tabela, condicao, ListaTipos(QStringLiteral("ARQ.NU_ARQUIVO")));
}

// Where a search looks: the table of what files carried, its name and number columns.
struct TProcura {
    QString Tabela;
    QString ColunaNome;
    QString ColunaNumero;
    // The most digits a typed number may have once its separators are removed.
    int Digitos = 0;
    // Adds ENV.NU_PIS_ENVIO to the query and makes Encontrar read it.
    bool ComPis = false;
};

// By a part of the name (LIKE, the text quoted), or by the number's digits; a number with
// anything else typed, or a blank name, finds nothing without asking the store.
bool Procurar(const TProcura &procura, const QString &valor, bool porNome, QList<TArquivoEncontrado> &arquivos,
              QString &mensagem)
{
    // Cleared first, so every early return below means "nothing found": true, an empty list and an
    // empty message.
    arquivos.clear();
    mensagem.clear();
    QString condicao;
    if (porNome) {
        if (valor.trimmed().isEmpty())
            return true;
        condicao = TPesquisaCadastro::CondicaoNome(procura.ColunaNome, valor);
    } else {
        const qint64 numero = Numero(valor, procura.Digitos);
        // Both Numero's -1 and a typed value of zero, such as "000", end here without a query.
        if (numero <= 0)
            return true;
        // Compares the number column directly with the integer literal, so separators or leading
        // zeros in what was typed do not matter.
        condicao = procura.ColunaNumero + QStringLiteral(" = ") + U::SqlInteiroLongo(numero);
    }
    return Encontrar(
        SqlEncontrar(procura.Tabela, procura.ComPis ? QStringLiteral(", ENV.NU_PIS_ENVIO") : QString(), condicao),
        procura.ComPis, arquivos, mensagem);
}

} // namespace

} // namespace ArquivosGerados

// The identifier "1" and any file whose Atendido is not "S" give an empty text. Otherwise only
// Valido "S" counts as Atendido: Atendido "S" with Valido "N" or "" gives "Rejeitado".
QString TArquivoGerado::Situacao() const
{
    if (Identificador == QLatin1String("1") || Atendido != QLatin1String("S"))
        return QString();
    return Valido == QLatin1String("S") ? QStringLiteral("Atendido") : QStringLiteral("Rejeitado");
}

// Example: Empresa RazaoSocial descending, Trabalhador Nome ascending, with workers, gives
// "EMP.NO_RAZAO_SOCIAL Desc ,EMP.NU_TIPO_INSCRICAO_ENVIO Asc ,EMP.NU_INSCRICAO_ENVIO Asc
// ,TRAB.NO_EMPREGADO Asc ".
QString TOrdemArquivo::Sql(bool comTrabalhadores) const
{
    const auto direcao = [](bool decrescente) {
        return decrescente ? QStringLiteral(" Desc ") : QStringLiteral(" Asc ");
    };
    QString sql;
    switch (Empresa) {
    case Inscricao:
        // For Inscricao the employer direction is applied to both the type and the number. The
        // number's direction is the one appended after the switch.
        sql = QStringLiteral("EMP.NU_TIPO_INSCRICAO_ENVIO") + direcao(EmpresaDecrescente) +
              QStringLiteral(",EMP.NU_INSCRICAO_ENVIO");
        break;
    case RazaoSocial:
        sql = QStringLiteral("EMP.NO_RAZAO_SOCIAL");
        break;
    case Total:
        sql = QStringLiteral("EMP.VR_TOTAL_RECOLHIDO");
        break;
    case CodigoBarras:
        sql = QStringLiteral("EMP.CO_BARRAS_ENVIO_EMPRESA");
        break;
    }
    sql += direcao(EmpresaDecrescente);
    if (!comTrabalhadores)
        return sql;
    // Rows of one employer stay together whatever the order of its column.
    sql += QStringLiteral(",EMP.NU_TIPO_INSCRICAO_ENVIO Asc ,EMP.NU_INSCRICAO_ENVIO Asc ");
    // Indexed by the TTrabalhador value, so this array must keep the enum's order: PIS, Nome,
    // Admissao, Valor.
    static const char *const colunas[] = {"TRAB.NU_PIS_ENVIO", "TRAB.NO_EMPREGADO", "TRAB.DT_ADMISSAO_ENVIO",
                                          "TRAB.VR_TOTAL_RECOLHIDO"};
    return sql + QLatin1Char(',') + QLatin1String(colunas[Trabalhador]) + direcao(TrabalhadorDecrescente);
}

namespace ArquivosGerados
{

// The LEFT JOIN gives an employer without workers one row whose worker columns are null. Rows are
// folded into groups of consecutive equal inscription type and number, which works only because
// Sql(true) keeps each employer's rows together.
bool ListarCompleto(const QString &identificador, qint64 inscricao, const TOrdemArquivo &ordem,
                    QList<TEmpresaComTrabalhadores> &empresas, QString &mensagem)
{
    empresas.clear();
    mensagem.clear();
    const QString id = identificador.trimmed();
    if (!TProtocolo::IdentificadorValido(id)) {
        mensagem = kIdentificadorInvalido;
        return false;
    }
    QString sql =
        QStringLiteral(
            "SELECT EMP.NU_TIPO_INSCRICAO_ENVIO, EMP.NU_INSCRICAO_ENVIO, EMP.NO_RAZAO_SOCIAL, EMP.VR_TOTAL_RECOLHIDO, "
            "EMP.CO_BARRAS_ENVIO_EMPRESA, EMP.DT_RECOLHIMENTO_ENVIO_EMPRESA, EMP.DT_PROCESSAMENTO, TRAB.NU_PIS_ENVIO, "
            "TRAB.DT_ADMISSAO_ENVIO, TRAB.NO_EMPREGADO, TRAB.VR_TOTAL_RECOLHIDO AS VR_TRABALHADOR "
            "FROM SFGTBG15_ENVIO_EMPRESA EMP LEFT JOIN SFGTBG16_ENVIO_EMPREGADO TRAB "
            "ON TRAB.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO "
            "AND TRAB.NU_TIPO_INSCRICAO_ENVIO = EMP.NU_TIPO_INSCRICAO_ENVIO "
            "AND TRAB.NU_INSCRICAO_ENVIO = EMP.NU_INSCRICAO_ENVIO WHERE EMP.NU_IDENTIFICADOR_ARQUIVO = ") +
        U::SqlTexto(id);
    // Zero means every employer of the file. Only the number is filtered here, not the inscription
    // type.
    if (inscricao != 0)
        sql += QStringLiteral(" AND EMP.NU_INSCRICAO_ENVIO = ") + U::SqlInteiroLongo(inscricao);
    sql += QStringLiteral(" ORDER BY ") + ordem.Sql(true);
    try {
        const TResultadoPtr r = Banco().OpenQuery(sql);
        for (r->Primeiro(); !r->Fim(); r->Proximo()) {
            const int tipo = static_cast<int>(r->Campo(0).AsInteger());
            const qint64 numero = r->Campo(1).AsInteger();
            // A row starts a new group when the list is empty or when its type or number differs
            // from the last group's.
            if (empresas.isEmpty() || empresas.last().Empresa.TipoInscricao != tipo ||
                empresas.last().Empresa.Inscricao != numero)
                empresas.append({.Empresa = {.TipoInscricao = tipo,
                                             .Inscricao = numero,
                                             .RazaoSocial = r->Campo(2).AsString().trimmed(),
                                             .Total = r->Campo(3).AsFloat(),
                                             .CodigoBarras = r->Campo(4).AsString().trimmed(),
                                             .DataRecolhimento = r->Campo(5).AsDateTime(),
                                             .DataProcessamento = r->Campo(6).AsDateTime()}});
            // A null PIS is the left join's row for an employer with no workers, so that employer
            // keeps an empty Trabalhadores list.
            if (!r->Campo(7).IsNull())
                empresas.last().Trabalhadores.append({.PIS = r->Campo(7).AsInteger(),
                                                      .Admissao = r->Campo(8).AsDateTime(),
                                                      .Nome = r->Campo(9).AsString().trimmed(),
                                                      .Total = r->Campo(10).AsFloat()});
        }
    } catch (const EErro &) {
        empresas.clear();
        mensagem = kErroBanco;
        return false;
    }
    return true;
}

bool Listar(QList<TArquivoGerado> &arquivos, QString &mensagem)
{
    arquivos.clear();
    mensagem.clear();
    TProtocolo protocolo;
    // The selection and its order are TProtocolo's. On failure its Mensagem is passed on
    // unchanged.
    if (!protocolo.Listar(Tipos())) {
        mensagem = protocolo.Mensagem;
        return false;
    }
    for (protocolo.Primeiro(); !protocolo.Fim(); protocolo.Proximo())
        arquivos << DoProtocolo(protocolo);
    return true;
}

bool Localizar(const QString &identificador, TArquivoGerado &arquivo, QString &mensagem)
{
    mensagem.clear();
    TProtocolo protocolo;
    // On failure arquivo is left untouched and only mensagem changes.
    if (!protocolo.Localizar(identificador.trimmed())) {
        mensagem = protocolo.Mensagem;
        return false;
    }
    arquivo = DoProtocolo(protocolo);
    return true;
}

bool ListarEmpresas(const QString &identificador, QList<TEmpresaArquivo> &empresas, QString &mensagem)
{
    empresas.clear();
    TProtocolo protocolo;
    const TResultadoPtr r = protocolo.ListarEmpresasArquivo(identificador.trimmed());
    // The protocol's Mensagem is copied whether or not the query succeeded. A null result alone
    // marks the failure.
    mensagem = protocolo.Mensagem;
    if (!r)
        return false;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        empresas.append({.TipoInscricao = static_cast<int>(r->Campo(0).AsInteger()),
                         .Inscricao = r->Campo(1).AsInteger(),
                         .RazaoSocial = r->Campo(2).AsString().trimmed(),
                         .Total = r->Campo(3).AsFloat(),
                         .CodigoBarras = r->Campo(4).AsString().trimmed(),
                         .DataRecolhimento = r->Campo(5).AsDateTime(),
                         .DataProcessamento = r->Campo(6).AsDateTime()});
    return true;
}

bool ListarTrabalhadores(const QString &identificador, int tipoInscricao, qint64 inscricao,
                         QList<TTrabalhadorArquivo> &trabalhadores, QString &mensagem)
{
    trabalhadores.clear();
    TProtocolo protocolo;
    const TResultadoPtr r = protocolo.ListarTrabalhadoresArquivo(identificador.trimmed(), tipoInscricao, inscricao);
    mensagem = protocolo.Mensagem;
    if (!r)
        return false;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        trabalhadores.append({.PIS = r->Campo(0).AsInteger(),
                              .Admissao = r->Campo(1).AsDateTime(),
                              .Nome = r->Campo(2).AsString().trimmed(),
                              .Total = r->Campo(3).AsFloat()});
    return true;
}

// An invalid identifier returns "0258" before the database is touched. Any return before Confirmar
// leaves the transaction unconfirmed.
TOperacaoArquivo Excluir(const QString &identificador)
{
    const QString id = identificador.trimmed();
    if (!TProtocolo::IdentificadorValido(id))
        return {.Mensagem = kExclusaoFalhou};
    TExclusaoGuias guias;
    // Preset so that, on success, the returned Guias pass AplicarNaArvore's Ok check. Its counts
    // and closed bonds accumulate in ExcluirNaTransacao.
    guias.Ok = true;
    try {
        TDBUtils &banco = Banco();
        TTransacaoPropria transacao(banco);
        // The file's guides go first, together with the closing of bonds that lose their settled
        // guide, inside the same transaction as the rows below.
        ConsultaGuias::ExcluirNaTransacao(banco, ConsultaGuias::CondicaoArquivo(id), guias);
        const QString condicao = QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + U::SqlTexto(id);
        // The rows that refer to the file are deleted before its registration in SFGTBG13_ARQUIVO.
        for (const char *tabela : {"SFGTBG14_OCORRENCIA_GUIA", "SFGTBG16_ENVIO_EMPREGADO", "SFGTBG15_ENVIO_EMPRESA"})
            banco.ExecSql(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) + condicao);
        // The registration itself last: a file already gone leaves everything as it was.
        if (banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG13_ARQUIVO") + condicao) != 1)
            return {.Mensagem = kExclusaoFalhou};
        transacao.Confirmar();
    } catch (const EErro &) {
        return {.Mensagem = kExclusaoFalhou};
    }
    // Guias carries the guide counts and the closed bond keys, so the window can update its tree.
    return {.Ok = true, .Mensagem = kExcluido, .Guias = guias};
}

// The steps run in this order: stored lines, protocol record, collection date, writing,
// re-registration. The first step that fails returns its own code, and nothing is written until
// the lines and the protocol record are found.
TOperacaoArquivo SalvarNovamente(const QString &identificador, const QString &destino)
{
    const QString id = identificador.trimmed();
    TGuiaEmpresa guias;
    const TResultadoPtr r = guias.LinhasDoArquivo(id);
    // A null result with no message of its own is reported as "0306", the same as a file with no
    // stored lines.
    if (!r)
        return {.Mensagem = guias.Mensagem.isEmpty() ? kSemLinhas : guias.Mensagem};
    QStringList linhas;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        linhas << r->Campo(0).AsString();
    if (linhas.isEmpty())
        return {.Mensagem = kSemLinhas};
    TProtocolo protocolo;
    if (!protocolo.Localizar(id))
        return {.Mensagem = protocolo.Mensagem};
    // The collection date the envelope carries is the guides' own.
    guias.Arquivo = id;
    // It stays DataVazia when no guide of the file is found and no message was set. A lookup
    // failure that did set a message ends the operation.
    TDateTime recolhimento = DataVazia;
    if (guias.LocalizarPorArquivo())
        recolhimento = guias.DataRecolhimento;
    else if (!guias.Mensagem.isEmpty())
        return {.Mensagem = guias.Mensagem};

    TArqRescisorio arquivo;
    arquivo.Destino = destino;
    if (!arquivo.SalvarArquivo(linhas, id, true, recolhimento))
        return {.Mensagem = arquivo.Mensagem};
    // The file is already written here. If Alterar fails, the new name is still returned with the
    // protocol's message, because the file exists under a name that is not registered.
    protocolo.NomeArquivo = arquivo.NomeArquivo;
    if (!protocolo.Alterar())
        return {.Mensagem = protocolo.Mensagem, .NomeArquivo = arquivo.NomeArquivo};
    return {.Ok = true, .Mensagem = kSalvo, .NomeArquivo = arquivo.NomeArquivo};
}

bool LocalizarEmpresa(const QString &valor, bool porNome, QList<TArquivoEncontrado> &arquivos, QString &mensagem)
{
    // Fourteen digits at most, the length of a CNPJ. This search reads no PIS, so each PIS found
    // stays 0.
    return Procurar({QStringLiteral("SFGTBG15_ENVIO_EMPRESA"), QStringLiteral("ENV.NO_RAZAO_SOCIAL"),
                     QStringLiteral("ENV.NU_INSCRICAO_ENVIO"), 14, false},
                    valor, porNome, arquivos, mensagem);
}

bool LocalizarTrabalhador(const QString &valor, bool porNome, QList<TArquivoEncontrado> &arquivos, QString &mensagem)
{
    // Eleven digits at most for a PIS. The PIS column is selected and read.
    return Procurar({QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"), QStringLiteral("ENV.NO_EMPREGADO"),
                     QStringLiteral("ENV.NU_PIS_ENVIO"), 11, true},
                    valor, porNome, arquivos, mensagem);
}

QString FormatarInscricao(int tipo, qint64 inscricao)
{
    return ConsultaGuias::FormatarInscricao(tipo, inscricao);
}

QString FormatarGeracao(TDateTime data)
{
    // An empty date gives an empty text rather than a formatted zero date.
    return Datas::Vazia(data) ? QString() : Datas::Formatar(data, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace ArquivosGerados
