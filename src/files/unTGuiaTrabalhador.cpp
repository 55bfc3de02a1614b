/*
 * Maps one worker guide row of SFGTBG09_GUIA_INDIVIDUAL to and from the worker, bond and
 * rescission objects the class owns. One ordered column table, Colunas, drives the select list,
 * the insert statement, the bound values and the four-column key. Reading goes through Consultar
 * and Abrir, and then CarregarCampos spreads the row over the three objects. Writing starts from
 * ValoresInclusao, which a caller binds to SqlInclusao or SqlGravacao, or which Gravar turns into
 * literals. The twenty parcel amounts are indexed as parcel i / 5 and amount i % 5, so
 * ColunasValores, Parcela and ValorDaParcela must keep one order.
 */
#include "unTGuiaTrabalhador.h"

#include "unExcecoes.h"
#include "unProtocolo.h"
#include "unRescisao.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unValoresLigados.h"
#include "unVinculo.h"

#include <array>
#include <cmath>

namespace
{

using U = TUtilitarios;

// Message code set whenever a database call throws EErro, in Consultar and in Gravar.
const QString kErroBanco = QStringLiteral("0144");

// Decides how Literal writes a value, and whether SqlInclusao wraps the placeholder in the cent
// cast.
enum class TTipoColuna { Texto, Inteiro, Data, Valor };

struct TColuna {
    QString nome;
    TTipoColuna tipo;
};

// The twenty amounts of record 42, in record order: four parcels of five amounts each.
const QStringList &ColunasValores()
{
    // Built once on first call; each name follows VR_<kind>_<parcel>, e.g. VR_JAM_AVISO_PREVIO.
    static const QStringList colunas = [] {
        QStringList lista;
        // A non-null second member replaces the fifth name of that parcel: only the
        // prior-rescission parcel has its own combined fine and contribution column, and the
        // others get VR_MULTA_CNTRO_ plus the parcel.
        const std::array<std::pair<const char *, const char *>, 4> parcelas = {
            {{"ANTERIOR_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RSCSO"},
             {"RESCISAO", nullptr},
             {"AVISO_PREVIO", nullptr},
             {"MULTA_RESCISORIA", nullptr}}};
        for (const auto &[parcela, multaContribuicao] : parcelas) {
            const QString p = QLatin1String(parcela);
            lista << QStringLiteral("VR_DEPOSITO_") + p << QStringLiteral("VR_JAM_") + p
                  << QStringLiteral("VR_MULTA_") + p << QStringLiteral("VR_CNTRO_") + p
                  << (multaContribuicao ? QString::fromLatin1(multaContribuicao)
                                        : QStringLiteral("VR_MULTA_CNTRO_") + p);
        }
        return lista;
    }();
    return colunas;
}

// Every column in the insert order; the first four are the key.
const QVector<TColuna> &Colunas()
{
    // This order is shared by the select list, SqlInclusao and ValoresInclusao, so a new column
    // needs its value at the same position in ValoresInclusao and its read in CarregarCampos;
    // Gravar takes the first four entries as the key, the same four as the MATCHING clause of
    // SqlGravacao.
    static const QVector<TColuna> colunas = [] {
        using T = TTipoColuna;
        QVector<TColuna> lista = {{QStringLiteral("CO_BARRAS"), T::Texto},
                                  {QStringLiteral("NU_PIS_GUIA"), T::Inteiro},
                                  {QStringLiteral("DT_ADMISSAO_GUIA"), T::Data},
                                  {QStringLiteral("NU_CATEGORIA_GUIA"), T::Inteiro},
                                  {QStringLiteral("NO_EMPREGADO"), T::Texto},
                                  {QStringLiteral("DT_OPCAO"), T::Data},
                                  {QStringLiteral("DT_MOVIMENTACAO"), T::Data},
                                  {QStringLiteral("CO_MOVIMENTACAO_GUIA"), T::Texto},
                                  {QStringLiteral("IC_AVISO_PREVIO"), T::Inteiro},
                                  {QStringLiteral("DT_DISSIDIO"), T::Data},
                                  {QStringLiteral("DT_NASCIMENTO"), T::Data},
                                  {QStringLiteral("NU_CTPS"), T::Texto},
                                  {QStringLiteral("NU_SERIE_CTPS"), T::Texto},
                                  {QStringLiteral("NU_TIPO_INSO_TMDR_GUIA"), T::Inteiro},
                                  {QStringLiteral("NU_INSCRICAO_TMDR_GUIA"), T::Inteiro},
                                  {QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"), T::Valor},
                                  {QStringLiteral("VR_REMUNERACAO_RESCISAO"), T::Valor},
                                  {QStringLiteral("VR_AVISO_PREVIO"), T::Valor},
                                  {QStringLiteral("VR_MULTA_RESCISORIA"), T::Valor}};
        // Appended after the nineteen fixed columns, so the parcel amounts take positions 19 to 38
        // of the 39 values.
        for (const QString &coluna : ColunasValores())
            lista.push_back({coluna, T::Valor});
        return lista;
    }();
    return colunas;
}

// An amount as whole cents: bound, the engine scales it back exactly.
QVariant ComoValor(double valor)
{
    // Rounds to the nearest whole cent with llround, halves away from zero, e.g. 1234.56 becomes
    // 123456.
    return QVariant::fromValue<qint64>(std::llround(valor * 100.0));
}

// A value of ValoresInclusao written as the literal of its column.
QString Literal(const QVariant &valor, TTipoColuna tipo)
{
    // A null variant becomes SQL Null whatever the column type.
    if (valor.isNull())
        return QStringLiteral("Null");
    switch (tipo) {
    case TTipoColuna::Texto:
        return U::SqlTexto(valor.toString());
    case TTipoColuna::Inteiro:
        return U::SqlInteiroLongo(valor.toLongLong());
    case TTipoColuna::Data:
        return U::SqlData(Datas::DeQDate(valor.toDate()));
    // Expects the cents made by ComoValor: -1234 gives -12.34 and 5 gives 0.05. The sign is
    // written apart because division and remainder work on the absolute value.
    case TTipoColuna::Valor: {
        // The cents written exactly, with no trip through a double.
        const qint64 centavos = valor.toLongLong();
        return QStringLiteral("%1%2.%3")
            .arg(centavos < 0 ? QStringLiteral("-") : QString())
            .arg(qAbs(centavos) / 100)
            .arg(qAbs(centavos) % 100, 2, 10, QLatin1Char('0'));
    }
    }
    // Reached only when tipo holds a value outside the enumeration.
    return QStringLiteral("Null");
}

// PIS as 11 digits with leading zeros, e.g. 1234567890 becomes 01234567890; zero gives an empty
// text.
QString Onze(qint64 pis)
{
    return pis == 0 ? QString() : QStringLiteral("%1").arg(pis, 11, 10, QLatin1Char('0'));
}

// Parcel i in record order; i must be 0 to 3, the order of ColunasValores.
TParcelaRescisao *Parcela(TRescisao &r, int i)
{
    TParcelaRescisao *parcelas[] = {&r.ParcelaAnteriorRescisao, &r.ParcelaRescisao, &r.ParcelaAvisoPrevio,
                                    &r.ParcelaMultaRescisoria};
    return parcelas[i];
}

// Amount i of a parcel, 0 to 4, in the order of the five names built per parcel in ColunasValores.
double *ValorDaParcela(TParcelaRescisao &p, int i)
{
    double *valores[] = {&p.Deposito, &p.Jam, &p.Multa, &p.Contribuicao, &p.MultaContribuicao};
    return valores[i];
}

// The key of ListarDaGuia as a condition; empty when the text is not a key.
QString CondicaoChave(const QString &chave)
{
    // The layout is the PIS in the first 11 characters, the admission in the next eight (position
    // 11) and the category from position 19 on. Example: "12345678901" + "01022020" + "3" tests
    // PIS 12345678901, that admission and category 3.
    const QString c = chave.trimmed();
    // Fewer than 20 characters or any non-digit rejects the key, so only digits reach the
    // statement.
    if (c.size() < 20 || !U::SomenteNumeros(c))
        return QString();
    const TDateTime admissao = U::TextoParaData(c.mid(11, 8), false);
    // A date that TextoParaData cannot turn into a positive value also rejects the key.
    if (!(admissao > 0))
        return QString();
    return QStringLiteral("(GUIATRA.NU_PIS_GUIA = %1 AND GUIATRA.DT_ADMISSAO_GUIA = %2 AND "
                          "GUIATRA.NU_CATEGORIA_GUIA = %3)")
        .arg(U::SqlInteiroLongo(c.left(11).toLongLong()), U::SqlData(admissao),
             U::SqlInteiro(U::TextoParaInteiro(c.mid(19))));
}

// A column of the worker guide to order by ("GUIATRA." + its name); empty for anything else, so
// that only a plain column name reaches the statement.
QString Ordem(const QString &campo)
{
    // Matched against the column table: " nu_pis_guia " gives GUIATRA.NU_PIS_GUIA, and any other
    // text, SQL included, gives empty.
    const QString coluna = campo.trimmed().toUpper();
    for (const TColuna &c : Colunas())
        if (c.nome == coluna)
            return QStringLiteral("GUIATRA.") + coluna;
    return QString();
}

// Appended to Select to bring the employer inscription from the employer guide; CarregarCampos
// reads it only when the column is present.
const QString kJuncao = QStringLiteral(", GUIATOT.NU_TIPO_INSCRICAO_GUIA, GUIATOT.NU_INSCRICAO_GUIA ");
// An inner join, so a worker guide with no employer guide of the same code is left out of every
// query that uses it.
const QString kJoin =
    QStringLiteral("  JOIN SFGTBG08_GUIA_TOTALIZADORA GUIATOT   ON GUIATRA.CO_BARRAS = GUIATOT.CO_BARRAS ");

} // namespace

TGuiaTrabalhador::TGuiaTrabalhador()
    : m_trabalhador(std::make_unique<TTrabalhador>()), m_vinculo(std::make_unique<TVinculo>()),
      m_rescisao(std::make_unique<TRescisao>())
{
    // The guide carries its own copy of the data: nothing is read from the register.
    m_trabalhador->Carregar = false;
    m_vinculo->Carregar = false;
    m_rescisao->Carregar = false;
    // Links the bond to the guide's own worker object.
    m_vinculo->DefinirTrabalhador(m_trabalhador.get());
    // Builds Select and From, the start of every query here.
    TGuiaTrabalhador::Inicializar();
}

TGuiaTrabalhador::~TGuiaTrabalhador() = default;

TTrabalhador &TGuiaTrabalhador::Trabalhador()
{
    return *m_trabalhador;
}

TVinculo &TGuiaTrabalhador::Vinculo()
{
    return *m_vinculo;
}

TRescisao &TGuiaTrabalhador::Rescisao()
{
    return *m_rescisao;
}

void TGuiaTrabalhador::Inicializar()
{
    CodigoBarras.clear();
    m_trabalhador->Inicializar();
    m_vinculo->Inicializar();
    m_rescisao->Inicializar();
    // Select lists every column of Colunas, under the GUIATRA alias and in table order.
    QStringList lista;
    for (const TColuna &coluna : Colunas())
        lista << QStringLiteral("GUIATRA.") + coluna.nome;
    Select = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QLatin1Char(' ');
    From = QStringLiteral("FROM SFGTBG09_GUIA_INDIVIDUAL GUIATRA ");
}

void TGuiaTrabalhador::LiberarObjetos()
{
    m_trabalhador->LiberarObjetos();
    m_vinculo->LiberarObjetos();
    m_rescisao->LiberarObjetos();
}

void TGuiaTrabalhador::CarregarCampos()
{
    // The base loading runs first; the columns are then spread over the three owned objects.
    TNegocio::CarregarCampos();
    CodigoBarras = Texto("CO_BARRAS");
    TTrabalhador &t = *m_trabalhador;
    TVinculo &v = *m_vinculo;
    TRescisao &r = *m_rescisao;

    // Only the queries that append kJuncao select the employer inscription; with other result
    // sets, those bond fields keep what they held.
    if (ExisteCampo(QStringLiteral("NU_INSCRICAO_GUIA"))) {
        v.TipoInscricao = Inteiro("NU_TIPO_INSCRICAO_GUIA");
        v.Inscricao = InteiroLongo("NU_INSCRICAO_GUIA");
    }
    v.PIS = InteiroLongo("NU_PIS_GUIA");
    v.DataAdmissao = Data("DT_ADMISSAO_GUIA");
    v.Categoria = Inteiro("NU_CATEGORIA_GUIA");
    v.DataOpcao = Data("DT_OPCAO");
    v.DataMovimentacao = Data("DT_MOVIMENTACAO");
    v.CodigoMovimentacao = Texto("CO_MOVIMENTACAO_GUIA");
    v.AvisoPrevio = Inteiro("IC_AVISO_PREVIO");
    v.TipoInscricaoTomador = Inteiro("NU_TIPO_INSO_TMDR_GUIA");
    v.InscricaoTomador = InteiroLongo("NU_INSCRICAO_TMDR_GUIA");

    // The worker's PIS is the bond's PIS as 11-digit text, empty for zero.
    t.PIS = Onze(v.PIS);
    t.Nome = Texto("NO_EMPREGADO");
    t.DataNascimento = Data("DT_NASCIMENTO");
    t.CTPS = Texto("NU_CTPS");
    t.SerieCTPS = Texto("NU_SERIE_CTPS");

    // The rescission takes its key from the bond through the TChaveVinculo base, so both name the
    // same bond.
    static_cast<TChaveVinculo &>(r) = v.Chave();
    r.DataDissidio = Data("DT_DISSIDIO");
    r.RemuneracaoAnterior = Valor("VR_REMUNERACAO_ANTERIOR_RSCSO");
    r.RemuneracaoRescisao = Valor("VR_REMUNERACAO_RESCISAO");
    r.AvisoPrevio = Valor("VR_AVISO_PREVIO");
    r.SaldoRescisorio = Valor("VR_MULTA_RESCISORIA");
    // i = 7 is amount 2 (Multa) of parcel 1 (ParcelaRescisao), read from column VR_MULTA_RESCISAO.
    for (int i = 0; i < 20; ++i)
        *ValorDaParcela(*Parcela(r, i / 5), i % 5) = Campo(ColunasValores()[i]).AsFloat();
}

QString TGuiaTrabalhador::SqlInclusao()
{
    // Built once, with one placeholder per column in table order, so it matches ValoresInclusao
    // position for position.
    static const QString sql = [] {
        QStringList nomes;
        QStringList parametros;
        for (const TColuna &coluna : Colunas()) {
            nomes << coluna.nome;
            // Bound as whole cents, the amount is scaled by the engine itself, to the exact cent,
            // whatever the driver would do with a double.
            parametros << (coluna.tipo == TTipoColuna::Valor ? QStringLiteral("CAST(? AS BIGINT) * 0.01")
                                                             : QStringLiteral("?"));
        }
        return QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (") + nomes.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES (") + parametros.join(QStringLiteral(", ")) + QLatin1Char(')');
    }();
    return sql;
}

QString TGuiaTrabalhador::SqlGravacao()
{
    // Turns the insert into an upsert with UPDATE OR INSERT ... MATCHING on the four key columns,
    // the same key Gravar checks.
    static const QString sql =
        QStringLiteral("UPDATE OR ") + SqlInclusao() +
        QStringLiteral(" MATCHING (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA)");
    return sql;
}

QVector<QVariant> TGuiaTrabalhador::ValoresInclusao() const
{
    const TTrabalhador &t = *m_trabalhador;
    const TVinculo &v = *m_vinculo;
    TRescisao &r = *m_rescisao;
    // The order must follow Colunas exactly; amounts go as whole cents for the CAST(? AS BIGINT) *
    // 0.01 placeholders.
    QVector<QVariant> valores = {ComoTexto(CodigoBarras),
                                 ComoInteiro(v.PIS),
                                 ComoData(v.DataAdmissao),
                                 ComoInteiro(v.Categoria),
                                 ComoTexto(t.Nome),
                                 ComoData(v.DataOpcao),
                                 ComoData(v.DataMovimentacao),
                                 ComoTexto(v.CodigoMovimentacao),
                                 ComoInteiro(v.AvisoPrevio),
                                 ComoData(r.DataDissidio),
                                 ComoData(t.DataNascimento),
                                 ComoTexto(t.CTPS),
                                 ComoTexto(t.SerieCTPS),
                                 ComoInteiro(v.TipoInscricaoTomador),
                                 ComoInteiro(v.InscricaoTomador),
                                 ComoValor(r.RemuneracaoAnterior),
                                 ComoValor(r.RemuneracaoRescisao),
                                 ComoValor(r.AvisoPrevio),
                                 ComoValor(r.SaldoRescisorio)};
    // The parcel amounts follow in the order of ColunasValores.
    for (int i = 0; i < 20; ++i)
        valores << ComoValor(*ValorDaParcela(*Parcela(r, i / 5), i % 5));
    return valores;
}

// ------------------------------------------------------------------------------ queries

bool TGuiaTrabalhador::Consultar(const QString &sql)
{
    // Cleared so that a successful query leaves no earlier message behind.
    Mensagem.clear();
    try {
        return Abrir(sql);
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

// The employer inscription is matched on the employer guide and the bond key on the worker guide.
// A guide counts as settled only when both the settlement date and the processing date are set.
bool TGuiaTrabalhador::LocalizarQuitada()
{
    const TVinculo &v = *m_vinculo;
    return Consultar(Select + kJuncao + From + kJoin + QStringLiteral("WHERE GUIATOT.NU_TIPO_INSCRICAO_GUIA = ") +
                     U::SqlInteiro(v.TipoInscricao) + QStringLiteral(" AND GUIATOT.NU_INSCRICAO_GUIA = ") +
                     U::SqlInteiroLongo(v.Inscricao) + QStringLiteral(" AND GUIATRA.NU_PIS_GUIA = ") +
                     U::SqlInteiroLongo(v.PIS) + QStringLiteral(" AND GUIATRA.NU_CATEGORIA_GUIA = ") +
                     U::SqlInteiro(v.Categoria) + QStringLiteral(" AND GUIATRA.DT_ADMISSAO_GUIA = ") +
                     U::SqlData(v.DataAdmissao) +
                     QStringLiteral(" AND GUIATOT.DT_QUITACAO IS NOT NULL AND GUIATOT.DT_PROCESSAMENTO IS NOT NULL"));
}

bool TGuiaTrabalhador::ListarDaGuia(const QStringList &chaves, const QString &campo)
{
    // Uses the trimmed code; the join adds the employer inscription to each row.
    QString sql = Select + kJuncao + From + kJoin + QStringLiteral("WHERE GUIATRA.CO_BARRAS = ") +
                  U::SqlTexto(CodigoBarras.trimmed());
    // An empty key list adds no filter; a non-empty one ORs the conditions of its valid keys.
    if (!chaves.isEmpty()) {
        QStringList condicoes;
        for (const QString &chave : chaves) {
            const QString condicao = CondicaoChave(chave);
            if (!condicao.isEmpty())
                condicoes << condicao;
        }
        // A list with no key in it selects nothing, never everything.
        sql += condicoes.isEmpty()
                   ? QStringLiteral(" AND 1 = 0")
                   : QStringLiteral(" AND (") + condicoes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // An unknown column name leaves the order to the engine.
    const QString ordem = Ordem(campo);
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    return Consultar(sql);
}

bool TGuiaTrabalhador::ListarDoArquivo(const QString &identificador, const QString &campo)
{
    // The trimmed identifier must pass TProtocolo::IdentificadorValido; otherwise no query runs.
    if (!TProtocolo::IdentificadorValido(identificador.trimmed())) {
        Mensagem = QStringLiteral("0451");
        return false;
    }
    // Always sorted by employer inscription and then by code; a chosen column only orders rows
    // inside one employer guide.
    QString sql =
        Select + kJuncao + From + kJoin + QStringLiteral("WHERE GUIATOT.NU_IDENTIFICADOR_ARQUIVO = ") +
        U::SqlTexto(identificador.trimmed()) +
        QStringLiteral(" ORDER BY GUIATOT.NU_TIPO_INSCRICAO_GUIA, GUIATOT.NU_INSCRICAO_GUIA, GUIATRA.CO_BARRAS");
    const QString ordem = Ordem(campo);
    if (!ordem.isEmpty())
        sql += QStringLiteral(", ") + ordem;
    return Consultar(sql);
}

// ------------------------------------------------------------------------------ writing

bool TGuiaTrabalhador::Gravar()
{
    Mensagem.clear();
    const QVector<QVariant> valores = ValoresInclusao();
    const QVector<TColuna> &colunas = Colunas();
    // The key literals come from the first four values: code, PIS, admission and category.
    QStringList chave;
    for (int i = 0; i < 4; ++i)
        chave << colunas[i].nome + QStringLiteral(" = ") + Literal(valores[i], colunas[i].tipo);
    const QString condicao = QStringLiteral(" WHERE ") + chave.join(QStringLiteral(" AND "));
    try {
        TDBUtils &banco = TNegocio::Banco();
        // A check by key decides between insert and update; with no row, the prepared insert runs
        // as a one-row batch.
        if (banco.OpenQuery(QStringLiteral("SELECT CO_BARRAS FROM SFGTBG09_GUIA_INDIVIDUAL") + condicao)->Vazio()) {
            banco.ExecSqlLote(SqlInclusao(), {valores});
            return true;
        }
        // With a row, every column, key included, is rewritten as a literal under the same key
        // condition.
        QStringList atribuicoes;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            atribuicoes << colunas[i].nome + QStringLiteral(" = ") + Literal(valores[i], colunas[i].tipo);
        banco.ExecSql(QStringLiteral("UPDATE SFGTBG09_GUIA_INDIVIDUAL SET ") + atribuicoes.join(QStringLiteral(", ")) +
                      condicao);
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}
