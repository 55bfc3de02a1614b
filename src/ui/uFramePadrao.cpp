/*
 * Builds the frame every register editor shares: a header, tabbed pages, a row of mode buttons,
 * and helpers that place labelled text, money, date and list fields on grid groups. The field
 * helpers attach length limits, validators and money formatting, and showEvent installs the frame
 * as key filter on its fields and lists so Enter moves on as Tab does. The button slots set the
 * global ModoCadastro and call AjustarBotoes, which swaps the visible button pairs and holds or
 * releases the main window. Campos gathers the typed values by object name for the record copies,
 * and Recusar reports a failed check.
 */
#include "uFramePadrao.h"

#include "uPrincipal.h"
#include "unConsultaSaldoCarregado.h"
#include "unDialogos.h"
#include "unUtilitarios.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

// Starts as consultation (2), matching the Al&terar/Excl&uir pair the constructor leaves visible.
int ModoCadastro = 2;

namespace
{

// Property that marks money fields, so LimparCampos writes 0,00 in them instead of emptying them.
const char *const kValor = "valor";

// Property holding the limit LimitarTamanho set; Limite reads it back.
const char *const kLimite = "limite";

void Filtro(QLineEdit *campo, const char *expressao)
{
    // The validator is parented to the field, so it is destroyed with it.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(expressao)), campo));
}

// How many characters the field keeps: its column's width, or the line's own maximum.
int Limite(const QLineEdit *campo)
{
    const QVariant limite = campo->property(kLimite);
    // A field never given a limit falls back to QLineEdit's own maxLength.
    return limite.isValid() ? limite.toInt() : campo->maxLength();
}

// A field that keeps at most limite characters. A key typed into a full field is dropped, as in
// any full field; a paste that does not fit is refused whole, with a message, rather than cut.
void LimitarTamanho(QLineEdit *campo, int limite)
{
    campo->setProperty(kLimite, limite);
    // The last text that fit is shared by both connections through a shared pointer, which lives
    // as long as they do.
    auto anterior = std::make_shared<QString>(campo->text());
    QObject::connect(campo, &QLineEdit::textChanged, campo, [anterior, limite](const QString &texto) {
        // textChanged also fires for setText from code, so any text set by the program that fits
        // becomes the text to restore.
        if (texto.size() <= limite)
            *anterior = texto;
    });
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo, anterior, limite](const QString &texto) {
        if (texto.size() <= limite)
            return;
        // Example: limit 5, stored "abc", a paste of "defg" at the end gives "abcdefg"; inseridos
        // is 4, the cursor at 7 goes back to 3 in "abc", and the message is shown. One typed key
        // gives inseridos 1 and no message.
        const qsizetype inseridos = texto.size() - anterior->size();
        const int cursor = campo->cursorPosition();
        campo->setText(*anterior);
        campo->setCursorPosition(qMax<int>(0, cursor - static_cast<int>(inseridos)));
        if (inseridos <= 1)
            return;
        const QString aviso =
            QStringLiteral("O texto colado não cabe no campo, que aceita no máximo %1 caracteres; nada foi colado.")
                .arg(limite);
        // Deferred with a zero timer so the modal message opens after the edit signal has
        // returned, not inside the line edit's own key handling.
        QTimer::singleShot(0, campo, [aviso] { Dialogos().Mostrar(aviso, TTipoDialogo::Aviso, 0, Botao::Ok); });
    });
}

// Moves on as a Tab typed into the field would: to the next control that takes the focus (never a
// label), the field left finishing its editing.
void Tabular(QWidget *campo)
{
    // A synthetic key press sent to the field itself, so the widget's normal Tab handling chooses
    // the next focus target and the field loses the focus, which ends its editing.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(campo, &tab);
}

} // namespace

QString RotuloEmpresa(int tipo, qint64 inscricao, const QString &nome)
{
    return ConsultaSaldoCarregado::FormatarInscricao(tipo, inscricao) + QStringLiteral(" - ") + nome;
}

QString TextoValor(double valor)
{
    // The Brazilian locale is fixed whatever the system's is: 1234.5 gives "1.234,50".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2);
}

QString TextoData(TDateTime data)
{
    // A date never typed (empty or zero in the register) shows an empty field.
    const QString texto = data > 0 ? TUtilitarios::DataParaTexto(data) : QString();
    // Also empty when the formatted text holds no nonzero digit.
    return TUtilitarios::ExtrairDigitos(texto).toLongLong() == 0 ? QString() : texto;
}

void EscolherCodigo(QComboBox *lista, const QString &codigo)
{
    const QString c = codigo.trimmed();
    int escolhido = -1;
    // An empty code skips the loop and leaves -1, no choice.
    for (int i = 0; i < lista->count() && !c.isEmpty(); ++i) {
        const QString item = lista->itemText(i);
        const QString codigoItem = item.section(QLatin1Char('-'), 0, 0).trimmed();
        // The code is compared with the item's text before its first '-', by text or, when
        // positive, by number: "3" picks "03 - ..." and "03" picks "3 - ...". A code such as "I3"
        // reads as 0, so it matches only by text.
        if (codigoItem == c || (codigoItem.toInt() == c.toInt() && c.toInt() > 0)) {
            escolhido = i;
            break;
        }
    }
    lista->setCurrentIndex(escolhido);
}

void EscolherTexto(QComboBox *lista, const QString &texto)
{
    // findText needs an exact match; a text not in the list gives -1 and clears the choice.
    lista->setCurrentIndex(lista->findText(texto.trimmed()));
}

TFramePadrao::TFramePadrao(const QString &nome, const QString &titulo, QWidget *pai) : QWidget(pai)
{
    setObjectName(nome);
    auto *coluna = new QVBoxLayout(this);
    m_titulo = new QLabel(QStringLiteral("<b>%1</b>").arg(titulo), this);
    m_titulo->setObjectName(QStringLiteral("lblCabecalho"));
    coluna->addWidget(m_titulo);
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pgcPaginas"));
    coluna->addWidget(m_paginas, 1);
    // The stretch comes first, so the frame's buttons sit on the right; BotaoExtra inserts before
    // it.
    m_botoes = new QHBoxLayout;
    m_botoes->addStretch(1);
    const auto botao = [this](const QString &texto, const char *nomeBotao) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nomeBotao));
        m_botoes->addWidget(b);
        return b;
    };
    m_alterar = botao(QStringLiteral("Al&terar"), "btnAlterar");
    m_salvar = botao(QStringLiteral("&Salvar"), "btnSalvar");
    m_excluir = botao(QStringLiteral("Excl&uir"), "btnExcluir");
    m_cancelar = botao(QStringLiteral("&Cancelar"), "btnCancelar");
    coluna->addLayout(m_botoes);
    // Salvar and Cancelar start hidden and disabled, as in consultation.
    m_salvar->setVisible(false);
    m_salvar->setEnabled(false);
    m_cancelar->setVisible(false);
    m_cancelar->setEnabled(false);
    connect(m_alterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(m_salvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
}

QGridLayout *TFramePadrao::NovaPagina(const QString &nome, const QString &titulo)
{
    auto *pagina = new QWidget(m_paginas);
    pagina->setObjectName(nome);
    auto *grade = new QGridLayout(pagina);
    m_paginas->addTab(pagina, titulo);
    return grade;
}

QGridLayout *TFramePadrao::NovoGrupo(QGridLayout *pagina, const QString &titulo, int linha, int coluna, int linhas,
                                     int colunas)
{
    auto *grupo = new QGroupBox(titulo, pagina->parentWidget());
    pagina->addWidget(grupo, linha, coluna, linhas, colunas);
    auto *grade = new QGridLayout(grupo);
    // The field column of the first label and field pair takes the spare width.
    grade->setColumnStretch(1, 1);
    return grade;
}

QLineEdit *TFramePadrao::Texto(QGridLayout *grupo, const QString &rotulo, const QString &nome, int tamanho, int linha,
                               int coluna)
{
    auto *campo = new QLineEdit(grupo->parentWidget());
    campo->setObjectName(nome);
    // A size of 0 or less sets no limit here; a mask or the caller fixes the length instead.
    if (tamanho > 0)
        LimitarTamanho(campo, tamanho);
    auto *texto = new QLabel(rotulo, grupo->parentWidget());
    // The buddy lets the label's mnemonic put the focus in the field.
    texto->setBuddy(campo);
    grupo->addWidget(texto, linha, coluna);
    grupo->addWidget(campo, linha, coluna + 1);
    return campo;
}

QComboBox *TFramePadrao::Lista(QGridLayout *grupo, const QString &rotulo, const QString &nome, int linha, int coluna)
{
    auto *lista = new QComboBox(grupo->parentWidget());
    lista->setObjectName(nome);
    auto *texto = new QLabel(rotulo, grupo->parentWidget());
    texto->setBuddy(lista);
    grupo->addWidget(texto, linha, coluna);
    grupo->addWidget(lista, linha, coluna + 1);
    AvancarAoEscolher(lista);
    return lista;
}

QLineEdit *TFramePadrao::Valor(QGridLayout *grupo, const QString &rotulo, const QString &nome, int linha, int coluna)
{
    // Room for the largest amount written in full, "999.999.999.999.999,99".
    constexpr int larguraValor = 22;
    QLineEdit *campo = Texto(grupo, rotulo, nome, larguraValor, linha, coluna);
    campo->setProperty(kValor, true);
    campo->setAlignment(Qt::AlignRight);
    // Accepts an optional "R$", digits with dots or spaces, and at most two decimals after a
    // comma, e.g. "R$ 1.234,5".
    Filtro(campo, "\\s*(R\\$)?[0-9. ]*(,[0-9]{0,2})?\\s*");
    campo->setText(TextoValor(0.0));
    // An amount is written back in the Brazilian format; a text that is not one stays as typed,
    // and saving refuses it on this field.
    connect(campo, &QLineEdit::editingFinished, campo, [campo] {
        double valor = 0.0;
        if (TUtilitarios::LerValorDigitado(campo->text(), valor))
            campo->setText(TextoValor(valor));
    });
    return campo;
}

QLineEdit *TFramePadrao::DataCampo(QGridLayout *grupo, const QString &rotulo, const QString &nome, int linha,
                                   int coluna)
{
    QLineEdit *campo = Texto(grupo, rotulo, nome, 0, linha, coluna);
    // Digits-only mask with a space as the blank character, so an untouched date holds only
    // slashes and spaces.
    campo->setInputMask(QStringLiteral("00/00/0000; "));
    campo->setMaximumWidth(campo->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return campo;
}

QPushButton *TFramePadrao::BotaoExtra(const QString &texto, const QString &nome)
{
    auto *b = new QPushButton(texto, this);
    b->setObjectName(nome);
    // Index 0 is before the stretch, so each extra button goes to the far left, ahead of earlier
    // extras.
    m_botoes->insertWidget(0, b);
    return b;
}

void TFramePadrao::SomenteNumeros(QLineEdit *campo)
{
    Filtro(campo, "[0-9]*");
}

void TFramePadrao::SomenteChr(QLineEdit *campo)
{
    Filtro(campo, "[A-Za-z ]*");
}

void TFramePadrao::SomenteAlfaNumerico(QLineEdit *campo)
{
    Filtro(campo, "[A-Za-z0-9 ]*");
}

void TFramePadrao::Avancar()
{
    if (QWidget *foco = focusWidget())
        Tabular(foco);
}

void TFramePadrao::AvancarQuandoCheio(QLineEdit *campo)
{
    connect(campo, &QLineEdit::textEdited, this, [this, campo](const QString &texto) {
        // Moves on only when the typed text fills the limit with no leading or trailing space:
        // limit 7 and "1234567" moves on, "123456 " does not.
        if (campo->hasFocus() && texto.size() == Limite(campo) && texto.trimmed().size() == Limite(campo))
            Avancar();
    });
}

void TFramePadrao::AvancarAoEscolher(QComboBox *lista)
{
    connect(lista, &QComboBox::activated, this, [this, lista] {
        // activated fires on the user's choice; only a list holding the focus moves the focus on.
        if (lista->hasFocus())
            Avancar();
    });
}

void TFramePadrao::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Installing again replaces the earlier installation, so each field is filtered once.
    for (QLineEdit *campo : findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(campo->parent()))
            campo->installEventFilter(this);
    // Lists get the filter themselves; their inner line edits were skipped above so one Enter is
    // handled once.
    for (QComboBox *lista : findChildren<QComboBox *>())
        lista->installEventFilter(this);
}

bool TFramePadrao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // The keypad modifier is ignored, so the keypad's Enter counts like Return.
    const bool semModificador = (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto *lista = qobject_cast<QComboBox *>(objeto);
    // While a list's popup is open, Enter is left to choose its item.
    if (!enter || !semModificador || (lista && lista->view()->isVisible()))
        return QWidget::eventFilter(objeto, evento);
    Tabular(static_cast<QWidget *>(objeto));
    // Consuming the key keeps Enter from reaching a dialog's default button.
    return true;
}

void TFramePadrao::LimparCampos()
{
    for (QLineEdit *campo : findChildren<QLineEdit *>()) {
        // An editable list's inner line edit is skipped here; its text is cleared through
        // setEditText below.
        if (campo->parent() && qobject_cast<QComboBox *>(campo->parent()))
            continue;
        campo->setText(campo->property(kValor).toBool() ? TextoValor(0.0) : QString());
    }
    for (QComboBox *lista : findChildren<QComboBox *>()) {
        lista->setCurrentIndex(-1);
        if (lista->isEditable())
            lista->setEditText(QString());
    }
}

TCamposDigitados TFramePadrao::Campos() const
{
    TCamposDigitados campos;
    for (const QLineEdit *campo : findChildren<QLineEdit *>())
        if (!campo->objectName().isEmpty())
            campos.insert(campo->objectName(), campo->text());
    // A list with no choice is left out of the result unless it is editable and holds typed text,
    // so readers find no entry rather than an empty text.
    for (const QComboBox *lista : findChildren<QComboBox *>())
        if (lista->currentIndex() >= 0 || (lista->isEditable() && !lista->currentText().isEmpty()))
            campos.insert(lista->objectName(), lista->currentText());
    return campos;
}

void TFramePadrao::AjustarBotoes(bool consulta)
{
    // When there is no main window only the buttons change.
    if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
        principal->HabilitarJanela(consulta, true);
    for (QPushButton *b : {m_alterar, m_excluir}) {
        b->setVisible(consulta);
        b->setEnabled(consulta);
    }
    for (QPushButton *b : {m_salvar, m_cancelar}) {
        b->setVisible(!consulta);
        b->setEnabled(!consulta);
    }
}

void TFramePadrao::btnAlterarClick()
{
    // In new entry (0) the mode stays 0 and the fields are emptied; any other mode becomes
    // alteration with the fields kept.
    if (ModoCadastro != 0)
        ModoCadastro = 1;
    else
        LimparCampos();
    AjustarBotoes(false);
}

void TFramePadrao::btnSalvarClick()
{
    ModoCadastro = 2;
    AjustarBotoes(true);
}

void TFramePadrao::btnCancelarClick()
{
    ModoCadastro = 2;
    AjustarBotoes(true);
    if (TfrmPrincipal *principal = TfrmPrincipal::Instancia())
        principal->ReselecionarLinha();
}

void TFramePadrao::Mensagem(const QString &codigo, int tipo)
{
    // The code is appended to the editor's prefix: prefix "40" and code "0453" give "400453".
    TUtilitarios::MostrarMensagem(PrefixoMensagem + codigo, static_cast<TTipoDialogo>(tipo));
}

bool TFramePadrao::Confirmar(const QString &codigo, bool simPadrao)
{
    // simPadrao picks which answer starts as the default: Sim when true, Não when false.
    return TUtilitarios::MostrarMensagem(PrefixoMensagem + codigo, TTipoDialogo::Confirmacao, 0, QString(),
                                         simPadrao ? 0 : 1, Botao::SimNao) == Resposta::Sim;
}

bool TFramePadrao::Recusar(const TFalhaCadastro &falha)
{
    Mensagem(falha.Codigo, static_cast<int>(TTipoDialogo::Erro));
    // Pages in the failure count from 1: page 2 selects tab index 1; a page beyond the tab count
    // leaves the current tab.
    if (m_paginas->count() >= falha.Pagina)
        m_paginas->setCurrentIndex(falha.Pagina - 1);
    // A field the mode locked stays locked: only a field the editor says may open is enabled.
    if (auto *campo = findChild<QWidget *>(falha.Campo)) {
        if (HabilitarAoRecusar(falha.Campo))
            campo->setEnabled(true);
        campo->setFocus(Qt::OtherFocusReason);
    }
    return false;
}
