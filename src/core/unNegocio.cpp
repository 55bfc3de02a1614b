#include "unNegocio.h"

#include "unDiaUtil.h"
#include "unDialogos.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"

#include <QMutex>
#include <memory>

TDateTime DataEdital = DataVazia;
TDateTime DataPagamento = DataVazia;

namespace {
const QString kSemDataSet = QStringLiteral("DataSet não inicializado");
}

TNegocio::TNegocio() : m_banco(BancoDados()) {}

TDBUtils &TNegocio::Banco() const
{
    if (!m_banco)
        throw EBancoDados(QStringLiteral("A base de dados não está aberta."));
    return *m_banco;
}

void TNegocio::DefinirDataSet(TResultadoPtr resultado)
{
    if (m_dataSet) {
        LiberarObjetos();
        m_dataSet->Esvaziar();
    }
    m_dataSet = std::move(resultado);
}

TResultado &TNegocio::DataSet() const
{
    if (!m_dataSet)
        throw ENegocio(kSemDataSet);
    return *m_dataSet;
}

void TNegocio::Primeiro()
{
    TResultado &r = DataSet();
    r.Primeiro();
    LiberarObjetos();
    if (r.Quantidade() > 0)
        CarregarCampos();
}

void TNegocio::Proximo()
{
    TResultado &r = DataSet();
    r.Proximo();
    LiberarObjetos();
    if (r.Quantidade() > 0 && !r.Fim())
        CarregarCampos();
}

bool TNegocio::Fim() const { return DataSet().Fim(); }

int TNegocio::Quantidade() const { return DataSet().Quantidade(); }

TCampo TNegocio::Campo(const QString &nome) const { return DataSet().Campo(nome); }

TCampo TNegocio::Campo(QLatin1String nome) const { return DataSet().Campo(nome); }

bool TNegocio::ExisteCampo(const QString &nome) const { return DataSet().ExisteCampo(nome); }

bool TNegocio::Localizar(const QString &campo, const QString &valor)
{
    TResultado &r = DataSet();
    for (r.Primeiro(); !r.Fim(); r.Proximo()) {
        if (r.Campo(campo).AsString() == valor) {
            CarregarCampos();
            return true;
        }
    }
    return false;
}

bool TNegocio::Abrir(const QString &sql)
{
    DefinirDataSet(Banco().OpenQuery(sql));
    Primeiro();
    return Quantidade() > 0;
}

// ------------------------------------------------------------------------------ shared state

void CarregarDataEdital()
{
    DataEdital = DataVazia;
    // Without an order the first distinct row is whichever the engine hands out first.
    const TResultadoPtr r = BancoDados()->OpenQuery(QStringLiteral(
        "SELECT DISTINCT DT_EDITAL_PRORATA AS DATA_EDITAL FROM SFGTBT18_INDICE_PRORATA ORDER BY 1 DESC"));
    if (!r->Vazio())
        DataEdital = r->Campo(QStringLiteral("DATA_EDITAL")).AsDateTime();
}

void CarregarDataPagamento()
{
    DataPagamento = DataVazia;
    const TResultadoPtr r = BancoDados()->OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    if (!r->Vazio())
        DataPagamento = r->Campo(QStringLiteral("DT_PAGAMENTO")).AsDateTime();
}

void RecarregarArvore(int modo)
{
    CarregarDataPagamento();
    Dialogos().RecarregarArvore(modo);
}

void ApagarInconsistencias(int tipoArquivo)
{
    BancoDados()->ExecSql(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ")
                          + QString::number(tipoArquivo));
}

void AtualizarJanelas() { Dialogos().AtualizarJanelas(); }

namespace {
QMutex g_travaDiasUteis;
std::shared_ptr<TDiaUtil> g_diasUteis;

std::shared_ptr<TDiaUtil> DiasUteis()
{
    QMutexLocker trava(&g_travaDiasUteis);
    if (!g_diasUteis)
        g_diasUteis = std::make_shared<TDiaUtil>(true);
    return g_diasUteis;
}
} // namespace

void RecarregarDiasUteis()
{
    auto novo = std::make_shared<TDiaUtil>(true);
    QMutexLocker trava(&g_travaDiasUteis);
    g_diasUteis = std::move(novo);
}

TDateTime AjustarDiaUtil(bool posterior, TDateTime data)
{
    if (Datas::Vazia(data) || data == DataInvalida)
        return data;
    const auto dias = DiasUteis();
    const TDateTime ajustada = posterior ? dias->DiaUtilPosterior(data) : dias->DiaUtilAnterior(data);
    return Datas::Vazia(ajustada) ? data : ajustada;
}

TDateTime VencimentoDeposito(TDateTime competencia)
{
    if (Datas::Vazia(competencia) || competencia == DataInvalida)
        return DataVazia;
    const QDate mesSeguinte = Datas::ParaQDate(competencia).addMonths(1);
    const TDateTime dia7 = Datas::DeQDate(QDate(mesSeguinte.year(), mesSeguinte.month(), 7));
    return AjustarDiaUtil(false, dia7);
}
