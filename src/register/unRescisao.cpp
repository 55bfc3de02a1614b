#include "unRescisao.h"

#include "unAliquotas.h"
#include "unChaveVinculo.h"

#include "unExcecoes.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <array>

namespace
{

// The five computed columns of one parcel; the fine on the contribution of the month before is
// the only column whose name is abbreviated.
struct TColunasParcela {
    QString deposito, jam, multa, contribuicao, multaContribuicao;
};

TColunasParcela ColunasParcela(const QString &parcela, const QString &multaContribuicao = QString())
{
    return {QStringLiteral("VR_DEPOSITO_") + parcela, QStringLiteral("VR_JAM_") + parcela,
            QStringLiteral("VR_MULTA_") + parcela, QStringLiteral("VR_CNTRO_") + parcela,
            multaContribuicao.isEmpty() ? QStringLiteral("VR_MULTA_CNTRO_") + parcela : multaContribuicao};
}

const std::array<TColunasParcela, 4> &Parcelas()
{
    static const std::array<TColunasParcela, 4> parcelas = {
        ColunasParcela(QStringLiteral("ANTERIOR_RESCISAO"), QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO")),
        ColunasParcela(QStringLiteral("RESCISAO")), ColunasParcela(QStringLiteral("AVISO_PREVIO")),
        ColunasParcela(QStringLiteral("MULTA_RESCISORIA"))};
    return parcelas;
}

const QStringList &DatasDevidas()
{
    static const QStringList datas = {
        QStringLiteral("DT_DEVIDA_ANTERIOR_RESCISAO"), QStringLiteral("DT_DEVIDA_AVISO_PREVIO"),
        QStringLiteral("DT_DEVIDA_MULTA_RESCISORIA"), QStringLiteral("DT_DEVIDA_RESCISAO")};
    return datas;
}

// The columns of the rescission row, built once: every bond of a run creates its data.
const QString &SelectRescisao()
{
    static const QString select = [] {
        QStringList colunas = {QStringLiteral("NU_TIPO_INSO_EMPRA"),
                               QStringLiteral("NU_INSCRICAO"),
                               QStringLiteral("NU_PIS"),
                               QStringLiteral("NU_CATEGORIA"),
                               QStringLiteral("DT_ADMISSAO_VINCULO"),
                               QStringLiteral("VR_DISSIDIO"),
                               QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"),
                               QStringLiteral("VR_REMUNERACAO_RESCISAO"),
                               QStringLiteral("IC_TIPO_PNSO_ALMNA"),
                               QStringLiteral("VR_PENSAO_ALMNA"),
                               QStringLiteral("VR_AVISO_PREVIO"),
                               QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"),
                               QStringLiteral("VR_SALDO_RESCISORIO"),
                               QStringLiteral("VR_JAM_SALDO_RESCISORIO")};
        colunas << DatasDevidas() << QStringLiteral("DT_DISSIDIO") << QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO");
        for (const TColunasParcela &p : Parcelas())
            colunas << p.deposito << p.jam << p.multa << p.contribuicao << p.multaContribuicao;
        return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "));
    }();
    return select;
}

bool Presente(TDateTime data)
{
    return data > 0;
}

bool MesmoMes(TDateTime a, TDateTime b)
{
    return Datas::Ano(a) == Datas::Ano(b) && Datas::Mes(a) == Datas::Mes(b);
}

} // namespace

TRescisao::TRescisao()
{
    TRescisao::Inicializar();
}

TRescisao::~TRescisao() = default;

void TRescisao::Inicializar()
{
    TipoInscricao = 0;
    Inscricao = 0;
    PIS = 0;
    Categoria = 0;
    DataAdmissao = DataVazia;
    ValorDissidio = DepositoComplementoSaldo = RemuneracaoRescisao = 0.0;
    TipoPensao.clear();
    ValorPensao = AvisoPrevio = RemuneracaoAnterior = SaldoRescisorio = JamSaldoRescisorio = 0.0;
    DataDevidaAnteriorRescisao = DataDevidaAvisoPrevio = DataDevidaMultaRescisoria = DataDevidaRescisao = DataVazia;
    DataDissidio = DataVazia;
    OrigemSaldo = QStringLiteral("N");
    ParcelaAnteriorRescisao = ParcelaRescisao = ParcelaAvisoPrevio = ParcelaMultaRescisoria = TParcelaRescisao();

    Select = SelectRescisao();
    From = QStringLiteral(" FROM SFGTBG06_INFORMACAO_RESCISAO ");
}

void TRescisao::LiberarObjetos()
{
    m_vinculoCompleto.reset();
    m_vinculo = TVinculoRescisao();
    m_vinculoCarregado = false;
}

void TRescisao::CarregarCampos()
{
    TNegocio::CarregarCampos();
    static_cast<TChaveVinculo &>(*this) = TChaveVinculo::DaLinha(DataSet());
    ValorDissidio = Valor("VR_DISSIDIO");
    DepositoComplementoSaldo = Valor("VR_DEPOSITO_CMPLO_SALDO");
    RemuneracaoRescisao = Valor("VR_REMUNERACAO_RESCISAO");
    TipoPensao = Texto("IC_TIPO_PNSO_ALMNA");
    ValorPensao = Valor("VR_PENSAO_ALMNA");
    AvisoPrevio = Valor("VR_AVISO_PREVIO");
    RemuneracaoAnterior = Valor("VR_REMUNERACAO_ANTERIOR_RSCSO");
    SaldoRescisorio = Valor("VR_SALDO_RESCISORIO");
    JamSaldoRescisorio = Valor("VR_JAM_SALDO_RESCISORIO");
    DataDevidaAnteriorRescisao = Data("DT_DEVIDA_ANTERIOR_RESCISAO");
    DataDevidaAvisoPrevio = Data("DT_DEVIDA_AVISO_PREVIO");
    DataDevidaMultaRescisoria = Data("DT_DEVIDA_MULTA_RESCISORIA");
    DataDevidaRescisao = Data("DT_DEVIDA_RESCISAO");
    DataDissidio = Data("DT_DISSIDIO");
    OrigemSaldo = Texto("IC_ORIGEM_SALDO_RESCISORIO");
    if (OrigemSaldo.isEmpty())
        OrigemSaldo = QStringLiteral("N");
    TParcelaRescisao *destinos[] = {&ParcelaAnteriorRescisao, &ParcelaRescisao, &ParcelaAvisoPrevio,
                                    &ParcelaMultaRescisoria};
    const auto valor = [this](const QString &coluna) { return Campo(coluna).AsFloat(); };
    for (size_t i = 0; i < Parcelas().size(); ++i) {
        const TColunasParcela &c = Parcelas()[i];
        *destinos[i] = {valor(c.deposito), valor(c.jam), valor(c.multa), valor(c.contribuicao),
                        valor(c.multaContribuicao)};
    }
}

bool TRescisao::LocalizarRescisao(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao)
{
    Mensagem.clear();
    try {
        if (!Abrir(Select + QLatin1Char(' ') + From + QStringLiteral(" WHERE ") +
                   TChaveVinculo{tipo, inscricao, pis, categoria, admissao}.Condicao())) {
            // No row: every field reads empty, the key stays so that the bond can still be found.
            Inicializar();
            TipoInscricao = tipo;
            Inscricao = inscricao;
            PIS = pis;
            Categoria = categoria;
            DataAdmissao = admissao;
        }
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
    }
    return Mensagem.isEmpty();
}

TChaveVinculo TRescisao::Chave() const
{
    return *this;
}

TVinculo &TRescisao::Vinculo()
{
    if (!m_vinculoCompleto) {
        m_vinculoCompleto = std::make_unique<TVinculo>();
        if (Carregar)
            m_vinculoCompleto->LocalizarChave(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
    }
    return *m_vinculoCompleto;
}

TVinculoRescisao &TRescisao::DadosVinculo()
{
    if (!m_vinculoCarregado && Carregar && PIS > 0) {
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, IC_AVISO_PREVIO FROM "
                                             "SFGTBG04_VINCULO_EMPREGATICIO WHERE ") +
                              Chave().Condicao());
        if (!r->Vazio()) {
            m_vinculo.CodigoMovimentacao = r->Campo(QStringLiteral("CO_MOVIMENTACAO")).AsString().trimmed();
            m_vinculo.DataMovimentacao = r->Campo(QStringLiteral("DT_MOVIMENTACAO_VINCULO")).AsDateTime();
            m_vinculo.AvisoPrevio = static_cast<int>(r->Campo(QStringLiteral("IC_AVISO_PREVIO")).AsInteger());
        }
    }
    m_vinculoCarregado = true;
    return m_vinculo;
}

void TRescisao::DefinirDadosVinculo(const TVinculoRescisao &dados)
{
    m_vinculo = dados;
    m_vinculoCarregado = true;
}

void TRescisao::AliquotaVigente(bool remuneracao, TDateTime competencia, double &minimo, double &aliquota)
{
    if (m_aliquotas) {
        m_aliquotas->Vigente(Categoria, remuneracao, competencia, minimo, aliquota);
        return;
    }
    minimo = 0.0;
    aliquota = 0.0;
    if (TUtilitarios::AvaliarData(competencia) != 0 || Datas::Vazia(competencia))
        return;
    const QString mes = Datas::Formatar(competencia, QStringLiteral("yyyyMM"));
    const TResultadoPtr r = Banco().OpenQuery(
        QStringLiteral("SELECT AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, "
                       "VR_SALDO_RESCISORIO_MINIMO FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = ") +
        QString::number(Categoria) +
        QStringLiteral(" ORDER BY AA_COMPETENCIA_ALIQUOTA desc, MM_COMPETENCIA_ALIQUOTA desc"));
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        const QString inicio = QString::number(r->Campo(QStringLiteral("AA_COMPETENCIA_ALIQUOTA")).AsInteger()) +
                               QStringLiteral("%1").arg(r->Campo(QStringLiteral("MM_COMPETENCIA_ALIQUOTA")).AsInteger(),
                                                        2, 10, QLatin1Char('0'));
        if (inicio <= mes) {
            minimo = r->Campo(remuneracao ? QStringLiteral("VR_REMUNERACAO_MINIMA")
                                          : QStringLiteral("VR_SALDO_RESCISORIO_MINIMO"))
                         .AsFloat();
            aliquota = r->Campo(QStringLiteral("PC_ALIQUOTA")).AsFloat();
            return;
        }
    }
}

bool TRescisao::LimparCalculo(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao)
{
    Mensagem.clear();
    QStringList nulos = {QStringLiteral("VR_JAM_SALDO_RESCISORIO")};
    nulos << DatasDevidas();
    for (const TColunasParcela &p : Parcelas())
        nulos << p.deposito << p.jam << p.multa << p.contribuicao << p.multaContribuicao;
    QString sql = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO RESC SET ") +
                  nulos.join(QStringLiteral(" = NULL, ")) +
                  QStringLiteral(" = NULL WHERE EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE ") +
                  TChaveVinculo::Juncao(QStringLiteral("VINC."), QStringLiteral("RESC.")) +
                  QStringLiteral(" AND VINC.IC_ESTADO_MOVIMENTO IN (2, 3)");
    if (tipo >= 0 && inscricao >= 0)
        sql += QStringLiteral(" AND VINC.NU_TIPO_INSO_EMPRA = %1 AND VINC.NU_INSCRICAO = %2")
                   .arg(QString::number(tipo), QString::number(inscricao));
    if (pis >= 0)
        sql += QStringLiteral(" AND VINC.NU_PIS = %1 AND VINC.NU_CATEGORIA = %2 AND VINC.DT_ADMISSAO_VINCULO = %3")
                   .arg(QString::number(pis), QString::number(categoria), TUtilitarios::SqlData(admissao));
    sql += QLatin1Char(')');
    try {
        Banco().ExecSql(sql);
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
    }
    return Mensagem.isEmpty();
}

// ------------------------------------------------------------------------------ validations

void TRescisao::RegraRemuneracaoMinima(double valor, TDateTime competencia)
{
    double minimo = 0.0;
    double aliquota = 0.0;
    AliquotaVigente(true, competencia, minimo, aliquota);
    if (valor <= 0.0 || valor >= minimo)
        return;
    if (aliquota == 2.0)
        Mensagem = QStringLiteral("0447");
    else if (aliquota == 8.0)
        Mensagem = QStringLiteral("0448");
}

bool TRescisao::ValidarDataDissidio()
{
    Mensagem.clear();
    const int avaliacao = TUtilitarios::AvaliarData(DataDissidio);
    const TVinculoRescisao &vinculo = DadosVinculo();
    if (avaliacao == 2)
        Mensagem = QStringLiteral("0472");
    else if (Datas::Vazia(DataDissidio))
        return true;
    else if (avaliacao == 1)
        Mensagem = QStringLiteral("0048"); // an unreadable date counts as given, and wrong
    else if (Datas::SoData(DataDissidio) < Datas::SoData(DataAdmissao))
        Mensagem = QStringLiteral("0047");
    else if (Datas::SoData(DataDissidio) <= Datas::SoData(vinculo.DataMovimentacao))
        Mensagem = QStringLiteral("0409");
    else if (Categoria == 5)
        Mensagem = QStringLiteral("0473");
    return Mensagem.isEmpty();
}

bool TRescisao::ValidarValorDissidio()
{
    Mensagem.clear();
    if (ValorDissidio != 0.0) {
        if (Categoria == 5)
            Mensagem = QStringLiteral("0474");
        else if (!Presente(DataDissidio))
            Mensagem = QStringLiteral("0191");
        else if (ValorDissidio > 0.0 && DadosVinculo().CodigoMovimentacao == QStringLiteral("I3"))
            Mensagem = QStringLiteral("0444");
        else if (ValorDissidio > 0.0 && OrigemSaldo != QStringLiteral("N"))
            Mensagem = QStringLiteral("0482");
    } else if (Presente(DataDissidio)) {
        Mensagem = QStringLiteral("0136");
    } else {
        ValorDissidio = 0.0;
    }
    return Mensagem.isEmpty();
}

bool TRescisao::ValidarTipoPensao()
{
    Mensagem.clear();
    const QString tipo = TipoPensao.trimmed().toUpper();
    if (tipo.isEmpty())
        Mensagem = QStringLiteral("0081");
    else if (tipo != QStringLiteral("N") && tipo != QStringLiteral("P") && tipo != QStringLiteral("V"))
        Mensagem = QStringLiteral("82");
    return Mensagem.isEmpty();
}

bool TRescisao::ValidarPensao(QChar tipoComValor, const char *codigo, bool zerarSemPensao)
{
    Mensagem.clear();
    const QString tipo = TipoPensao.trimmed().toUpper();
    if (tipo == QString(tipoComValor) && ValorPensao <= 0.0)
        Mensagem = QLatin1String(codigo);
    else if (zerarSemPensao && tipo == QStringLiteral("N"))
        ValorPensao = 0.0;
    return Mensagem.isEmpty();
}

bool TRescisao::ValidarPensaoPercentual()
{
    return ValidarPensao(QLatin1Char('P'), "0183", true);
}

bool TRescisao::ValidarPercentualPensao()
{
    if (ValidarPensao(QLatin1Char('P'), "0183", false) && TipoPensao.trimmed().toUpper() == QStringLiteral("P") &&
        ValorPensao > 100.0)
        Mensagem = QStringLiteral("0378");
    return Mensagem.isEmpty();
}

bool TRescisao::ValidarPensaoValor()
{
    return ValidarPensao(QLatin1Char('V'), "0210", true);
}

bool TRescisao::ValidarValorPensao()
{
    return ValidarPensao(QLatin1Char('V'), "0210", false);
}

bool TRescisao::ValidarAvisoPrevioIndenizado()
{
    Mensagem.clear();
    const TVinculoRescisao &vinculo = DadosVinculo();
    const bool i3 = vinculo.CodigoMovimentacao == QStringLiteral("I3");
    if (vinculo.AvisoPrevio == 2 && AvisoPrevio <= 0.0)
        Mensagem = QStringLiteral("0391");
    else if ((vinculo.AvisoPrevio == 1 || vinculo.AvisoPrevio == 3) && AvisoPrevio > 0.0 && !i3)
        Mensagem = QStringLiteral("0392");
    else if (AvisoPrevio > 0.0 && i3)
        Mensagem = QStringLiteral("0428");
    else
        RegraRemuneracaoMinima(AvisoPrevio, vinculo.DataMovimentacao);
    return Mensagem.isEmpty();
}

bool TRescisao::ValidarRemuneracaoAnterior()
{
    Mensagem.clear();
    const TVinculoRescisao &vinculo = DadosVinculo();
    const bool movimentada =
        TUtilitarios::AvaliarData(vinculo.DataMovimentacao) == 0 && !Datas::Vazia(vinculo.DataMovimentacao);
    if (RemuneracaoAnterior > 0.0 && Presente(DataDissidio))
        Mensagem = QStringLiteral("0186");
    else if (RemuneracaoAnterior > 0.0 && movimentada && MesmoMes(vinculo.DataMovimentacao, DataAdmissao))
        Mensagem = QStringLiteral("0425");
    // Without a movement date there is no month before it to look the minimum up in.
    if (movimentada)
        RegraRemuneracaoMinima(RemuneracaoAnterior, Datas::IncMes(vinculo.DataMovimentacao, -1));
    return Mensagem.isEmpty();
}

bool TRescisao::ValidarRemuneracaoRescisao()
{
    Mensagem.clear();
    if (RemuneracaoRescisao > 0.0 && Presente(DataDissidio))
        Mensagem = QStringLiteral("0187");
    else
        RegraRemuneracaoMinima(RemuneracaoRescisao, DadosVinculo().DataMovimentacao);
    return Mensagem.isEmpty();
}

bool TRescisao::ValidarTotalInformado()
{
    Mensagem.clear();
    const double total = RemuneracaoAnterior + RemuneracaoRescisao + AvisoPrevio + SaldoRescisorio + ValorDissidio +
                         DepositoComplementoSaldo;
    if (DadosVinculo().CodigoMovimentacao != QStringLiteral("I3") && total == 0.0)
        Mensagem = QStringLiteral("0225");
    return Mensagem.isEmpty();
}

bool TRescisao::ValidarRemuneracoesI3(bool usar0455)
{
    Mensagem.clear();
    const double total = RemuneracaoAnterior + RemuneracaoRescisao + AvisoPrevio;
    if (DadosVinculo().CodigoMovimentacao == QStringLiteral("I3") && total == 0.0)
        Mensagem = usar0455 ? QStringLiteral("0455") : QStringLiteral("0225");
    return Mensagem.isEmpty();
}
