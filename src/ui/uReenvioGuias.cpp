/*
 * Collects guides to be sent again, one at a time, from a type choice, an inscription masked by
 * type, a payment date and the eight fields of the typed line. Incluir builds a guide from the
 * fields and passes it to m_reenvio.Incluir. A refused guide shows its message and focuses the
 * refused field; an accepted one is added as a grid row and the fields are cleared. Salvar asks
 * for a destination, generates the file under a wait cursor, reports the result and empties list,
 * grid and fields. Focus moves on automatically as each field is completed, and all message codes
 * get the "SP" prefix.
 */
#include "uReenvioGuias.h"
#include "uUtilitariosTela.h"

#include "unUtilitarios.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

using U = TUtilitarios;

// The inscription masks, each written as mask, literal flag and blank character.
const QString kMascaraCnpj = QStringLiteral("99.999.999/9999-99;0; ");
// Twelve digits with no punctuation, matching the maximum length of 12 that MudarTipo sets for
// this type.
const QString kMascaraCei = QStringLiteral("999999999999;0; ");
const QString kMascaraData = QStringLiteral("99/99/9999");
// The length of a fully typed dd/mm/yyyy text.
constexpr int kTamanhoData = 10;

// A mask of the form "mask;literal flag;blank" as the line edit takes it: "mask;blank". The
// literal flag has no counterpart there: the text always keeps the mask's characters.
QString MascaraCampo(const QString &mascara)
{
    const QStringList partes = mascara.split(QLatin1Char(';'));
    // "99.999.999/9999-99;0; " gives "99.999.999/9999-99; "; with fewer than three parts the blank
    // is a space.
    return partes.value(0) + QLatin1Char(';') + (partes.size() > 2 ? partes[2] : QStringLiteral(" "));
}

QLineEdit *CriarCampoLinha(QWidget *pai, int indice)
{
    // Even indices are groups of up to 11 digits, odd ones single check digits. The name number is
    // indice/2+1, so indices 0 and 1 give edtGrupo1 and edtDigito1.
    const bool grupo = indice % 2 == 0;
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(QStringLiteral("%1%2")
                             .arg(grupo ? QStringLiteral("edtGrupo") : QStringLiteral("edtDigito"))
                             .arg(indice / 2 + 1));
    campo->setMaxLength(grupo ? 11 : 1);
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), campo));
    // Wide enough for 12 or 2 zero digits plus 12 pixels of margin.
    campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (grupo ? 12 : 2) + 12);
    return campo;
}

} // namespace

TfrmReenvioGuias::TfrmReenvioGuias(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmReenvioGuias"));
    setWindowTitle(QStringLiteral("Geração de Reenvio de Guias Processadas na NOLVA"));
    resize(720, 420);

    m_grade = new QTableWidget(0, 5, this);
    m_grade->setObjectName(QStringLiteral("grdGuias"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Inscrição"), QStringLiteral("Data de Pagamento"),
                                        QStringLiteral("Código de Barras"), QStringLiteral("Tipo Inscrição"),
                                        QString()});
    m_grade->setColumnHidden(ColunaTipoInscricao, true);
    m_grade->setColumnHidden(ColunaCodigoBarras, true);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->horizontalHeader()->setStretchLastSection(false);
    m_grade->horizontalHeader()->setSectionResizeMode(ColunaLinhaDigitavel, QHeaderView::Stretch);
    // The grid takes no focus, so Tab only moves through the fields and buttons.
    m_grade->setFocusPolicy(Qt::NoFocus);

    auto *botoes = new QDialogButtonBox(this);
    m_incluir = botoes->addButton(QStringLiteral("&Incluir"), QDialogButtonBox::ActionRole);
    m_incluir->setObjectName(QStringLiteral("btnIncluir"));
    m_salvar = botoes->addButton(QStringLiteral("&Salvar"), QDialogButtonBox::ActionRole);
    m_salvar->setObjectName(QStringLiteral("btnSalvar"));
    m_fechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    m_fechar->setObjectName(QStringLiteral("btnFechar"));
    // Enter includes the typed guide; the other buttons never become default.
    m_incluir->setDefault(true);
    m_incluir->setAutoDefault(true);
    m_salvar->setAutoDefault(false);
    m_fechar->setAutoDefault(false);

    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(CriarCampos());
    coluna->addWidget(m_grade, 1);
    coluna->addWidget(botoes);

    // Tab order: type, inscription, date, the eight line fields, then Incluir.
    QWidget *anterior = m_tipo;
    for (QWidget *proximo : std::initializer_list<QWidget *>{m_inscricao, m_data})
        setTabOrder(anterior, proximo), anterior = proximo;
    for (QLineEdit *campo : m_linha)
        setTabOrder(anterior, campo), anterior = campo;
    setTabOrder(anterior, m_incluir);

    connect(m_incluir, &QPushButton::clicked, this, &TfrmReenvioGuias::btnIncluirClick);
    connect(m_salvar, &QPushButton::clicked, this, &TfrmReenvioGuias::btnSalvarClick);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // currentIndexChanged also fires on programmatic changes, such as the clearing to -1, which
    // drops the mask. activated fires only on a user's choice and moves on to the inscription.
    connect(m_tipo, &QComboBox::currentIndexChanged, this, &TfrmReenvioGuias::MudarTipo);
    connect(m_tipo, &QComboBox::activated, this, [this] { m_inscricao->setFocus(Qt::TabFocusReason); });
    connect(m_inscricao, &QLineEdit::textEdited, this, [this] {
        // Advances only under a mask that is fully satisfied; with no type chosen there is no mask
        // and no advance.
        if (!m_inscricao->inputMask().isEmpty() && m_inscricao->hasAcceptableInput())
            AvancarSeCompleto(m_inscricao);
    });
    connect(m_data, &QLineEdit::textEdited, this, &TfrmReenvioGuias::AvancarSeDataCompleta);
    for (QLineEdit *campo : m_linha)
        connect(campo, &QLineEdit::textEdited, this, [this, campo] {
            // Advances when the field reaches its maximum length: 11 for a group, 1 for a check
            // digit.
            if (campo->text().size() >= campo->maxLength())
                AvancarSeCompleto(campo);
        });
    // Setting the index to -1 runs MudarTipo(-1): no mask, maximum length 18.
    LimparCampos();
}

TfrmReenvioGuias::~TfrmReenvioGuias() = default;

QWidget *TfrmReenvioGuias::CriarCampos()
{
    auto *painel = new QWidget(this);
    auto *campos = new QFormLayout(painel);
    m_tipo = new QComboBox(painel);
    m_tipo->setObjectName(QStringLiteral("cmbTipoInscricao"));
    m_tipo->addItems({QStringLiteral("1 - CNPJ"), QStringLiteral("2 - CEI")});
    campos->addRow(QStringLiteral("Tipo Inscrição:"), m_tipo);
    m_inscricao = new QLineEdit(painel);
    m_inscricao->setObjectName(QStringLiteral("edtInscricao"));
    m_inscricao->setMaxLength(18);
    campos->addRow(QStringLiteral("Inscrição:"), m_inscricao);
    m_data = new QLineEdit(painel);
    m_data->setObjectName(QStringLiteral("dteDataPagamento"));
    m_data->setInputMask(kMascaraData);
    m_data->setMaximumWidth(110);
    campos->addRow(QStringLiteral("Data de Pagamento:"), m_data);
    auto *linha = new QHBoxLayout;
    for (int i = 0; i < TGuiaReenvio::QuantidadeCampos; ++i) {
        m_linha[i] = CriarCampoLinha(painel, i);
        linha->addWidget(m_linha[i]);
    }
    linha->addStretch(1);
    campos->addRow(QStringLiteral("Linha Digitável:"), linha);
    return painel;
}

void TfrmReenvioGuias::MudarTipo(int indice)
{
    // A number typed under one mask means nothing under the other.
    m_inscricao->clear();
    // Index 0 gives the CNPJ mask, 1 the CEI mask, and -1 no mask at all.
    m_inscricao->setInputMask(indice == 0   ? MascaraCampo(kMascaraCnpj)
                              : indice == 1 ? MascaraCampo(kMascaraCei)
                                            : QString());
    m_inscricao->setMaxLength(indice == 1 ? 12 : 18);
}

void TfrmReenvioGuias::AvancarSeCompleto(QLineEdit *campo)
{
    // Focus only moves on from the field that holds it.
    if (campo->hasFocus())
        focusNextChild();
}

void TfrmReenvioGuias::AvancarSeDataCompleta()
{
    const QString texto = m_data->text();
    const TDateTime data = U::TextoParaData(texto, false);
    // Advances only for a full ten-character text that converts to a non-empty date that
    // AvaliarData answers with 0.
    if (texto.size() == kTamanhoData && !Datas::Vazia(data) && U::AvaliarData(data) == 0)
        AvancarSeCompleto(m_data);
}

TGuiaReenvio TfrmReenvioGuias::GuiaDigitada() const
{
    TGuiaReenvio guia;
    guia.TipoInscricao = m_tipo->currentIndex() + 1; // none chosen: 0
    guia.Inscricao = m_inscricao->text();
    guia.DataPagamento = U::TextoParaData(m_data->text(), false);
    for (int i = 0; i < TGuiaReenvio::QuantidadeCampos; ++i)
        guia.Campos[i] = m_linha[i]->text();
    return guia;
}

void TfrmReenvioGuias::btnIncluirClick()
{
    const TGuiaReenvio guia = GuiaDigitada();
    if (!m_reenvio.Incluir(guia)) {
        Mostrar(m_reenvio.Mensagem, TTipoDialogo::Aviso);
        Focar(m_reenvio.CampoRecusado);
        return;
    }
    AcrescentarLinha(guia);
    LimparCampos();
    m_tipo->setFocus(Qt::OtherFocusReason);
}

void TfrmReenvioGuias::AcrescentarLinha(const TGuiaReenvio &guia)
{
    // Cells are written in column order, so the hidden colums receive the inscription type and the
    // bar code.
    const int linha = m_grade->rowCount();
    m_grade->insertRow(linha);
    const QStringList celulas{guia.Inscricao, U::DataParaTexto(guia.DataPagamento), guia.LinhaDigitavel(),
                              QString::number(guia.TipoInscricao), guia.CodigoBarras()};
    for (int coluna = 0; coluna < celulas.size(); ++coluna)
        m_grade->setItem(linha, coluna, new QTableWidgetItem(celulas[coluna]));
    m_grade->resizeColumnToContents(ColunaInscricao);
    m_grade->resizeColumnToContents(ColunaDataPagamento);
}

void TfrmReenvioGuias::LimparCampos()
{
    // Leaves the type empty, which also clears the inscription's mask through MudarTipo.
    m_tipo->setCurrentIndex(-1);
    m_inscricao->clear();
    m_data->clear();
    for (QLineEdit *campo : m_linha)
        campo->clear();
}

void TfrmReenvioGuias::Focar(TCampoGuia campo)
{
    switch (campo) {
    case TCampoGuia::TipoInscricao:
        m_tipo->setFocus(Qt::OtherFocusReason);
        break;
    case TCampoGuia::Inscricao:
        m_inscricao->setFocus(Qt::OtherFocusReason);
        break;
    case TCampoGuia::DataPagamento:
        m_data->setFocus(Qt::OtherFocusReason);
        break;
    case TCampoGuia::LinhaDigitavel:
        // A refused typed line focuses its first group.
        m_linha[0]->setFocus(Qt::OtherFocusReason);
        break;
    case TCampoGuia::Nenhum:
        break;
    }
}

void TfrmReenvioGuias::HabilitarBotoes(bool ativo)
{
    for (QPushButton *botao : {m_incluir, m_salvar, m_fechar})
        botao->setEnabled(ativo);
}

void TfrmReenvioGuias::Mostrar(const QString &codigo, TTipoDialogo tipo, const QString &parametro)
{
    U::MostrarMensagem(QStringLiteral("SP") + codigo, tipo, 0, parametro);
}

// The guard re-enables the buttons on every exit, an exception included. The identifier is cleared
// first, so a failed save leaves it empty. An empty list shows a warning and writes nothing.
void TfrmReenvioGuias::btnSalvarClick()
{
    m_identificador.clear();
    HabilitarBotoes(false);
    const auto reabilitar = qScopeGuard([this] { HabilitarBotoes(true); });
    if (m_reenvio.Guias.isEmpty()) {
        Mostrar(QStringLiteral("0088"), TTipoDialogo::Aviso);
        return;
    }
    // The file is chosen before the hourglass, which would otherwise stand over the dialog.
    m_reenvio.Destino.clear();
    m_reenvio.Destino = m_reenvio.EscolherDestino();
    if (m_reenvio.Destino.isEmpty())
        return;
    bool ok = false;
    {
        UtilitariosTela::TCursorEspera espera;
        ok = m_reenvio.Gerar();
    }
    // The destination is cleared whether or not generation succeeded. A failure with no message
    // from the request shows nothing.
    m_reenvio.Destino.clear();
    if (!ok) {
        if (!m_reenvio.Mensagem.isEmpty())
            Mostrar(m_reenvio.Mensagem, TTipoDialogo::Erro);
        return;
    }
    // On success the identifier is kept, then the list, grid and fields are emptied.
    m_identificador = m_reenvio.Identificador;
    Mostrar(QStringLiteral("0243"), TTipoDialogo::Informacao);
    m_reenvio.Guias.clear();
    m_grade->setRowCount(0);
    LimparCampos();
    Mostrar(QStringLiteral("0485"), TTipoDialogo::Informacao, QStringLiteral("de Reenvio gerado"));
}

void SolicitarReenvioGuias(QWidget *pai)
{
    try {
        // A failure while building or running the window is reported under the window's name.
        TfrmReenvioGuias janela(pai);
        janela.exec();
    } catch (const std::exception &erro) {
        // Told here, before it would have to cross the toolkit's event handling.
        U::TratarExcecao(QStringLiteral("frmReenvioGuias"), erro);
    }
}
