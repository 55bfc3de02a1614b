#pragma once

#include "unChaveVinculo.h"
#include "unNegocio.h"

#include <QString>
#include <memory>

class TAliquotas;
class TVinculo;

// What the rescission checks need of the bond the data belong to. Loaded from
// SFGTBG04_VINCULO_EMPREGATICIO by key on first use, or filled by a caller that already holds it
// (the payroll import).
struct TVinculoRescisao {
    QString CodigoMovimentacao;
    TDateTime DataMovimentacao = DataVazia;
    int AvisoPrevio = 0; // 1 worked, 2 indemnified, 3 absent
};

// The amounts of one parcel of the collection, computed by the calculation.
struct TParcelaRescisao {
    double Deposito = 0.0;
    double Jam = 0.0;
    double Multa = 0.0;
    double Contribuicao = 0.0;
    double MultaContribuicao = 0.0;
};

// The rescission data of one bond (SFGTBG06_INFORMACAO_RESCISAO): what the employer declares for
// the rescission, the balance the fine is computed on, and the amounts the calculation stores.
// The bond key fields (TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao) come from
// TChaveVinculo.
class TRescisao : public TNegocio, public TChaveVinculo
{
public:
    TRescisao();
    ~TRescisao() override;

    double ValorDissidio = 0.0;
    double DepositoComplementoSaldo = 0.0;
    double RemuneracaoRescisao = 0.0;
    QString TipoPensao; // "N" none, "P" percentage, "V" value
    double ValorPensao = 0.0;
    double AvisoPrevio = 0.0;
    double RemuneracaoAnterior = 0.0;
    double SaldoRescisorio = 0.0;
    double JamSaldoRescisorio = 0.0;
    TDateTime DataDevidaAnteriorRescisao = DataVazia;
    TDateTime DataDevidaAvisoPrevio = DataVazia;
    TDateTime DataDevidaMultaRescisoria = DataVazia;
    TDateTime DataDevidaRescisao = DataVazia;
    TDateTime DataDissidio = DataVazia;
    QString OrigemSaldo = QStringLiteral("N"); // "C" bank balances, "E" employer, "N" none
    TParcelaRescisao ParcelaAnteriorRescisao;
    TParcelaRescisao ParcelaRescisao;
    TParcelaRescisao ParcelaAvisoPrevio;
    TParcelaRescisao ParcelaMultaRescisoria;

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    // Loads the row of the bond; the fields read empty when there is none. "0144" on failure.
    bool LocalizarRescisao(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao);
    TChaveVinculo Chave() const;
    // The bond of these data, created on first use and loaded by this row's key while Carregar is
    // set; freed when another row is loaded.
    TVinculo &Vinculo();
    // The bond data the checks use; loaded by this row's key on first use when Carregar is set.
    TVinculoRescisao &DadosVinculo();
    // The bond data from a caller that holds the bond: DadosVinculo then reads nothing.
    void DefinirDadosVinculo(const TVinculoRescisao &dados);
    // The rate in force for the category at a competence and its minimum (pay minimum when
    // remuneracao, balance minimum otherwise); both 0 when no row applies.
    void AliquotaVigente(bool remuneracao, TDateTime competencia, double &minimo, double &aliquota);
    // The rate table read once by whoever checks many bonds (not owned, null for none): the rates
    // are then answered from it instead of one query per look-up.
    void DefinirAliquotas(const TAliquotas *aliquotas) { m_aliquotas = aliquotas; }
    // Clears the computed columns of the closed and processed bonds (-1 type and PIS: all).
    bool LimparCalculo(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao);

    bool ValidarDataDissidio();                // "0472", "0048", "0047", "0409", "0473"
    bool ValidarValorDissidio();               // "0474", "0191", "0444", "0482", "0136"
    bool ValidarTipoPensao();                  // "0081", "82"
    bool ValidarPensaoPercentual();            // "0183"
    bool ValidarPercentualPensao();            // "0183", "0378"
    bool ValidarPensaoValor();                 // "0210"
    bool ValidarValorPensao();                 // "0210"
    bool ValidarAvisoPrevioIndenizado();       // "0391", "0392", "0428", "0447", "0448"
    bool ValidarRemuneracaoAnterior();         // "0186", "0425", "0447", "0448"
    bool ValidarRemuneracaoRescisao();         // "0187", "0447", "0448"
    bool ValidarTotalInformado();              // "0225"
    bool ValidarRemuneracoesI3(bool usar0455); // "0455", "0225"

private:
    // The alimony amount must be above 0 for that kind; a "N" kind may zero the amount.
    bool ValidarPensao(QChar tipoComValor, const char *codigo, bool zerarSemPensao);
    // "0447"/"0448" when the amount is above 0 and below the minimum pay in force.
    void RegraRemuneracaoMinima(double valor, TDateTime competencia);

    std::unique_ptr<TVinculo> m_vinculoCompleto;
    TVinculoRescisao m_vinculo;
    bool m_vinculoCarregado = false;
    const TAliquotas *m_aliquotas = nullptr;
};
