/*
 * Keeps the balance complements of an ended bond (rows of SFGTBG07) and derives each one's deposit
 * from its remuneration. The deposit is the remuneration times the category's rate in force at the
 * competence, carried through the old currencies, plus the interest index of a TCalculo when the
 * competence fell due by the month after the edict. Gravar and Alterar store a row only once its
 * deposit is known, and Excluir can then refresh the bond's total in SFGTBG06. RecalcularTodos
 * recomputes every stored deposit of open bonds inside one transaction, sharing one index cache
 * across the run. The Validar methods check a complement before it is stored and return false with
 * the refusal code in Mensagem.
 */
#include "unTComplementoSaldo.h"

#include "unArvore.h"
#include "unExcecoes.h"
#include "unRelacionado.h"
#include "unRescisao.h"
#include "unTCalculo.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QDate>
#include <cmath>
#include <exception>

using U = TUtilitarios;

namespace
{
// Message codes for a failed database call and for a deposit that could not be computed.
const QString kErroBanco = QStringLiteral("0144");
const QString kSemIndice = QStringLiteral("0372");

// Cuts an amount to two decimals; every step of the deposit goes through it.
double Tr(double valor)
{
    return U::Truncar(valor, 2);
}

// A date as a year-month number (200503); 0 for the empty or invalid date.
int AnoMes(TDateTime data)
{
    const QDate d = Datas::ParaQDate(data);
    return d.isValid() ? d.year() * 100 + d.month() : 0;
}

// Month as two digits, 3 giving "03"; a null field gives the empty text, which the checks read as
// no competence.
QString DoisDigitos(const TCampo &campo)
{
    return campo.IsNull() ? QString() : QStringLiteral("%1").arg(campo.AsInteger(), 2, 10, QLatin1Char('0'));
}

// Year as four digits, padded the same way.
QString QuatroDigitos(const TCampo &campo)
{
    return campo.IsNull() ? QString() : QStringLiteral("%1").arg(campo.AsInteger(), 4, 10, QLatin1Char('0'));
}

// The amount as cents, to tell a changed deposit from a stored one.
qint64 Centavos(double valor)
{
    // Rounds rather than truncates, so 1233.9999 and 1234.0 cents compare equal.
    return std::llround(valor * 100.0);
}
} // namespace

// Rates are read once here; every later Aliquota call answers from this copy.
TComplementoSaldo::TComplementoSaldo()
{
    Inicializar();
    CarregarAliquotas();
}

TComplementoSaldo::~TComplementoSaldo() = default;

void TComplementoSaldo::Inicializar()
{
    DefinirChave(TChaveVinculo());
    Deposito = 0.0;
    Remuneracao = 0.0;
    NumeroComplemento.clear();
    Mes.clear();
    Ano.clear();
    Select = QStringLiteral("SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
                            "VINC.DT_ADMISSAO_VINCULO, CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, "
                            "CMPSAL.MM_COMPETENCIA, CMPSAL.VR_REMUNERACAO, CMPSAL.VR_DEPOSITO");
    // A LEFT JOIN, so a bond with no complements still gives one row, with null complement
    // columns.
    From = QStringLiteral("FROM SFGTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN SFGTBG07_COMPLEMENTO_SALDO CMPSAL ON ") +
           TChaveVinculo::Juncao(QStringLiteral("CMPSAL."), QStringLiteral("VINC."));
}

void TComplementoSaldo::LiberarObjetos()
{
    // Drops the held bond and rescission so they are located again for the current key.
    m_vinculo.reset();
    m_rescisao.reset();
}

void TComplementoSaldo::CarregarCampos()
{
    TNegocio::CarregarCampos();
    // The key comes from the row first, so Vinculo and Rescisao are located for this row's bond.
    DefinirChave(TChaveVinculo::DaLinha(DataSet()));
    const TCampo numero = Campo(QStringLiteral("NU_COMPLEMENTO"));
    // A null number, from a bond without complements, leaves the number empty rather than "0".
    NumeroComplemento = numero.IsNull() ? QString() : QString::number(numero.AsInteger());
    Ano = QuatroDigitos(Campo(QStringLiteral("AA_COMPETENCIA")));
    Mes = DoisDigitos(Campo(QStringLiteral("MM_COMPETENCIA")));
    Remuneracao = Valor("VR_REMUNERACAO");
    Deposito = Valor("VR_DEPOSITO");
}

TChaveVinculo TComplementoSaldo::Chave() const
{
    // Returns only the key part of this object.
    return *this;
}

void TComplementoSaldo::DefinirChave(const TChaveVinculo &chave)
{
    static_cast<TChaveVinculo &>(*this) = chave;
}

TVinculo &TComplementoSaldo::Vinculo()
{
    // The bond is located through the five key fields of this complement.
    return Relacionado(m_vinculo, Carregar, [this](TVinculo &v) {
        v.LocalizarChave(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
    });
}

TRescisao &TComplementoSaldo::Rescisao()
{
    return Relacionado(m_rescisao, Carregar, [this](TRescisao &r) {
        r.LocalizarRescisao(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
    });
}

bool TComplementoSaldo::Falha(const char *codigo)
{
    // Returns false so that a check can end with return Falha(code).
    Mensagem = QLatin1String(codigo);
    return false;
}

// ------------------------------------------------------------------------------ rates and deposit

void TComplementoSaldo::CarregarAliquotas()
{
    // Cleared first, so a second load replaces the list instead of doubling it.
    m_aliquotas.clear();
    // Ordered by start within the category too, so that the last entry that has begun is the one in
    // force.
    const TResultadoPtr r = Banco().OpenQuery(
        QStringLiteral("SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA FROM "
                       "SFGTBT14_ALIQUOTA_CALCULO_DPSTO ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                       "MM_COMPETENCIA_ALIQUOTA"));
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        TAliquota a;
        a.categoria = static_cast<int>(r->Campo(QStringLiteral("NU_CATEGORIA")).AsInteger());
        a.ano = static_cast<int>(r->Campo(QStringLiteral("AA_COMPETENCIA_ALIQUOTA")).AsInteger());
        a.mes = static_cast<int>(r->Campo(QStringLiteral("MM_COMPETENCIA_ALIQUOTA")).AsInteger());
        // A fixed-point percentage of four decimals.
        a.percentual = std::round(r->Campo(QStringLiteral("PC_ALIQUOTA")).AsFloat() * 10000.0) / 10000.0;
        m_aliquotas.push_back(a);
    }
}

double TComplementoSaldo::Aliquota(int categoria, TDateTime competencia) const
{
    double percentual = 0.0;
    // Every entry of the category that has begun overwrites the result, so with the ordered list
    // the latest start wins: with starts 01/1967 and 03/1990, competence 05/1995 takes the 1990
    // rate.
    for (const TAliquota &a : m_aliquotas) {
        if (a.categoria != categoria)
            continue;
        const TDateTime inicio = Datas::Codificar(a.ano, a.mes, 1);
        // An entry whose year and month make no date is skipped.
        if (inicio != DataInvalida && inicio <= competencia)
            percentual = a.percentual;
    }
    // 0 when no entry of the category has begun, which makes the deposit 0, not -1.
    return percentual;
}

TCalculo &TComplementoSaldo::Calculo()
{
    // A calculation set from outside takes precedence; otherwise one is created on first use and
    // kept for later calls.
    if (m_calculoExterno)
        return *m_calculoExterno;
    if (!m_calculo)
        m_calculo = std::make_unique<TCalculo>();
    return *m_calculo;
}

double TComplementoSaldo::DepositoDe(int categoria, int ano, int mes, double remuneracao, TDateTime dataOpcao,
                                     TCalculo *calculo)
{
    try {
        const TDateTime competencia = Datas::Codificar(ano, mes, 1);
        if (competencia == DataInvalida)
            return -1.0;
        // With remuneration 1500.00 and rate 8, the base is 120.00; the interest is later taken on
        // this base.
        const double base = Tr(remuneracao * Aliquota(categoria, competencia) / 100.0);
        // The currency of the competence's time, step by step into the present one.
        const int anoMes = ano * 100 + mes;
        double deposito = base;
        // The steps add up: a competence of 01/1985 is divided by 1000, 1000, 1000 and 2750; one
        // of 12/1990 only by 1000 and 2750; any from 07/1994 on is not divided.
        if (anoMes >= 196701 && anoMes <= 198602)
            deposito = Tr(deposito / 1000.0);
        if (anoMes <= 198812)
            deposito = Tr(deposito / 1000.0);
        if (anoMes <= 199307)
            deposito = Tr(deposito / 1000.0);
        if (anoMes <= 199406)
            deposito = Tr(deposito / 2750.0);
        // Without an edict date nothing tells whether the interest is due: the deposit is not
        // known.
        if (Datas::Vazia(DataEdital) || DataEdital == DataInvalida)
            return -1.0;
        const QDate edital = Datas::ParaQDate(DataEdital);
        // The first day of the month after the edict month.
        const QDate limite = QDate(edital.year(), edital.month(), 1).addMonths(1);
        const QDate vencimento = QDate(ano, mes, 1).addMonths(1);
        // The competence falls due on the 10th of the next month; with an edict on 15/03/2005,
        // 02/2005 falls due on 10/03 and gets interest, while 03/2005 falls due on 10/04, after
        // 01/04, and gets none.
        if (QDate(vencimento.year(), vencimento.month(), 10) <= limite) {
            TCalculo &jam = calculo ? *calculo : Calculo();
            // A run's own calculation is used when given, so its index cache is shared across
            // rows.
            const double indice = jam.IndiceJam(categoria, competencia, dataOpcao, DataEdital);
            // A missing index must not leave a deposit without its interest.
            if (indice < 0.0)
                return -1.0;
            // The index applies to the deposit in the currency of its time.
            if (indice > 0.0)
                deposito += Tr(indice * base);
        }
        return deposito;
    } catch (const std::exception &) {
        // Any failure, including one inside the index lookup, reports the deposit as unknown.
        return -1.0;
    }
}

double TComplementoSaldo::CalcularDeposito()
{
    bool anoOk = false;
    bool mesOk = false;
    // Year and month must be plain integers; a competence left empty gives -1.
    const int ano = Ano.trimmed().toInt(&anoOk);
    const int mes = Mes.trimmed().toInt(&mesOk);
    if (!anoOk || !mesOk)
        return -1.0;
    try {
        // The null calculation makes DepositoDe fall back to Calculo().
        return DepositoDe(Categoria, ano, mes, Remuneracao, Vinculo().DataOpcao, nullptr);
    } catch (const std::exception &) {
        return -1.0;
    }
}

// ------------------------------------------------------------------------------ queries

bool TComplementoSaldo::Listar(const QString &condicao, const QString &ordem)
{
    Mensagem.clear();
    try {
        // The condition is placed right after the key condition, so it must begin with " AND"; the
        // order must not be empty, since ORDER BY is always added.
        DefinirDataSet(Banco().OpenQuery(Select + QLatin1Char(' ') + From + QStringLiteral(" WHERE ") +
                                         Chave().Condicao(QStringLiteral("VINC.")) + condicao +
                                         QStringLiteral(" ORDER BY ") + ordem));
        Primeiro();
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TComplementoSaldo::ListarPorVinculo()
{
    return Listar(QString(), QStringLiteral("CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"));
}

bool TComplementoSaldo::ListarPorComplemento()
{
    // Lists the competences of the complement whose number is in NumeroComplemento.
    return Listar(QStringLiteral(" AND CMPSAL.NU_COMPLEMENTO = ") +
                      U::SqlInteiro(U::TextoParaInteiro(NumeroComplemento)),
                  QStringLiteral("CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"));
}

bool TComplementoSaldo::ExisteComplemento()
{
    const TResultadoPtr r = Banco().OpenQuery(
        QStringLiteral("SELECT NU_COMPLEMENTO FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") + Chave().Condicao());
    // True when the bond has any complement at all, whatever its number.
    return !r->Vazio();
}

// ------------------------------------------------------------------------------ changes

QString TComplementoSaldo::CondicaoLinha() const
{
    // One row: the bond key plus complement number, year and month.
    return Chave().Condicao() + QStringLiteral(" AND NU_COMPLEMENTO = ") +
           U::SqlInteiro(U::TextoParaInteiro(NumeroComplemento)) + QStringLiteral(" AND AA_COMPETENCIA = ") +
           U::SqlInteiro(U::TextoParaInteiro(Ano)) + QStringLiteral(" AND MM_COMPETENCIA = ") +
           U::SqlInteiro(U::TextoParaInteiro(Mes));
}

bool TComplementoSaldo::Gravar()
{
    Mensagem.clear();
    // An unknown deposit refuses the insert with 0372 before the database is touched.
    const double deposito = CalcularDeposito();
    if (deposito < 0.0)
        return Falha("0372");
    try {
        // The tenth value goes through a second arg call, since the several-argument arg accepts
        // at most nine.
        Banco().ExecSql(
            QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                           "VR_REMUNERACAO, VR_DEPOSITO) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                .arg(U::SqlInteiro(TipoInscricao), U::SqlInteiroLongo(Inscricao), U::SqlInteiroLongo(PIS),
                     U::SqlInteiro(Categoria), U::SqlData(DataAdmissao),
                     U::SqlInteiro(U::TextoParaInteiro(NumeroComplemento)), U::SqlInteiro(U::TextoParaInteiro(Ano)),
                     U::SqlInteiro(U::TextoParaInteiro(Mes)), U::SqlValor(Remuneracao))
                .arg(U::SqlValor(deposito)));
    } catch (const EErro &) {
        return Falha("0144");
    }
    // The stored deposit is kept in the object only after the statement succeeded.
    Deposito = deposito;
    return true;
}

bool TComplementoSaldo::Alterar()
{
    Mensagem.clear();
    const double deposito = CalcularDeposito();
    if (deposito < 0.0)
        return Falha("0372");
    try {
        Banco().ExecSql(QStringLiteral("UPDATE SFGTBG07_COMPLEMENTO_SALDO SET VR_REMUNERACAO = %1, VR_DEPOSITO = %2 "
                                       "WHERE ")
                            .arg(U::SqlValor(Remuneracao), U::SqlValor(deposito)) +
                        CondicaoLinha());
    } catch (const EErro &) {
        return Falha("0144");
    }
    Deposito = deposito;
    return true;
}

int TComplementoSaldo::Excluir(bool todosDoVinculo, bool atualizarTotal)
{
    Mensagem.clear();
    int excluidos = 0;
    try {
        excluidos = Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") +
                                    (todosDoVinculo ? Chave().Condicao() : CondicaoLinha()));
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        // The message is set and the error still goes up, so the caller's transaction can undo the
        // change.
        throw;
    }
    // Run after the delete, so the total counts only the remaining rows; with none left, SUM gives
    // NULL and the total is cleared.
    if (atualizarTotal)
        AtualizarTotal();
    return excluidos;
}

int TComplementoSaldo::AtualizarTotal()
{
    try {
        return Banco().ExecSql(
            QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = (SELECT "
                           "SUM(VR_DEPOSITO) FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") +
            Chave().Condicao() + QStringLiteral(") WHERE ") + Chave().Condicao());
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        throw;
    }
}

void TComplementoSaldo::AtualizarTotais(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao)
{
    const QString juncao = TChaveVinculo::Juncao(QStringLiteral("CMPSAL."), QStringLiteral("RESC."));
    // Unlike AtualizarTotal, a sum of zero is stored as NULL, and rescission rows of bonds without
    // complements are not touched.
    QString sql = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO RESC SET RESC.VR_DEPOSITO_CMPLO_SALDO = (SELECT "
                                 "NULLIF(SUM(CMPSAL.VR_DEPOSITO), 0) FROM SFGTBG07_COMPLEMENTO_SALDO CMPSAL WHERE ") +
                  juncao +
                  QStringLiteral(") WHERE EXISTS (SELECT CMPSAL.NU_COMPLEMENTO FROM SFGTBG07_COMPLEMENTO_SALDO CMPSAL "
                                 "WHERE ") +
                  juncao + QLatin1Char(')');
    // A negative type or inscription selects every employer; a negative PIS every bond of the
    // selection.
    if (tipo >= 0 && inscricao >= 0)
        sql += QStringLiteral(" AND RESC.NU_TIPO_INSO_EMPRA = %1 AND RESC.NU_INSCRICAO = %2")
                   .arg(U::SqlInteiro(tipo), U::SqlInteiroLongo(inscricao));
    if (pis >= 0)
        sql += QStringLiteral(" AND RESC.NU_PIS = %1 AND RESC.NU_CATEGORIA = %2 AND RESC.DT_ADMISSAO_VINCULO = %3")
                   .arg(U::SqlInteiroLongo(pis), U::SqlInteiro(categoria), U::SqlData(admissao));
    // No catch here: a failed update goes to the caller.
    BancoDados()->ExecSql(sql);
}

int TComplementoSaldo::RecalcularTodos(int tipo, qint64 pis, qint64 inscricao)
{
    Mensagem.clear();
    // Only bonds whose movement state is 0 or 1 are recomputed; note that pis comes before
    // inscricao among this method's parameters.
    QString sql = QStringLiteral("SELECT CMPSAL.NU_TIPO_INSO_EMPRA, CMPSAL.NU_INSCRICAO, CMPSAL.NU_PIS, "
                                 "CMPSAL.NU_CATEGORIA, CMPSAL.DT_ADMISSAO_VINCULO, CMPSAL.NU_COMPLEMENTO, "
                                 "CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA, CMPSAL.VR_REMUNERACAO, "
                                 "CMPSAL.VR_DEPOSITO, VINC.DT_OPCAO FROM SFGTBG07_COMPLEMENTO_SALDO CMPSAL JOIN "
                                 "SFGTBG04_VINCULO_EMPREGATICIO VINC ON ") +
                  TChaveVinculo::Juncao(QStringLiteral("VINC."), QStringLiteral("CMPSAL.")) +
                  QStringLiteral(" WHERE ") + EstadoMovimento::Coluna(QStringLiteral("VINC.")) +
                  QStringLiteral(" IN (0, 1)");
    if (tipo >= 0 && inscricao >= 0)
        sql += QStringLiteral(" AND VINC.NU_TIPO_INSO_EMPRA = %1 AND VINC.NU_INSCRICAO = %2")
                   .arg(U::SqlInteiro(tipo), U::SqlInteiroLongo(inscricao));
    if (pis >= 0)
        sql += QStringLiteral(" AND VINC.NU_PIS = ") + U::SqlInteiroLongo(pis);

    // The reads and the batched update run in one transaction, confirmed only at the end.
    TTransacaoPropria transacao(Banco());
    const TResultadoPtr linhas = Banco().OpenQuery(sql);
    // One calculation for the whole run: it holds the index tables as they are now.
    std::unique_ptr<TCalculo> proprio;
    TCalculo *calculo = m_calculoExterno;
    // No calculation is created when there is nothing to recompute.
    if (!calculo && !linhas->Vazio()) {
        proprio = std::make_unique<TCalculo>();
        calculo = proprio.get();
    }

    int semDeposito = 0;
    QVector<QVector<QVariant>> alteracoes;
    for (linhas->Primeiro(); !linhas->Fim(); linhas->Proximo()) {
        const TChaveVinculo chave = TChaveVinculo::DaLinha(*linhas);
        const qint64 numero = linhas->Campo(QStringLiteral("NU_COMPLEMENTO")).AsInteger();
        const qint64 ano = linhas->Campo(QStringLiteral("AA_COMPETENCIA")).AsInteger();
        const qint64 mes = linhas->Campo(QStringLiteral("MM_COMPETENCIA")).AsInteger();
        // The option date comes from the joined bond row, so no bond is located per complement.
        const double deposito = DepositoDe(chave.Categoria, static_cast<int>(ano), static_cast<int>(mes),
                                           linhas->Campo(QStringLiteral("VR_REMUNERACAO")).AsFloat(),
                                           linhas->Campo(QStringLiteral("DT_OPCAO")).AsDateTime(), calculo);
        // A deposit that cannot be computed leaves the stored row as it is and is only counted.
        if (deposito < 0.0) {
            ++semDeposito;
            continue;
        }
        const TCampo guardado = linhas->Campo(QStringLiteral("VR_DEPOSITO"));
        // Rows whose stored deposit already matches to the cent are not rewritten; a null stored
        // deposit always is.
        if (!guardado.IsNull() && Centavos(guardado.AsFloat()) == Centavos(deposito))
            continue;
        // The amount goes as its two-decimal text, which the engine reads exactly.
        alteracoes.push_back({U::SqlValor(deposito), qlonglong(chave.TipoInscricao), qlonglong(chave.Inscricao),
                              qlonglong(chave.PIS), qlonglong(chave.Categoria), Datas::ParaQDate(chave.DataAdmissao),
                              qlonglong(numero), qlonglong(ano), qlonglong(mes)});
    }
    // The values of each row follow the order of the placeholders: deposit, then the key, number,
    // year and month.
    if (!alteracoes.isEmpty())
        Banco().ExecSqlLote(QStringLiteral("UPDATE SFGTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = CAST(? AS "
                                           "VARCHAR(24)) WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND "
                                           "NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ? AND "
                                           "NU_COMPLEMENTO = ? AND AA_COMPETENCIA = ? AND MM_COMPETENCIA = ?"),
                            alteracoes);
    transacao.Confirmar();
    // The return is the number of rows left without a deposit; 0372 is set when any was.
    if (semDeposito > 0)
        Mensagem = kSemIndice;
    return semDeposito;
}

// ------------------------------------------------------------------------------ checks

bool TComplementoSaldo::ValidarPermissao()
{
    Mensagem.clear();
    // Rescisao() is always consulted; Vinculo() only when the agreement date and category 5 did
    // not already refuse.
    if (Rescisao().DataDissidio > 0 || Categoria == 5 ||
        Vinculo().CodigoMovimentacao.trimmed().toUpper() == QLatin1String("I3"))
        return Falha("0277");
    return true;
}

bool TComplementoSaldo::ValidarCompetencia(bool permitirVazia)
{
    Mensagem.clear();
    const QString mesTexto = Mes.trimmed();
    const QString anoTexto = Ano.trimmed();
    // When either month or year is empty nothing is checked and the competence passes.
    if (mesTexto.isEmpty() || anoTexto.isEmpty())
        return true;
    const int mes = U::TextoParaInteiro(mesTexto);
    const int ano = U::TextoParaInteiro(anoTexto);
    // With permitirVazia, a competence of 00/0000 also passes.
    if (permitirVazia && mes == 0 && ano == 0)
        return true;
    if (mes < 1 || mes > 12)
        return Falha("0034");
    // The year must be digits only and at least four characters, so "85" is refused with 0034.
    if (!U::SomenteNumeros(anoTexto) || anoTexto.size() < 4)
        return Falha("0034");
    if (ano <= 1966)
        return Falha("0102");
    // A bond without an option (or movement) date has no bound on that side.
    const int competencia = ano * 100 + mes;
    // With an option on 20/05/2003 the bound is 200305, so 04/2003 (200304) is refused with 0395.
    const int opcao = AnoMes(Vinculo().DataOpcao);
    if (opcao > 0 && competencia < opcao)
        return Falha("0395");
    const int movimento = AnoMes(Vinculo().DataMovimentacao);
    if (movimento > 0 && competencia > movimento)
        return Falha("0411");
    return true;
}

bool TComplementoSaldo::ValidarRemuneracao()
{
    Mensagem.clear();
    const int mes = U::TextoParaInteiro(Mes);
    const int ano = U::TextoParaInteiro(Ano);
    // A positive remuneration needs a competence (0355), and a competence needs a remuneration
    // other than zero (0356).
    if (mes == 0 && ano == 0 && Remuneracao > 0)
        return Falha("0355");
    if (Remuneracao == 0 && (mes != 0 || ano != 0))
        return Falha("0356");
    return true;
}
