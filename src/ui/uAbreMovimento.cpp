/*
 * Panel for opening a collection movement: a masked date field and two sets of buttons that swap
 * with the edit mode. Viewing shows the open date from DataPagamento, with new-opening, simulation
 * and closing. Editing shows save and cancel, and disables the rest of the window through
 * habilitarJanela(false) until it ends. Saving goes through m_movimento. When the save succeeds,
 * the panel may ask about a balance complement and then emits aberturaGravada. Simulation and
 * closing are only forwarded as signals.
 */
#include "uAbreMovimento.h"
#include "uUtilitariosTela.h"

#include "unArvore.h"
#include "unNegocio.h"
#include "unUtilitarios.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using U = TUtilitarios;

QPushButton *CriarBotao(QWidget *pai, const QString &texto, const char *nome)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QLatin1String(nome));
    return botao;
}

} // namespace

TfrmAbreMovimento::TfrmAbreMovimento(QWidget *pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("frmAbreMovimento"));
    setWindowTitle(QStringLiteral("Abertura de Movimento"));
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("<b>Abertura de Movimento</b>"), this));
    auto *campos = new QFormLayout;
    m_data = new QLineEdit(this);
    m_data->setObjectName(QStringLiteral("dteDataRecolhimento"));
    // Each 9 in the mask takes one digit, so only dd/mm/yyyy shaped text can be typed.
    m_data->setInputMask(QStringLiteral("99/99/9999"));
    m_data->setMaximumWidth(110);
    campos->addRow(QStringLiteral("Data de Recolhimento:"), m_data);
    coluna->addLayout(campos);

    auto *botoes = new QHBoxLayout;
    m_salvar = CriarBotao(this, QStringLiteral("&Salvar"), "btnSalvar");
    m_cancelar = CriarBotao(this, QStringLiteral("&Cancelar"), "btnCancelar");
    m_novaAbertura = CriarBotao(this, QStringLiteral("&Nova Abertura"), "btnNovaAbertura");
    m_simulacao = CriarBotao(this, QStringLiteral("&Simulação"), "btnSimulacao");
    m_fechamento = CriarBotao(this, QStringLiteral("Fec&hamento"), "btnFechamento");
    for (QPushButton *b : {m_salvar, m_cancelar, m_novaAbertura, m_simulacao, m_fechamento})
        botoes->addWidget(b);
    botoes->addStretch(1);
    coluna->addLayout(botoes);
    coluna->addStretch(1);

    connect(m_salvar, &QPushButton::clicked, this, &TfrmAbreMovimento::btnSalvarClick);
    connect(m_cancelar, &QPushButton::clicked, this, &TfrmAbreMovimento::btnCancelarClick);
    connect(m_novaAbertura, &QPushButton::clicked, this, &TfrmAbreMovimento::btnNovaAberturaClick);
    // These two buttons are wired straight to the panel's signals; no handler runs here.
    connect(m_simulacao, &QPushButton::clicked, this, &TfrmAbreMovimento::simulacaoPedida);
    connect(m_fechamento, &QPushButton::clicked, this, &TfrmAbreMovimento::fechamentoPedido);
    // The panel starts in viewing mode.
    Editar(false);
}

TfrmAbreMovimento::~TfrmAbreMovimento() = default;

void TfrmAbreMovimento::MostrarData(TDateTime data)
{
    m_data->setText(Datas::Vazia(data) ? QString() : U::DataParaTexto(data));
}

void TfrmAbreMovimento::Carregar()
{
    // While an opening is being typed, a reload leaves the field and buttons alone.
    if (EmEdicao())
        return; // a new opening being typed is not thrown away by a repaint of the panel
    MostrarData(DataPagamento);
    HabilitarTela(true);
}

bool TfrmAbreMovimento::EmEdicao() const
{
    // isHidden reflects the explicit setVisible call from Editar even before the window is shown,
    // where isVisible would still be false.
    return !m_salvar->isHidden();
}

void TfrmAbreMovimento::Editar(bool edicao)
{
    m_salvar->setVisible(edicao);
    m_cancelar->setVisible(edicao);
    m_novaAbertura->setVisible(!edicao);
    m_simulacao->setVisible(!edicao);
    m_fechamento->setVisible(!edicao);
    m_data->setReadOnly(!edicao);
    // Editing always re-enables the buttons, but simulation and closing stay off until a payment
    // date exists.
    HabilitarTela(true);
}

void TfrmAbreMovimento::HabilitarTela(bool ativo)
{
    // A movement counts as open when DataPagamento is not empty; simulating and closing need one.
    const bool aberto = !Datas::Vazia(DataPagamento);
    m_novaAbertura->setEnabled(ativo);
    m_simulacao->setEnabled(ativo && aberto);
    m_fechamento->setEnabled(ativo && aberto);
}

void TfrmAbreMovimento::btnNovaAberturaClick()
{
    m_movimento.NovaAbertura();
    Editar(true);
    // The rest of the window is disabled until cancel, a successful save, or the save failure that
    // ends editing.
    emit habilitarJanela(false);
    m_data->setFocus();
    m_data->selectAll();
}

void TfrmAbreMovimento::btnCancelarClick()
{
    // The panel shows whatever date CancelarAbertura returns, which restores the field after the
    // user's typing.
    MostrarData(m_movimento.CancelarAbertura());
    Editar(false);
    emit habilitarJanela(true);
}

void TfrmAbreMovimento::btnSalvarClick()
{
    // The typed text is converted before the call; it is not checked here.
    const TDateTime data = U::TextoParaData(m_data->text(), false);
    bool gravada = false;
    {
        // The wait cursor lives only inside this block, so the later dialogs and messages appear
        // with the normal cursor.
        UtilitariosTela::TCursorEspera cursor;
        try {
            gravada = m_movimento.SalvarAbertura(data);
        } catch (const std::exception &erro) {
            // On an exception the handler reports it and returns, leaving the panel in edit mode
            // and the window disabled.
            U::TratarExcecao(objectName(), erro);
            return;
        }
    }
    if (!gravada) {
        const QString &codigo = m_movimento.Mensagem;
        // The failure code in m_movimento.Mensagem picks the reaction. One code keeps the text and
        // refocuses, one ends the editing, and any other clears the field for a new date.
        if (codigo == QLatin1String("FE0063")) {
            m_data->setFocus();
        } else if (codigo == QLatin1String("FE0144")) {
            // The database decides what is open: the editing ends on what it holds.
            MostrarData(DataPagamento);
            Editar(false);
            emit habilitarJanela(true);
        } else {
            m_data->clear();
            m_data->setFocus();
        }
        return;
    }
    // After a successful save the stored date is shown. The complement question runs before the
    // window is re-enabled and the saved signal is sent.
    MostrarData(DataPagamento);
    Editar(false);
    PerguntarComplemento();
    emit habilitarJanela(true);
    emit aberturaGravada();
}

void TfrmAbreMovimento::PerguntarComplemento()
{
    const TArvore *arvore = ArvoreAtiva();
    // No question is asked when there is no active tree, when it holds one item or fewer, or when
    // PrimeiroVinculoAberto returns 0.
    if (!arvore || arvore->Quantidade() <= 1 || TMovimento::PrimeiroVinculoAberto(*arvore) == 0)
        return;
    if (Dialogos().Mostrar(QStringLiteral("Deseja Incluir Complemento Saldo?"), TTipoDialogo::Confirmacao, 0,
                           Botao::SimNao) != Resposta::Sim)
        return;
    // A "Sim" answer only brings up an information message here.
    Dialogos().Mostrar(QStringLiteral("O editor de dados complementares ainda não está disponível nesta versão."),
                       TTipoDialogo::Informacao, 0, Botao::Ok);
}
