/*
 * Lists totalizing guides, filtered by processing state, sending and file, and the worker guides
 * of one guide, each with its amounts summed. Deletes guides inside a transaction, either the
 * caller's (ExcluirNaTransacao) or its own (Excluir). After deleting guides it moves back to
 * closed the processed bonds of the affected employers that no settled, processed guide still
 * covers, and returns their keys. AplicarNaArvore then replays those keys onto a TArvore, but only
 * for a delete whose Ok is set.
 */
#include "unConsultaGuias.h"

#include "unArvore.h"
#include "unExcecoes.h"
#include "unProtocolo.h"
#include "unTDBUtils.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

using U = TUtilitarios;

namespace ConsultaGuias
{
namespace
{

const QString kErroBanco = QStringLiteral("0144");
const QString kIdentificadorInvalido = QStringLiteral("0451");
const QString kNaoEncontrado = QStringLiteral("0092");
const QString kExcluido = QStringLiteral("0068");

// Statements with a list of codes take them in blocks, below the engine's limit of an IN list.
constexpr qsizetype kCodigosPorComando = 500;

TDBUtils &Banco()
{
    TDBUtils *banco = BancoDados();
    if (!banco)
        throw EBancoDados(QStringLiteral("Base de dados não inicializada."));
    return *banco;
}

// The twenty amounts of a worker guide, each taken as 0 when empty, summed.
QString SomaValores()
{
    // Each amount is wrapped in COALESCE, so a single null column does not turn the whole sum
    // null. The text assumes the worker-guide table has the alias GUIATRA.
    static const char *const colunas[] = {"VR_DEPOSITO_ANTERIOR_RESCISAO",
                                          "VR_JAM_ANTERIOR_RESCISAO",
                                          "VR_MULTA_ANTERIOR_RESCISAO",
                                          "VR_CNTRO_ANTERIOR_RESCISAO",
                                          "VR_MULTA_CNTRO_ANTERIOR_RSCSO",
                                          "VR_DEPOSITO_RESCISAO",
                                          "VR_JAM_RESCISAO",
                                          "VR_MULTA_RESCISAO",
                                          "VR_CNTRO_RESCISAO",
                                          "VR_MULTA_CNTRO_RESCISAO",
                                          "VR_DEPOSITO_AVISO_PREVIO",
                                          "VR_JAM_AVISO_PREVIO",
                                          "VR_MULTA_AVISO_PREVIO",
                                          "VR_CNTRO_AVISO_PREVIO",
                                          "VR_MULTA_CNTRO_AVISO_PREVIO",
                                          "VR_DEPOSITO_MULTA_RESCISORIA",
                                          "VR_JAM_MULTA_RESCISORIA",
                                          "VR_MULTA_MULTA_RESCISORIA",
                                          "VR_CNTRO_MULTA_RESCISORIA",
                                          "VR_MULTA_CNTRO_MULTA_RESCISORIA"};
    QStringList partes;
    for (const char *coluna : colunas)
        partes << QStringLiteral("COALESCE(GUIATRA.%1, 0)").arg(QLatin1String(coluna));
    return partes.join(QStringLiteral(" + "));
}

// The guide belongs to a file that got its protocol from the bank.
QString Enviada()
{
    // A correlated subquery on the alias TOT. A null protocol and an empty protocol both count as
    // not sent.
    return QStringLiteral("EXISTS (SELECT 1 FROM SFGTBG13_ARQUIVO ARQ WHERE ARQ.NU_IDENTIFICADOR_ARQUIVO = "
                          "TOT.NU_IDENTIFICADOR_ARQUIVO AND ARQ.CO_PROTOCOLO IS NOT NULL AND ARQ.CO_PROTOCOLO <> '')");
}

// Processadas ignores somenteEnviadas. Informativas adds "sent" when asked. Todas adds "sent or
// processed" only when asked, so Todas with no identifier gives no condition and Consultar adds no
// WHERE.
QStringList Condicoes(TTipo tipo, const QString &identificador, bool somenteEnviadas)
{
    const QString processada = QStringLiteral("TOT.DT_PROCESSAMENTO IS NOT NULL");
    QStringList condicoes;
    switch (tipo) {
    case TTipo::Processadas:
        condicoes << processada;
        break;
    case TTipo::Informativas:
        condicoes << QStringLiteral("TOT.DT_PROCESSAMENTO IS NULL");
        if (somenteEnviadas)
            condicoes << Enviada();
        break;
    case TTipo::Todas:
        if (somenteEnviadas)
            condicoes << QStringLiteral("(%1 OR %2)").arg(Enviada(), processada);
        break;
    }
    // An empty identifier means guides of every file.
    if (!identificador.isEmpty())
        condicoes << QStringLiteral("TOT.NU_IDENTIFICADOR_ARQUIVO = ") + U::SqlTexto(identificador);
    return condicoes;
}

// Each code is trimmed and passed through U::SqlTexto. Callers never pass an empty list, which
// would give "()".
QString ListaCodigos(const QStringList &codigos)
{
    QStringList literais;
    for (const QString &codigo : codigos)
        literais << U::SqlTexto(codigo.trimmed());
    return QLatin1Char('(') + literais.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The processed bonds of the employers that no settled guide covers any more.
QString CondicaoSemGuiaQuitada(const QList<std::pair<int, qint64>> &empresas)
{
    QStringList daEmpresa;
    for (const auto &[tipo, inscricao] : empresas)
        daEmpresa << QStringLiteral("(VINC.NU_TIPO_INSO_EMPRA = %1 AND VINC.NU_INSCRICAO = %2)")
                         .arg(U::SqlInteiro(tipo), U::SqlInteiroLongo(inscricao));
    return QStringLiteral("WHERE %1 = %2 AND (%3) AND NOT EXISTS (SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL GUIATRA "
                          "JOIN SFGTBG08_GUIA_TOTALIZADORA GUIATOT ON GUIATRA.CO_BARRAS = GUIATOT.CO_BARRAS "
                          "WHERE GUIATOT.NU_TIPO_INSCRICAO_GUIA = VINC.NU_TIPO_INSO_EMPRA "
                          "AND GUIATOT.NU_INSCRICAO_GUIA = VINC.NU_INSCRICAO AND GUIATRA.NU_PIS_GUIA = VINC.NU_PIS "
                          "AND GUIATRA.NU_CATEGORIA_GUIA = VINC.NU_CATEGORIA "
                          "AND GUIATRA.DT_ADMISSAO_GUIA = VINC.DT_ADMISSAO_VINCULO "
                          "AND GUIATOT.DT_QUITACAO IS NOT NULL AND GUIATOT.DT_PROCESSAMENTO IS NOT NULL)")
        .arg(EstadoMovimento::Coluna(QStringLiteral("VINC.")), EstadoMovimento::Sql(EstadoMovimento::Processado),
             daEmpresa.join(QStringLiteral(" OR ")));
}

// Inside the delete's transaction: the bonds that go back to closed, listed and then stored.
QList<TChaveVinculo> FecharVinculosSemGuia(TDBUtils &banco, const QList<std::pair<int, qint64>> &empresas)
{
    // Nothing to close. Returning here also keeps the condition from getting an empty "()" list of
    // employers.
    if (empresas.isEmpty())
        return {};
    const QString condicao = CondicaoSemGuiaQuitada(empresas);
    QList<TChaveVinculo> chaves;
    const TResultadoPtr r =
        banco.OpenQuery(QStringLiteral("SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, "
                                       "VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO FROM "
                                       "SFGTBG04_VINCULO_EMPREGATICIO VINC ") +
                        condicao);
    // The keys must be read before the UPDATE: once a bond's state is set to closed, it no longer
    // matches the processed state in the condition.
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        chaves << TChaveVinculo::DaLinha(*r);
    // The UPDATE is skipped when no bond qualifies.
    if (!chaves.isEmpty())
        banco.ExecSql(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO VINC SET IC_ESTADO_MOVIMENTO = ") +
                      EstadoMovimento::Sql(EstadoMovimento::Fechado) + QLatin1Char(' ') + condicao);
    return chaves;
}

} // namespace

// Todas has no name and gives an empty text.
QString NomeTipo(TTipo tipo)
{
    switch (tipo) {
    case TTipo::Processadas:
        return QStringLiteral("Processadas");
    case TTipo::Informativas:
        return QStringLiteral("Informativas");
    case TTipo::Todas:
        break;
    }
    return QString();
}

bool Consultar(TTipo tipo, const QString &identificador, bool somenteEnviadas, QList<TGuiaConsultada> &guias,
               QString &mensagem)
{
    guias.clear();
    mensagem.clear();
    const QString id = identificador.trimmed();
    // An empty identifier is allowed and means every file. Only a non-empty one is checked.
    if (!id.isEmpty() && !TProtocolo::IdentificadorValido(id)) {
        mensagem = kIdentificadorInvalido;
        return false;
    }
    // QT_TRABALHADORES counts each guide's worker guides in a subquery, so a guide with none still
    // appears, with 0.
    QString sql = QStringLiteral(
        "SELECT TOT.CO_BARRAS, TOT.NU_TIPO_INSCRICAO_GUIA, TOT.NU_INSCRICAO_GUIA, TOT.NO_RAZAO_SOCIAL, "
        "TOT.DT_QUITACAO, TOT.DT_RECOLHIMENTO, TOT.VR_TOTAL_RECOLHIDO AS VALOR_TOTAL, (SELECT COUNT(*) FROM "
        "SFGTBG09_GUIA_INDIVIDUAL GUIATRA WHERE GUIATRA.CO_BARRAS = TOT.CO_BARRAS) AS QT_TRABALHADORES "
        "FROM SFGTBG08_GUIA_TOTALIZADORA TOT");
    const QStringList condicoes = Condicoes(tipo, id, somenteEnviadas);
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY TOT.NO_RAZAO_SOCIAL, TOT.NU_INSCRICAO_GUIA, TOT.CO_BARRAS");
    try {
        const TResultadoPtr r = Banco().OpenQuery(sql);
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            guias.append({.CodigoBarras = r->Campo(0).AsString().trimmed(),
                          .TipoInscricao = static_cast<int>(r->Campo(1).AsInteger()),
                          .Inscricao = r->Campo(2).AsInteger(),
                          .RazaoSocial = r->Campo(3).AsString().trimmed(),
                          .DataQuitacao = r->Campo(4).AsDateTime(),
                          .DataRecolhimento = r->Campo(5).AsDateTime(),
                          .Valor = r->Campo(6).AsFloat(),
                          .QtdTrabalhadores = static_cast<int>(r->Campo(7).AsInteger())});
    } catch (const EErro &) {
        guias.clear();
        mensagem = kErroBanco;
        return false;
    }
    return true;
}

bool ListarTrabalhadores(const QString &codigoBarras, QList<TTrabalhadorGuia> &trabalhadores, QString &mensagem)
{
    trabalhadores.clear();
    mensagem.clear();
    try {
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT GUIATRA.NU_PIS_GUIA, GUIATRA.NO_EMPREGADO, GUIATRA.DT_ADMISSAO_GUIA, "
                           "GUIATRA.NU_CATEGORIA_GUIA, %1 AS VALOR_TOTAL FROM SFGTBG09_GUIA_INDIVIDUAL GUIATRA "
                           "WHERE GUIATRA.CO_BARRAS = %2 ORDER BY GUIATRA.NO_EMPREGADO, GUIATRA.NU_PIS_GUIA")
                .arg(SomaValores(), U::SqlTexto(codigoBarras.trimmed())));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            trabalhadores.append({.PIS = r->Campo(0).AsInteger(),
                                  .Nome = r->Campo(1).AsString().trimmed(),
                                  .Admissao = r->Campo(2).AsDateTime(),
                                  .Categoria = static_cast<int>(r->Campo(3).AsInteger()),
                                  .Valor = r->Campo(4).AsFloat()});
    } catch (const EErro &) {
        trabalhadores.clear();
        mensagem = kErroBanco;
        return false;
    }
    return true;
}

// Employers are read first, because once their guides are deleted they can no longer be found.
// Worker guides go before totalizing guides, since they are selected through the totalizing
// guides' CO_BARRAS. Counts are added to the existing ones, so block-by-block calls accumulate.
// Errors are not caught here; they reach the caller's try and its transaction.
bool ExcluirNaTransacao(TDBUtils &banco, const QString &condicao, TExclusaoGuias &exclusao)
{
    QList<std::pair<int, qint64>> empresas;
    const TResultadoPtr r =
        banco.OpenQuery(QStringLiteral("SELECT DISTINCT NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA FROM "
                                       "SFGTBG08_GUIA_TOTALIZADORA WHERE ") +
                        condicao);
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        empresas.append({static_cast<int>(r->Campo(0).AsInteger()), r->Campo(1).AsInteger()});
    exclusao.TrabalhadoresExcluidos +=
        banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS IN (SELECT CO_BARRAS FROM "
                                     "SFGTBG08_GUIA_TOTALIZADORA WHERE ") +
                      condicao + QLatin1Char(')'));
    const int guias = banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA WHERE ") + condicao);
    exclusao.GuiasExcluidas += guias;
    exclusao.VinculosFechados += FecharVinculosSemGuia(banco, empresas);
    // True when this condition deleted at least one totalizing guide.
    return guias > 0;
}

QString CondicaoArquivo(const QString &identificador)
{
    // The condition ArquivosGerados::Excluir passes to ExcluirNaTransacao to delete every guide of
    // one file.
    return QStringLiteral("NU_IDENTIFICADOR_ARQUIVO = ") + U::SqlTexto(identificador.trimmed());
}

TExclusaoGuias Excluir(const QStringList &codigos)
{
    TExclusaoGuias exclusao;
    QStringList validos;
    // Blank codes are dropped, and repeated codes after trimming are kept only once, in their
    // first order.
    for (const QString &codigo : codigos)
        if (!codigo.trimmed().isEmpty() && !validos.contains(codigo.trimmed()))
            validos << codigo.trimmed();
    // Preset, so an empty list returns Ok false with "0092" and no transaction.
    exclusao.Mensagem = kNaoEncontrado;
    if (validos.isEmpty())
        return exclusao;
    try {
        TDBUtils &banco = Banco();
        TTransacaoPropria transacao(banco);
        bool alguma = false;
        for (qsizetype i = 0; i < validos.size(); i += kCodigosPorComando)
            alguma |= ExcluirNaTransacao(
                banco, QStringLiteral("CO_BARRAS IN ") + ListaCodigos(validos.mid(i, kCodigosPorComando)), exclusao);
        // No block deleted a totalizing guide. A fresh result is returned, so the counts gathered
        // are discarded along with the unconfirmed transaction.
        if (!alguma)
            return {.Mensagem = kNaoEncontrado}; // the guard takes back worker guides left without their guide
        transacao.Confirmar();
    } catch (const EErro &) {
        // The counts are discarded on a database error as well, so Ok false always comes with zero
        // counts.
        return {.Mensagem = kErroBanco};
    }
    exclusao.Ok = true;
    exclusao.Mensagem = kExcluido;
    return exclusao;
}

void AplicarNaArvore(TArvore &arvore, const TExclusaoGuias &exclusao)
{
    // A failed or unconfirmed delete changes nothing in the tree.
    if (!exclusao.Ok)
        return;
    for (const TChaveVinculo &chave : exclusao.VinculosFechados) {
        // A bond that has no line in the tree is skipped.
        if (!arvore.LocalizarChave(chave.TipoInscricao, chave.Categoria, QStringLiteral("F"), chave.DataAdmissao,
                                   chave.PIS, chave.Inscricao))
            continue;
        try {
            // Stores state 2 again (already committed) and gives the line the closed picture.
            const TIdNo no = arvore.Atual().No;
            arvore.FecharVinculo(no);
            arvore.RecalcularEmpresa(no);
        } catch (const EErro &) {
            // The register holds the change; only the line's picture stays behind.
        }
    }
}

QString FormatarInscricao(int tipo, qint64 inscricao)
{
    // Type 1 is padded to fourteen digits before formatting: 191 becomes "00000000000191". Every
    // other type is shown as a plain number.
    if (tipo == 1)
        return U::FormatarCNPJ(QStringLiteral("%1").arg(inscricao, 14, 10, QLatin1Char('0')));
    return QString::number(inscricao);
}

QString Situacao(const TGuiaConsultada &guia)
{
    return guia.Quitada() ? QStringLiteral("S") : QStringLiteral("N");
}

QString DicaSituacao(const TGuiaConsultada &guia)
{
    return guia.Quitada() ? QStringLiteral("Guia Processada") : QStringLiteral("Guia Validada");
}

QString FormatarValor(double valor)
{
    return U::FormatarMoeda(valor);
}

QString FormatarData(TDateTime data)
{
    // A zero or negative date value is shown as empty, just like an empty date.
    return Datas::Vazia(data) || data <= 0 ? QString() : Datas::Formatar(data, QStringLiteral("dd/MM/yyyy"));
}

} // namespace ConsultaGuias
