/*
 * Computes the four portions of a terminated bond (prior remuneration, termination remuneration,
 * notice, termination fine) as of the payment date of the open collection, and stores them.
 * Calcular clears the previous result, then CalcularVinculo works out the payment and edital
 * dates, the employer's FPAS and simples, the fine base, the due dates, the competences and the
 * contribution flags, and calls CalcularParcela once per portion in the fixed order 406, 407, 408,
 * 400. The index tables are read lazily and only once per edital date. Employer data and interest
 * credit dates can be preloaded to avoid a database read per bond. CalcularGravar runs the
 * calculation and writes it, at once or into a batch the caller executes.
 */
#include "unTCalculo.h"

#include "unChaveVinculo.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unNegocio.h"
#include "unRescisao.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <cmath>

using U = TUtilitarios;

namespace
{

// Amounts come out of differences of truncated doubles; a difference that is a few ulps below
// zero is zero, not a negative amount.
constexpr double kTolerancia = 1e-9;

// The Mensagem a failed read of the employer or of the rescission leaves behind; on a match the
// calculation throws EBancoDados rather than carrying on with zero amounts.
const QString kErroBanco = QStringLiteral("0144");

// Every money amount of a portion goes through this two-place truncation, so deposit, interest and
// contribution are each cut before they are subtracted from a total.
double tr(double x)
{
    return U::Truncar(x, 2);
}
// Nine places, used only for the product of the late index and its factor.
double tr9(double x)
{
    return U::Truncar(x, 9);
}

// The whole day number of a date, with the time dropped; the index caches are keyed by it, so a
// date with a time of day finds the same row as its bare date.
qint64 Dia(TDateTime data)
{
    return static_cast<qint64>(std::floor(data));
}

TDateTime Data(int ano, int mes, int dia)
{
    return Datas::Codificar(ano, mes, dia);
}

// A real calendar date (neither the empty nor the invalid date).
bool Real(TDateTime data)
{
    return !Datas::Vazia(data) && data != DataInvalida;
}

// The first of the date's month; competences and credit months are compared at this grain.
TDateTime PrimeiroDia(TDateTime data)
{
    return Data(Datas::Ano(data), Datas::Mes(data), 1);
}

// The index column of an option date: 0 to 3 for 1967 to 1970, 4 up to 22/09/1971, 5 after; the
// later years are split by the given date against 23/09/1971. -1 without an option before 1967.
int ColunaOpcao(TDateTime opcao, TDateTime dataCorte)
{
    // Without a real option date there is no column, and IndiceJam then answers -1.
    if (!Real(opcao))
        return -1;
    const int ano = Datas::Ano(opcao);
    if (ano < 1967)
        return -1;
    if (ano <= 1970)
        return ano - 1967;
    // From 1971 on, the column is chosen by the cut date and not by the option year: IndiceJam
    // passes the option date itself, IndiceAtraso passes the competence.
    return Datas::SoData(dataCorte) < Data(1971, 9, 23) ? 4 : 5;
}

// The whole months from a due date to the payment: none until the same day of the next month.
int MesesCompletos(TDateTime devida, TDateTime pagamento)
{
    // Zero on any missing date or when the payment is not after the due date; otherwise the month
    // count, less one when the payment's day of month comes before the due day, never negative.
    if (!Real(devida) || !Real(pagamento) || pagamento <= devida)
        return 0;
    const int meses = U::MesesEntre(pagamento, devida) - (Datas::Dia(pagamento) < Datas::Dia(devida) ? 1 : 0);
    return qMax(0, meses);
}

// An exact, case-sensitive match, so callers pass an already upper-cased code.
bool CodigoEntre(const QString &codigo, std::initializer_list<const char *> codigos)
{
    for (const char *c : codigos)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

} // namespace

TCalculo::TCalculo()
{
    RecarregarDiasUteis();
}

TCalculo::~TCalculo() = default;

TDateTime TCalculo::LerDataPagamento()
{
    // Only the first row is used; an empty table gives DataVazia, which makes CalcularVinculo
    // return false for every bond.
    const TResultadoPtr r =
        BancoDados()->OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    if (r->Vazio())
        return DataVazia;
    return r->Campo(QStringLiteral("DT_PAGAMENTO")).AsDateTime();
}

TDateTime TCalculo::DataEditalPagamento(TDateTime dataPagamento)
{
    if (!Real(dataPagamento))
        return DataVazia;
    const TDateTime primeiro = PrimeiroDia(dataPagamento);
    // A payment on day 9 of a month takes the first of the previous month as its edital, and a
    // payment on day 10 or later takes the first of its own month.
    return Datas::Dia(dataPagamento) >= 10 ? primeiro : Datas::IncMes(primeiro, -1);
}

void TCalculo::DefinirDataPagamento(TDateTime dataPagamento)
{
    // Once set, CalcularVinculo uses this date and does not read it from the database.
    m_dataPagamento = dataPagamento;
}

void TCalculo::DefinirCreditoJuros(const TChaveVinculo &chave, TDateTime dataCreditoJuros)
{
    // Replaces any date already held for the key, including one loaded by CarregarCreditosJuros.
    m_creditosJuros.insert(chave, dataCreditoJuros);
}

void TCalculo::CarregarCreditosJuros()
{
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
                       "DT_CREDITO_JUROS FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_SITUACAO_CONTA_EMPREGADO <> 3 "
                       "ORDER BY NU_EMPREGADO_NOLVA"));
    // Only the first row per bond, in NU_EMPREGADO_NOLVA order, is kept, and a date set earlier
    // through DefinirCreditoJuros is never overwritten.
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        const TChaveVinculo chave = TChaveVinculo::DaLinha(*r);
        if (!m_creditosJuros.contains(chave))
            m_creditosJuros.insert(chave, r->Campo(QStringLiteral("DT_CREDITO_JUROS")).AsDateTime());
    }
    // From now on CreditoJuros treats a bond missing from the map as having no credit date instead
    // of querying its accounts.
    m_creditosCompletos = true;
}

void TCalculo::LimparCreditosJuros()
{
    m_creditosJuros.clear();
    // Brings back the per-bond account query in CreditoJuros.
    m_creditosCompletos = false;
}

void TCalculo::DefinirEmpresa(int tipo, qint64 inscricao, const QString &fpas, int simples)
{
    // Lets CalcularVinculo skip reading the employer through the bond; a second call for the same
    // type and inscription replaces the first.
    m_empresas.insert({tipo, inscricao}, {fpas, simples});
}

void TCalculo::Limpar()
{
    // Called at the start of each Calcular, so a null bond or an early failure leaves zero
    // portions and no stale amounts from the previous bond.
    Erro = 0;
    Parcelas = {};
    BaseMultaSaldo = 0.0;
    JamSaldo = 0.0;
    BaseMulta = {};
}

double TCalculo::Total() const
{
    // The sum of the four portions' totals; portions not reached after a failure still hold the
    // zeros from Limpar.
    double total = 0.0;
    for (const TParcela &p : Parcelas)
        total += p.Total();
    return total;
}

// ------------------------------------------------------------------------------------ indices

void TCalculo::CarregarSimplificado(qint64 edital)
{
    // An edital is read at most once, even when its query returned no rows; the counter counts
    // actual table reads.
    if (!m_editaisSimplificado.insert(edital).second)
        return;
    ++m_leiturasIndices;
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, "
                       "IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971, "
                       "IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, "
                       "IN_SIMPLIFICADO_1_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, "
                       "IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_2_OPCAO_69, "
                       "IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_2_OPCAO_MAIOR_0971 "
                       "FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO = ") +
        U::SqlData(static_cast<TDateTime>(edital)));
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        // Column 0 is the competence, 1 to 6 the JAM indices by option column, 7 to 12 the first
        // factor set and 13 to 18 the second; for example Fator[1][2] comes from column 7 + 6 + 2
        // = 15, IN_SIMPLIFICADO_2_OPCAO_69.
        TLinhaSimplificado linha;
        for (int i = 0; i < 6; ++i)
            linha.Jam[i] = r->Campo(1 + i).AsFloat();
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 6; ++i)
                linha.Fator[s][i] = r->Campo(7 + s * 6 + i).AsFloat();
        // A later duplicate row does not replace the first, as a first-row read would take it.
        m_simplificado.emplace(TChaveDatas{edital, Dia(r->Campo(0).AsDateTime())}, linha);
    }
}

void TCalculo::CarregarProRata(qint64 edital)
{
    if (!m_editaisProRata.insert(edital).second)
        return;
    ++m_leiturasIndices;
    // Columns 1 to 3 fill AtrasoMes, Atraso1Mes and Atraso2Meses in that order, keyed by edital
    // and payment day.
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES "
                       "FROM SFGTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA = ") +
        U::SqlData(static_cast<TDateTime>(edital)));
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        m_proRata.emplace(TChaveDatas{edital, Dia(r->Campo(0).AsDateTime())},
                          TLinhaProRata{r->Campo(1).AsFloat(), r->Campo(2).AsFloat(), r->Campo(3).AsFloat()});
}

void TCalculo::CarregarGuia(qint64 edital)
{
    if (!m_editaisGuia.insert(edital).second)
        return;
    ++m_leiturasIndices;
    // Keyed by edital, due date and payment date, so a guide index exists only for that exact pair
    // of days.
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA "
                       "FROM SFGTBT16_INDICE_GUIA_RESCISORIA WHERE DT_EDITAL_GUIA = ") +
        U::SqlData(static_cast<TDateTime>(edital)));
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        m_guia.emplace(TChaveGuia{edital, Dia(r->Campo(0).AsDateTime()), Dia(r->Campo(1).AsDateTime())},
                       TLinhaGuia{r->Campo(2).AsFloat(), r->Campo(3).AsFloat()});
}

const TCalculo::TLinhaSimplificado *TCalculo::Simplificado(TDateTime edital, TDateTime competencia)
{
    // Null for any non-real date or when the loaded edital has no row for the competence; the
    // edital is loaded before the lookup.
    if (!Real(edital) || !Real(competencia))
        return nullptr;
    CarregarSimplificado(Dia(edital));
    const auto it = m_simplificado.find({Dia(edital), Dia(competencia)});
    return it == m_simplificado.end() ? nullptr : &it->second;
}

const TCalculo::TLinhaProRata *TCalculo::ProRata(TDateTime edital, TDateTime pagamento)
{
    if (!Real(edital) || !Real(pagamento))
        return nullptr;
    CarregarProRata(Dia(edital));
    const auto it = m_proRata.find({Dia(edital), Dia(pagamento)});
    return it == m_proRata.end() ? nullptr : &it->second;
}

const TCalculo::TLinhaGuia *TCalculo::Guia(TDateTime edital, TDateTime vencimento, TDateTime pagamento)
{
    if (!Real(edital) || !Real(vencimento) || !Real(pagamento))
        return nullptr;
    CarregarGuia(Dia(edital));
    const auto it = m_guia.find({Dia(edital), Dia(vencimento), Dia(pagamento)});
    return it == m_guia.end() ? nullptr : &it->second;
}

void TCalculo::RegistrarIndiceAusente(TDateTime competencia, TDateTime edital)
{
    // Nothing is recorded unless RegistrarIndicesAusentes is set.
    if (!RegistrarIndicesAusentes)
        return;
    const QString conteudo = QStringLiteral("Competência %1, edital %2")
                                 .arg(Datas::Formatar(competencia, QStringLiteral("MM/yyyy")),
                                      Datas::Formatar(edital, QStringLiteral("MM/yyyy")));
    // A registered callback takes the place of the stored inconsistency and gets the bond being
    // calculated, which is null outside Calcular.
    if (AoFaltarIndice) {
        AoFaltarIndice(m_vinculoAtual, conteudo);
        return;
    }
    // Otherwise message 372 is stored against the rescission file, carrying the bond's key only
    // when a bond is being calculated.
    TInconsistencia inconsistencia;
    inconsistencia.NumeroMensagem = 372;
    inconsistencia.TipoArquivo = TInconsistencia::ArquivoRescisorio;
    inconsistencia.Conteudo = conteudo;
    if (m_vinculoAtual) {
        const TVinculo &v = *m_vinculoAtual;
        inconsistencia.TipoInscricaoEmpresa = QString::number(v.TipoInscricao);
        inconsistencia.InscricaoEmpresa = QString::number(v.Inscricao);
        inconsistencia.PIS = QString::number(v.PIS);
        inconsistencia.Categoria = QString::number(v.Categoria);
        inconsistencia.DataAdmissao = Datas::Formatar(v.DataAdmissao, QStringLiteral("ddMMyyyy"));
    }
    inconsistencia.GravarInconsistencia();
}

double TCalculo::IndiceJam(int categoria, TDateTime competencia, TDateTime dataOpcao, TDateTime dataEdital)
{
    // A missing row is recorded as an absent index and gives -1, which callers turn into error
    // 372.
    const TLinhaSimplificado *linha = Simplificado(dataEdital, competencia);
    if (!linha) {
        RegistrarIndiceAusente(competencia, dataEdital);
        return -1.0;
    }
    // Category 2 always takes the last column, whatever its option date.
    if (categoria == 2)
        return linha->Jam[5];
    const int coluna = ColunaOpcao(dataOpcao, dataOpcao);
    // A missing option column also gives -1, but without recording an absent index.
    return coluna < 0 ? -1.0 : linha->Jam[coluna];
}

double TCalculo::IndiceAtraso(TDateTime competenciaIndice, TDateTime dataPagamento, TDateTime competencia,
                              TDateTime dataOpcao, TDateTime dataEdital)
{
    // Zero when there is no pro-rata row or no real competence; CalcularParcela treats a zero
    // index as error 372.
    const TLinhaProRata *proRata = ProRata(dataEdital, dataPagamento);
    if (!proRata || !Real(competencia))
        return 0.0;
    // The months from the competence to the edital pick the pro-rata column; a competence after
    // the edital gives a negative count, leaving a at zero and the result zero.
    const int meses = U::MesesEntre(dataEdital, competencia);
    double a = 0.0;
    if (meses >= 2)
        a = proRata->Atraso2Meses;
    else if (meses == 1)
        a = proRata->Atraso1Mes;
    else if (meses == 0)
        a = proRata->AtrasoMes;

    double fator = 1.0;
    const int coluna = ColunaOpcao(dataOpcao, competencia);
    // Only a delay of two months or more with a known option column is scaled by a factor, so
    // otherwise the factor stays 1.
    if (meses >= 2 && coluna >= 0) {
        // Payment on days 1 to 7 uses the second set for competences before September 1989 and the
        // first after; days 8 and 9 the second set; day 10 on the first set.
        const int diaPagamento = Datas::Dia(dataPagamento);
        int conjunto = 1;
        if (diaPagamento <= 7)
            conjunto = Datas::SoData(competencia) < Data(1989, 9, 1) ? 2 : 1;
        else if (diaPagamento <= 9)
            conjunto = 2;
        const TLinhaSimplificado *linha = Simplificado(dataEdital, competenciaIndice);
        // Without the factor's row the late index is unknown, not the bare pro-rata one.
        fator = linha ? linha->Fator[conjunto - 1][coluna] : 0.0;
    }
    return tr9(fator * a);
}

// ------------------------------------------------------------------------------------ one portion

TParcela TCalculo::CalcularParcela(int parcela, QChar contribuicaoDevida, QChar noPrazo, double base,
                                   const QString &movimentacao, TDateTime competencia, int categoria,
                                   TDateTime vencimentoCompetencia, TDateTime dataDevida, TDateTime dataPagamento,
                                   TDateTime dataOpcao, TDateTime dataEdital)
{
    // The identifying fields are filled first, so even a portion that fails or is skipped carries
    // its dates and base.
    TParcela p;
    p.DataDevida = dataDevida;
    p.Base = base;
    p.Competencia = competencia;
    p.ContribuicaoDevida = contribuicaoDevida;
    p.NoPrazo = noPrazo;
    p.VencimentoCompetencia = vencimentoCompetencia;
    p.JamSaldo = JamSaldo;
    p.Ok = true;
    // Reset per portion, so after CalcularVinculo Erro holds the code of the last portion tried.
    Erro = 0;

    const QString codigo = movimentacao.trimmed().toUpper();
    const bool multa = parcela == ParcelaMulta;
    // No fine for category 5 or code I3: the portion is returned as correct with no amounts.
    if (multa && (categoria == 5 || codigo == QLatin1String("I3")))
        return p;

    // A due date within days 1 to 10 of the competence's own month takes the indices of the month
    // before.
    const bool noInicioDoMes = Real(dataDevida) && Real(competencia) && parcela != ParcelaAnterior &&
                               Datas::Ano(dataDevida) == Datas::Ano(competencia) &&
                               Datas::Mes(dataDevida) == Datas::Mes(competencia) && Datas::Dia(dataDevida) <= 10;
    // For example a due date on day 5 of the competence's own month takes the indices of the month
    // before; the prior remuneration portion never shifts.
    const TDateTime competenciaIndice = noInicioDoMes ? Datas::IncMes(competencia, -1) : competencia;
    const bool atrasada = noPrazo == QLatin1Char('N');

    double indice = 0.0;
    // The fine uses the guide's fine index; other portions due on or after the competence's
    // regular due date use the late index, and earlier ones the guide's index.
    if (atrasada) {
        if (multa) {
            const TLinhaGuia *guia = Guia(dataEdital, dataDevida, dataPagamento);
            indice = guia ? guia->IndiceMulta : 0.0;
        } else if (Real(dataDevida) && dataDevida >= vencimentoCompetencia) {
            indice = IndiceAtraso(competenciaIndice, dataPagamento, competencia, dataOpcao, dataEdital);
        } else {
            const TLinhaGuia *guia = Guia(dataEdital, dataDevida, dataPagamento);
            // A missing guide row fails the portion without setting Erro.
            if (!guia) {
                p.Ok = false;
                return p;
            }
            indice = guia->Indice;
        }
        // The negated test also rejects a NaN index, not only zero or negative ones.
        if (!(indice > 0.0)) {
            Erro = 372;
            p.Ok = false;
            return p;
        }
        p.IndiceAtraso = indice;
        p.DataEdital = dataEdital;
        p.MesesAtraso = MesesCompletos(dataDevida, dataPagamento);
    }

    double jam = 0.0;
    // JAM applies only when the edital is at least two months after the index month; otherwise jam
    // stays zero without error, and only a failed IndiceJam gives 372.
    if (atrasada && Real(competencia)) {
        const TDateTime limite = noInicioDoMes ? Datas::IncMes(competencia, -1) : competencia;
        if (Real(dataEdital) && Datas::IncMes(dataEdital, -2) >= limite)
            jam = IndiceJam(categoria, competenciaIndice, dataOpcao, dataEdital);
        if (jam < 0.0) {
            Erro = 372;
            p.Ok = false;
            return p;
        }
        p.IndiceJam = jam;
    }

    // The fine base adds the ParcelaBase of the three earlier portions as already stored in
    // Parcelas, so those must be computed and stored before the fine.
    double b = base;
    if (multa) {
        b = base + Parcelas[0].ParcelaBase + Parcelas[1].ParcelaBase + Parcelas[2].ParcelaBase;
        p.Base = b;
        p.ParcelaBase = b;
    }
    // The reduced rates hold for category 7, and for category 4 only with an edital up to the
    // start of 2003.
    const bool reduzida = categoria == 7 || (categoria == 4 && Real(dataEdital) && dataEdital <= Data(2003, 1, 1));
    const bool contribuicao = contribuicaoDevida == QLatin1Char('S');

    // In time with contribution: for base 1000 at 8% and 8.5% the total is 85.00, the deposit
    // 80.00 and the contribution the difference, 5.00.
    const auto f1 = [&](double a, double bb) {
        p.AliquotaDeposito = a;
        p.AliquotaContribuicao = bb - a;
        const double t = tr(b * bb);
        p.Deposito = tr(b * a);
        p.Contribuicao = t - p.Deposito;
    };
    // Late with contribution: the total is the base times the index, scaled by d when it is
    // nonzero; deposit, contribution and JAM come out of it, and the rest is split into the fine
    // on the contribution, (JAM + rest) / k truncated, and the fine.
    const auto f2 = [&](double k, QChar s, double bb, double c, double d) {
        const double t = d != 0.0 ? tr(d * (b * indice)) : tr(b * indice);
        p.AliquotaDeposito = c;
        p.AliquotaContribuicao = s == QLatin1Char('S') ? bb - c : bb;
        p.Deposito = tr(c * b);
        p.Contribuicao = s == QLatin1Char('S') ? tr(bb * b) - p.Deposito : tr(bb * b);
        p.Jam = tr(p.Deposito * jam);
        const double q = t - (p.Deposito + p.Jam + p.Contribuicao);
        p.MultaContribuicao = tr((p.Jam + q) / k);
        p.Multa = q - p.MultaContribuicao;
    };
    // In time without contribution: only the deposit.
    const auto f3 = [&](double a) {
        p.AliquotaDeposito = a;
        p.Deposito = tr(b * a);
    };
    // Late without contribution: the fine is whatever of the indexed total, scaled by bb when
    // nonzero, is left after deposit and JAM.
    const auto f4 = [&](double a, double bb) {
        const double t = bb != 0.0 ? tr(bb * (b * indice)) : tr(b * indice);
        p.AliquotaDeposito = a;
        p.Deposito = tr(a * b);
        p.Jam = tr(p.Deposito * jam);
        p.Multa = t - (p.Deposito + p.Jam);
    };

    // Portions other than the fine use 2% and 2.5% when reduced, else 8% and 8.5%; the fine uses
    // 40% and 50% with contribution, 20% for I2 and 40% for I4, L and I1; any other code leaves
    // all amounts zero.
    if (!multa) {
        if (contribuicao && !atrasada)
            reduzida ? f1(0.02, 0.025) : f1(0.08, 0.085);
        else if (contribuicao)
            reduzida ? f2(5, QLatin1Char('S'), 0.025, 0.02, 0.3125) : f2(17, QLatin1Char('S'), 0.085, 0.08, 1.0625);
        else if (!atrasada)
            reduzida ? f3(0.02) : f3(0.08);
        else
            reduzida ? f4(0.02, 0.25) : f4(0.08, 0);
        // Deposit plus JAM is what the fine portion later adds to its base.
        p.ParcelaBase = p.Deposito + p.Jam;
    } else if (contribuicao) {
        atrasada ? f2(5, QLatin1Char('N'), 0.1, 0.4, 0) : f1(0.4, 0.5);
    } else if (codigo == QLatin1String("I2")) {
        atrasada ? f4(0.2, 0.4) : f3(0.2);
    } else if (CodigoEntre(codigo, {"I4", "L", "I1"})) {
        atrasada ? f4(0.4, 0.8) : f3(0.4);
    }

    // Any amount below the tolerance fails the portion with 475; checking stops at the first one
    // found.
    for (double valor : {p.Deposito, p.Jam, p.Contribuicao, p.MultaContribuicao, p.Multa, p.Base, p.ParcelaBase}) {
        if (valor < -kTolerancia) {
            Erro = 475;
            p.Ok = false;
            break;
        }
    }
    return p;
}

// ------------------------------------------------------------------------------------ one bond

TDateTime TCalculo::CreditoJuros(TVinculo &vinculo)
{
    // The map, filled by DefinirCreditoJuros or CarregarCreditosJuros, is consulted first.
    const auto it = m_creditosJuros.constFind(vinculo.Chave());
    if (it != m_creditosJuros.constEnd())
        return it.value();
    if (m_creditosCompletos)
        return DataVazia;
    // Otherwise the bond's accounts are listed: a failed read throws, none gives DataVazia, and
    // the first account's date is used.
    TContaSaldoTrabalhador contas;
    contas.DefinirChave(vinculo.Chave());
    if (!contas.ListarPorVinculo())
        throw EBancoDados(QStringLiteral("Não foi possível ler as contas do vínculo."));
    if (contas.Quantidade() == 0)
        return DataVazia;
    contas.Primeiro();
    return contas.DataCreditoJuros;
}

bool TCalculo::Calcular(TVinculo *vinculo)
{
    // Cleared before the null check, so a null bond leaves no stale result.
    Limpar();
    if (!vinculo)
        return false;
    // The current bond is held only during the calculation so that RegistrarIndiceAusente can
    // attach it.
    m_vinculoAtual = vinculo;
    const bool ok = CalcularVinculo(*vinculo);
    m_vinculoAtual = nullptr;
    return ok;
}

bool TCalculo::CalcularVinculo(TVinculo &vinculo)
{
    // Read from the database only the first time; the value read, even an empty one, is kept for
    // every later bond.
    if (!m_dataPagamento)
        m_dataPagamento = LerDataPagamento();
    const TDateTime pagamento = Datas::SoData(*m_dataPagamento);
    const TDateTime movimento = Datas::SoData(vinculo.DataMovimentacao);
    // No open collection, or a bond whose contract has not ended: nothing to compute.
    if (!Real(pagamento) || !Real(movimento))
        return false;

    const TDateTime edital = DataEditalPagamento(pagamento);
    const QString codigo = vinculo.CodigoMovimentacao.trimmed();
    const int categoria = vinculo.Categoria;
    const TDateTime opcao = vinculo.DataOpcao;
    QString textoFpas;
    int simples = 0;
    // A preloaded employer wins; otherwise the bond's employer is read, and its failed read
    // throws.
    const auto empresaConhecida = m_empresas.constFind({vinculo.TipoInscricao, vinculo.Inscricao});
    if (empresaConhecida != m_empresas.constEnd()) {
        textoFpas = empresaConhecida->first;
        simples = empresaConhecida->second;
    } else {
        TEmpresa &empresa = vinculo.Empresa();
        if (empresa.Mensagem == kErroBanco)
            throw EBancoDados(QStringLiteral("Não foi possível ler a empresa do vínculo."));
        textoFpas = empresa.FPAS;
        simples = empresa.Simples;
    }
    bool numerico = false;
    const int fpas = textoFpas.trimmed().toInt(&numerico);
    // A non-numeric FPAS counts as 0, matching neither 868 nor 604.
    const int fpasNumero = numerico ? fpas : 0;
    TRescisao &rescisao = vinculo.Rescisao();
    // A read that failed would leave every amount at zero: the calculation does not go on.
    if (rescisao.Mensagem == kErroBanco)
        throw EBancoDados(QStringLiteral("Não foi possível ler os dados da rescisão do vínculo."));
    // A collective agreement date counts only when real and positive, with its time dropped.
    const TDateTime dissidio =
        Real(rescisao.DataDissidio) && rescisao.DataDissidio > 0 ? Datas::SoData(rescisao.DataDissidio) : DataVazia;

    // Fine base from the balance.
    double baseMulta = 0.0;
    if (Real(dissidio)) {
        // With a collective agreement its amount is the whole base: nothing else is added.
        baseMulta = rescisao.ValorDissidio;
        BaseMulta.Dissidio = true;
        BaseMulta.Saldo = baseMulta;
    } else {
        baseMulta = rescisao.SaldoRescisorio;
        // JAM on the balance applies only to a positive balance of origin C whose interest credit
        // month is before the edital month; it uses the index of the month before the credit.
        if (baseMulta > 0.0 && rescisao.OrigemSaldo.trimmed() == QLatin1String("C")) {
            const TDateTime credito = CreditoJuros(vinculo);
            // No credit date at all fails the bond with 372 before any portion is computed.
            if (!Real(credito)) {
                Erro = 372;
                return false;
            }
            if (PrimeiroDia(credito) < PrimeiroDia(edital)) {
                const TDateTime c = Datas::IncMes(PrimeiroDia(credito), -1);
                const double indice = IndiceJam(categoria, c, opcao, edital);
                if (indice < 0.0) {
                    Erro = 372;
                    return false;
                }
                JamSaldo = tr(baseMulta * indice);
                baseMulta += JamSaldo;
            }
        }
        // Then the deposits of the balance complements.
        baseMulta += rescisao.DepositoComplementoSaldo;
        // The breakdown keeps the bare balance; the JAM and complements are held apart, while
        // baseMulta holds their sum.
        BaseMulta.Saldo = rescisao.SaldoRescisorio;
        BaseMulta.JamSaldo = JamSaldo;
        BaseMulta.Complementos = rescisao.DepositoComplementoSaldo;
    }
    BaseMultaSaldo = baseMulta;

    // Due dates: 406, 407, 408, 400.
    std::array<TDateTime, 4> devida{DataVazia, DataVazia, DataVazia, DataVazia};
    const TDateTime dia7DoMovimento = Data(Datas::Ano(movimento), Datas::Mes(movimento), 7);
    // An agreement after the movement makes all four portions due at the agreement's deposit due
    // date.
    if (Real(dissidio) && dissidio > movimento) {
        devida.fill(VencimentoDeposito(dissidio));
    } else if (vinculo.AvisoPrevio == 0 || vinculo.AvisoPrevio == 1) {
        // With notice type 0 or 1, portions 407, 408 and 400 fall on the adjusted day after the
        // movement.
        const TDateTime seguinte = AjustarDiaUtil(true, movimento + 1);
        // Portion 406 falls on day 7 of the movement month for a movement on day 7 or later;
        // before that, on the day after the movement, adjusted the other way when the forward
        // adjustment passes day 7.
        if (Datas::Dia(movimento) >= 7)
            devida[0] = AjustarDiaUtil(false, dia7DoMovimento);
        else
            devida[0] = Datas::Dia(seguinte) > 7 ? AjustarDiaUtil(false, movimento + 1) : seguinte;
        devida[1] = devida[2] = devida[3] = seguinte;
    } else if (vinculo.AvisoPrevio == 2 || vinculo.AvisoPrevio == 3) {
        // With notice type 2 or 3, 406 falls on day 7, 400 ten days after the movement, and 407
        // and 408 on that date, or on day 7 of its month when it lands past day 7 of a later
        // month.
        devida[0] = AjustarDiaUtil(false, dia7DoMovimento);
        const TDateTime d2 = AjustarDiaUtil(false, movimento + 10);
        devida[3] = d2;
        devida[1] = devida[2] = Datas::Dia(d2) > 7 && Datas::Mes(d2) != Datas::Mes(movimento)
                                    ? AjustarDiaUtil(false, Data(Datas::Ano(d2), Datas::Mes(d2), 7))
                                    : d2;
    }

    // Competences and their regular due dates.
    const TDateTime referencia = Real(dissidio) ? dissidio : movimento;
    // Portion 406 takes the month before the reference, the other three the reference month, which
    // is the agreement date when there is one.
    const TDateTime competenciaMes = PrimeiroDia(referencia);
    const std::array<TDateTime, 4> competencia{Datas::IncMes(competenciaMes, -1), competenciaMes, competenciaMes,
                                               competenciaMes};

    // Whether the social contribution applies.
    QChar geral = QLatin1Char('S');
    // No contribution for FPAS 868, category 6 or simples 5 or 6.
    if (fpasNumero == 868 || categoria == 6 || simples == 5 || simples == 6)
        geral = QLatin1Char('N');
    std::array<QChar, 4> devidaContribuicao;
    devidaContribuicao.fill(geral);
    // With FPAS 604 the exclusion depends on the inscription type and simples value; for any other
    // FPAS only simples 2 excludes.
    const bool simplesExclui = fpasNumero == 604 ? (vinculo.TipoInscricao == 2 && (simples == 1 || simples == 2)) ||
                                                       (vinculo.TipoInscricao == 1 && simples != 1 && simples != 3)
                                                 : simples == 2;
    // The three remuneration portions owe contribution only for competences from 2002 through 2006
    // and when simples does not exclude them.
    for (int i = 0; i < 3; ++i) {
        if (competencia[i] < Data(2002, 1, 1) || competencia[i] >= Data(2007, 1, 1) || simplesExclui)
            devidaContribuicao[i] = QLatin1Char('N');
    }
    // The contribution on the fine ended with the dismissals of 2020.
    if (codigo.toUpper() != QLatin1String("I1") || movimento < Data(2002, 1, 1) || movimento >= Data(2020, 1, 1))
        devidaContribuicao[3] = QLatin1Char('N');

    const std::array<int, 4> identificador{ParcelaAnterior, ParcelaRescisao, ParcelaAviso, ParcelaMulta};
    const std::array<double, 4> base{rescisao.RemuneracaoAnterior, rescisao.RemuneracaoRescisao, rescisao.AvisoPrevio,
                                     baseMulta};
    for (int i = 0; i < 4; ++i) {
        // A portion is in time when paid on or before its due date; an empty due date makes it
        // late.
        const QChar noPrazo = Real(devida[i]) && pagamento <= devida[i] ? QLatin1Char('S') : QLatin1Char('N');
        TParcela p =
            CalcularParcela(identificador[i], devidaContribuicao[i], noPrazo, base[i], codigo, competencia[i],
                            categoria, VencimentoDeposito(competencia[i]), devida[i], pagamento, opcao, edital);
        // The fine is judged by its combined base, so a zero fine amount with positive earlier
        // portions still keeps its due date.
        const double baseUsada = i < 3 ? base[i] : p.ParcelaBase;
        if (!(baseUsada > 0.0))
            p.DataDevida = DataVazia;
        Parcelas[i] = p;
        // The first failed portion stops the bond; the ones after it keep the zeros from Limpar.
        if (!p.Ok)
            return false;
    }
    return true;
}

namespace
{
// The stored columns of the four portions: the due date, then deposit, interest, fine,
// contribution and fine on the contribution.
const std::array<std::array<const char *, 6>, 4> kColunasGravadas{{
    {"DT_DEVIDA_ANTERIOR_RESCISAO", "VR_DEPOSITO_ANTERIOR_RESCISAO", "VR_JAM_ANTERIOR_RESCISAO",
     "VR_MULTA_ANTERIOR_RESCISAO", "VR_CNTRO_ANTERIOR_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RSCSO"},
    {"DT_DEVIDA_RESCISAO", "VR_DEPOSITO_RESCISAO", "VR_JAM_RESCISAO", "VR_MULTA_RESCISAO", "VR_CNTRO_RESCISAO",
     "VR_MULTA_CNTRO_RESCISAO"},
    {"DT_DEVIDA_AVISO_PREVIO", "VR_DEPOSITO_AVISO_PREVIO", "VR_JAM_AVISO_PREVIO", "VR_MULTA_AVISO_PREVIO",
     "VR_CNTRO_AVISO_PREVIO", "VR_MULTA_CNTRO_AVISO_PREVIO"},
    {"DT_DEVIDA_MULTA_RESCISORIA", "VR_DEPOSITO_MULTA_RESCISORIA", "VR_JAM_MULTA_RESCISORIA",
     "VR_MULTA_MULTA_RESCISORIA", "VR_CNTRO_MULTA_RESCISORIA", "VR_MULTA_CNTRO_MULTA_RESCISORIA"},
}};

// An amount bound as whole cents, which the engine scales back exactly.
QVariant Montante(double valor)
{
    // The amount is rounded to the nearest whole cent, so 80.5 is bound as 8050 and the statement
    // multiplies it back by 0.01.
    return QVariant::fromValue<qint64>(std::llround(valor * 100.0));
}
} // namespace

const QString &TCalculo::SqlGravacao()
{
    // Built once; its placeholders are the balance JAM, then per portion the due date and five
    // amounts, then the five key columns, 30 in all, in the order CalcularGravar binds them.
    static const QString sql = [] {
        const QString montante = QStringLiteral(" = CAST(? AS BIGINT) * 0.01");
        QStringList atribuicoes{QStringLiteral("VR_JAM_SALDO_RESCISORIO") + montante};
        for (const auto &parcela : kColunasGravadas) {
            atribuicoes << QLatin1String(parcela[0]) + QStringLiteral(" = ?");
            for (int j = 1; j < 6; ++j)
                atribuicoes << QLatin1String(parcela[j]) + montante;
        }
        return QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET ") + atribuicoes.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND "
                              "NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ?");
    }();
    return sql;
}

double TCalculo::CalcularGravar(TVinculo *vinculo, QVector<QVector<QVariant>> *lote)
{
    // A failed calculation returns -1 and stores nothing.
    if (!Calcular(vinculo))
        return -1.0;
    TRescisao &rescisao = vinculo->Rescisao();
    // An empty date is bound as a null value.
    const auto data = [](TDateTime d) { return Datas::Vazia(d) ? QVariant() : QVariant(Datas::ParaQDate(d)); };
    // With a positive agreement amount the balance JAM is stored as zero, both here and in the
    // record below.
    QVector<QVariant> valores{Montante(rescisao.ValorDissidio > 0.0 ? 0.0 : JamSaldo)};
    for (const TParcela &p : Parcelas)
        valores << data(p.DataDevida) << Montante(p.Deposito) << Montante(p.Jam) << Montante(p.Multa)
                << Montante(p.Contribuicao) << Montante(p.MultaContribuicao);
    const TChaveVinculo chave = vinculo->Chave();
    valores << chave.TipoInscricao << chave.Inscricao << chave.PIS << chave.Categoria << data(chave.DataAdmissao);
    // With a batch the row is only appended for the caller to execute, although the in-memory
    // record is updated right away; otherwise it is executed at once as a one-row batch.
    if (lote)
        lote->push_back(std::move(valores));
    else
        BancoDados()->ExecSqlLote(SqlGravacao(), {valores});
    // The record takes what was just stored, without reading the row again.
    rescisao.JamSaldoRescisorio = rescisao.ValorDissidio > 0.0 ? 0.0 : JamSaldo;
    const std::array<TDateTime *, 4> datas{&rescisao.DataDevidaAnteriorRescisao, &rescisao.DataDevidaRescisao,
                                           &rescisao.DataDevidaAvisoPrevio, &rescisao.DataDevidaMultaRescisoria};
    const std::array<TParcelaRescisao *, 4> parcelas{&rescisao.ParcelaAnteriorRescisao, &rescisao.ParcelaRescisao,
                                                     &rescisao.ParcelaAvisoPrevio, &rescisao.ParcelaMultaRescisoria};
    for (int i = 0; i < 4; ++i) {
        const TParcela &p = Parcelas[i];
        *datas[i] = Datas::Vazia(p.DataDevida) ? DataVazia : Datas::SoData(p.DataDevida);
        *parcelas[i] = {p.Deposito, p.Jam, p.Multa, p.Contribuicao, p.MultaContribuicao};
    }
    // The bond's total, the same sum Total gives after any Calcular.
    return Total();
}
