/*
 * Builds the register's search dialogs from field tables: a criteria panel, a criterion dialog
 * that returns one "LABEL-value" text, and the company/worker search window that returns the
 * chosen row as a TLocalizacao. TPainelCriterio serves both, and in it the first filled field, in
 * table order, alone makes the criterion. TfrmLocalizar keeps the companies or bonds it found
 * beside the result grid, row for row, and clears both when the page changes or a new search
 * starts, so a row index always refers to the current kind.
 */
#include "uLocalizar.h"

#include "unUtilitarios.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <tuple>

namespace
{

using U = TUtilitarios;

// The labels of the criteria: they head the criterion text, and Pesquisar compares against them to
// pick the lookup.
const QString kInscricao = QStringLiteral("INSCRICAO");
const QString kRazao = QStringLiteral("RAZAO");
const QString kPIS = QStringLiteral("PIS/PASEP");
const QString kNome = QStringLiteral("NOME");
const QString kProtocolo = QStringLiteral("PROTOCOLO");

// The column widths of the register: an inscription of 14 digits, a PIS of 11, names of 100
// characters, a protocol code of 60.
TCampoCriterio CampoInscricao()
{
    // Fields in order: edit name, caption, label, digits only, maximum length.
    return {QStringLiteral("edtInscricao"), QStringLiteral("Inscrição:"), kInscricao, true, 14};
}
TCampoCriterio CampoRazao()
{
    return {QStringLiteral("edtRazao"), QStringLiteral("Razão Social:"), kRazao, false, 100};
}
TCampoCriterio CampoPIS()
{
    return {QStringLiteral("edtPIS"), QStringLiteral("PIS/PASEP:"), kPIS, true, 11};
}
TCampoCriterio CampoNome()
{
    return {QStringLiteral("edtNome"), QStringLiteral("Nome:"), kNome, false, 100};
}
TCampoCriterio CampoProtocolo()
{
    return {QStringLiteral("edtProtocolo"), QStringLiteral("Protocolo:"), kProtocolo, true, 60};
}

// Typed letters turn upper-case at once, the cursor staying where it was.
void MaiusculasAoDigitar(QLineEdit *edit)
{
    // textEdited fires only on the user's edits, never on setText, so the handler does not call
    // itself again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        const QString maiusculas = texto.toUpper();
        // Text already upper-case is left alone, keeping the cursor and the edit untouched.
        if (maiusculas == texto)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(maiusculas);
        // Capped at the new length, since upper-casing can change the text's length.
        edit->setCursorPosition(qMin(cursor, static_cast<int>(edit->text().size())));
    });
}

QTableWidgetItem *Celula(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    // Selectable and enabled, never editable.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QString Categoria(int categoria)
{
    // Two digits with a leading zero: 1 becomes "01", 12 stays "12", and 123 shows in full.
    return QStringLiteral("%1").arg(categoria, 2, 10, QLatin1Char('0'));
}

} // namespace

// ------------------------------------------------------------------------------ field tables

QVector<TCampoCriterio> CamposLocalizarEmpresa(int modo)
{
    // Mode 1 adds the PIS field after the two company fields; any other mode gives only
    // inscription and company name.
    QVector<TCampoCriterio> campos{CampoInscricao(), CampoRazao()};
    if (modo == 1)
        campos.push_back(CampoPIS());
    return campos;
}

QVector<TCampoCriterio> CamposLocalizarProtocolo(int modo)
{
    // As with companies: mode 1 adds PIS after protocol and inscription.
    QVector<TCampoCriterio> campos{CampoProtocolo(), CampoInscricao()};
    if (modo == 1)
        campos.push_back(CampoPIS());
    return campos;
}

QVector<TCampoCriterio> CamposLocalizarTrabalhador()
{
    return {CampoPIS(), CampoNome()};
}

// ------------------------------------------------------------------------------ TPainelCriterio

TPainelCriterio::TPainelCriterio(const QVector<TCampoCriterio> &campos, QWidget *pai) : QWidget(pai), m_campos(campos)
{
    auto *layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const TCampoCriterio &campo : m_campos) {
        auto *edit = new QLineEdit(this);
        // Edit names carry a three-letter prefix that the label replaces with lbl: edtInscricao
        // gets lblInscricao.
        edit->setObjectName(campo.Nome);
        edit->setMaxLength(campo.Tamanho);
        // Digit fields take only 0 to 9; the others turn upper-case as typed.
        if (campo.SoDigitos)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        else
            MaiusculasAoDigitar(edit);
        auto *legenda = new QLabel(campo.Legenda, this);
        legenda->setObjectName(QStringLiteral("lbl") + campo.Nome.mid(3));
        legenda->setBuddy(edit);
        layout->addRow(legenda, edit);
        m_edits.push_back(edit);
    }
}

QString TPainelCriterio::ValorDo(int campo) const
{
    // Trimmed first, so a field holding only spaces counts as empty; digit fields then keep only
    // their digits.
    const QString texto = m_edits.at(campo)->text().trimmed();
    return m_campos.at(campo).SoDigitos ? U::ExtrairDigitos(texto) : texto.toUpper();
}

int TPainelCriterio::Preenchido() const
{
    // The first filled field wins and the later ones are ignored: an empty inscription with the
    // name "ACME" gives field 1; -1 when nothing is filled.
    for (int campo = 0; campo < m_edits.size(); ++campo)
        if (!ValorDo(campo).isEmpty())
            return campo;
    return -1;
}

QString TPainelCriterio::Rotulo() const
{
    const int campo = Preenchido();
    return campo < 0 ? QString() : m_campos.at(campo).Rotulo;
}

QString TPainelCriterio::Valor() const
{
    const int campo = Preenchido();
    return campo < 0 ? QString() : ValorDo(campo);
}

QString TPainelCriterio::Criterio() const
{
    const int campo = Preenchido();
    // A PIS of 12345678901 gives "PIS/PASEP-12345678901".
    return campo < 0 ? QString() : m_campos.at(campo).Rotulo + QLatin1Char('-') + ValorDo(campo);
}

QLineEdit *TPainelCriterio::Campo(const QString &nome) const
{
    for (QLineEdit *edit : m_edits)
        if (edit->objectName() == nome)
            return edit;
    return nullptr;
}

QLineEdit *TPainelCriterio::PrimeiroCampo() const
{
    // Null only for a panel built from an empty field table.
    return m_edits.isEmpty() ? nullptr : m_edits.first();
}

void TPainelCriterio::Limpar()
{
    for (QLineEdit *edit : m_edits)
        edit->clear();
}

// ------------------------------------------------------------------------------ TfrmCriterio

namespace
{

// The OK and Cancel buttons at the foot of a dialog, on the right.
std::pair<QPushButton *, QPushButton *> AdicionarOkCancelar(QDialog *dialogo, QVBoxLayout *layout)
{
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), dialogo);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), dialogo);
    ok->setObjectName(QStringLiteral("btnOk"));
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    return {ok, cancelar};
}

} // namespace

TfrmCriterio::TfrmCriterio(const QString &titulo, const QVector<TCampoCriterio> &campos, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCriterio"));
    setWindowTitle(titulo);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    m_painel = new TPainelCriterio(campos, this);
    m_painel->setObjectName(QStringLiteral("pnlCriterio"));
    layout->addWidget(m_painel);

    std::tie(m_ok, m_cancelar) = AdicionarOkCancelar(this, layout);
    // The default button, so Enter in any field accepts.
    m_ok->setDefault(true);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    if (QLineEdit *primeiro = m_painel->PrimeiroCampo())
        primeiro->setFocus();
}

QString TfrmCriterio::Criterio() const
{
    // Only an accepted dialog yields a criterion: Cancel or close gives empty text, as does OK
    // with every field empty.
    return result() == QDialog::Accepted ? m_painel->Criterio() : QString();
}

namespace
{

QString ExecutarCriterio(const QString &titulo, const QVector<TCampoCriterio> &campos)
{
    // Parented to the active window; with none active the dialog has no parent.
    TfrmCriterio dialogo(titulo, campos, QApplication::activeWindow());
    dialogo.exec();
    return dialogo.Criterio();
}

} // namespace

QString DialogoLocalizarEmpresa(int modo)
{
    return ExecutarCriterio(QStringLiteral("Localizar Empresa"), CamposLocalizarEmpresa(modo));
}

QString DialogoLocalizarProtocolo(int modo, const QString &texto)
{
    return ExecutarCriterio(texto, CamposLocalizarProtocolo(modo));
}

QString DialogoLocalizarTrabalhador()
{
    return ExecutarCriterio(QStringLiteral("Localizar Trabalhador"), CamposLocalizarTrabalhador());
}

// ------------------------------------------------------------------------------ TfrmLocalizar

TfrmLocalizar::TfrmLocalizar(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLocalizar"));
    setWindowTitle(QStringLiteral("Localizar Empresa/Trabalhador"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);

    auto *tipos = new QHBoxLayout;
    m_empresa = new QRadioButton(QStringLiteral("Empresa"), this);
    m_trabalhador = new QRadioButton(QStringLiteral("Trabalhador"), this);
    m_empresa->setObjectName(QStringLiteral("rbEmpresa"));
    m_trabalhador->setObjectName(QStringLiteral("rbTrabalhador"));
    m_empresa->setChecked(true);
    tipos->addWidget(m_empresa);
    tipos->addWidget(m_trabalhador);
    tipos->addStretch();
    layout->addLayout(tipos);

    auto *pesquisa = new QHBoxLayout;
    m_paginas = new QStackedWidget(this);
    m_paginas->setObjectName(QStringLiteral("pgCriterio"));
    // The company page always uses mode 0, so it has no PIS field.
    m_painelEmpresa = new TPainelCriterio(CamposLocalizarEmpresa(0), m_paginas);
    m_painelTrabalhador = new TPainelCriterio(CamposLocalizarTrabalhador(), m_paginas);
    m_painelEmpresa->setObjectName(QStringLiteral("pnlEmpresa"));
    m_painelTrabalhador->setObjectName(QStringLiteral("pnlTrabalhador"));
    m_paginas->addWidget(m_painelEmpresa);
    m_paginas->addWidget(m_painelTrabalhador);
    m_pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    m_pesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    // As the default button, Enter in a criteria field searches; the grid's event filter keeps
    // Enter there from searching again.
    m_pesquisar->setDefault(true);
    pesquisa->addWidget(m_paginas, 1);
    pesquisa->addWidget(m_pesquisar, 0, Qt::AlignBottom);
    layout->addLayout(pesquisa);

    m_resultado = new QTableWidget(this);
    m_resultado->setObjectName(QStringLiteral("tbResultado"));
    m_resultado->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultado->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultado->verticalHeader()->setVisible(false);
    m_resultado->horizontalHeader()->setStretchLastSection(true);
    m_resultado->installEventFilter(this);
    layout->addWidget(m_resultado, 1);

    std::tie(m_ok, m_cancelar) = AdicionarOkCancelar(this, layout);

    // The two radio buttons are exclusive siblings, so m_empresa toggles on either click and one
    // connection covers both pages.
    connect(m_empresa, &QRadioButton::toggled, this, &TfrmLocalizar::TrocarPagina);
    connect(m_pesquisar, &QPushButton::clicked, this, &TfrmLocalizar::Pesquisar);
    // Double-click confirms the row like OK.
    connect(m_resultado, &QTableWidget::cellDoubleClicked, this, &TfrmLocalizar::accept);
    connect(m_resultado, &QTableWidget::itemSelectionChanged, this, &TfrmLocalizar::AtualizarBotoes);
    connect(m_ok, &QPushButton::clicked, this, &TfrmLocalizar::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    resize(680, 420);
    // Sets the first page, the grid's columns and a disabled OK before the window shows.
    TrocarPagina();
}

QLineEdit *TfrmLocalizar::Campo(const QString &nome) const
{
    // The company panel is looked at first, then the worker panel.
    if (QLineEdit *edit = m_painelEmpresa->Campo(nome))
        return edit;
    return m_painelTrabalhador->Campo(nome);
}

bool TfrmLocalizar::PesquisandoEmpresa() const
{
    return m_empresa->isChecked();
}

TPainelCriterio *TfrmLocalizar::PainelAtual() const
{
    return PesquisandoEmpresa() ? m_painelEmpresa : m_painelTrabalhador;
}

void TfrmLocalizar::TrocarPagina()
{
    // Reached on every toggle, so PesquisandoEmpresa already holds the new page.
    m_paginas->setCurrentWidget(PainelAtual());
    LimparResultado();
    if (QLineEdit *primeiro = PainelAtual()->PrimeiroCampo())
        primeiro->setFocus();
}

void TfrmLocalizar::LimparResultado()
{
    // Both lists are cleared so that accept's index tests see only the current search.
    m_empresas.clear();
    m_vinculos.clear();
    m_resultado->clearContents();
    m_resultado->setRowCount(0);
    // Two columns for companies, six for workers; the headers follow the same choice.
    m_resultado->setColumnCount(PesquisandoEmpresa() ? 2 : 6);
    m_resultado->setHorizontalHeaderLabels(
        PesquisandoEmpresa()
            ? QStringList{QStringLiteral("Inscrição"), QStringLiteral("Razão Social")}
            : QStringList{QStringLiteral("Nome"), QStringLiteral("PIS/PASEP"), QStringLiteral("Categoria"),
                          QStringLiteral("Admissão"), QStringLiteral("Inscrição"), QStringLiteral("Razão Social")});
    // With no rows, OK turns disabled.
    AtualizarBotoes();
}

void TfrmLocalizar::Pesquisar()
{
    // Cleared before reading the criterion, so an empty or failed search never leaves old rows.
    LimparResultado();
    const TPainelCriterio *painel = PainelAtual();
    const QString rotulo = painel->Rotulo();
    const QString valor = painel->Valor();
    // Nothing filled: focus goes to the first field and no lookup runs.
    if (rotulo.isEmpty()) {
        painel->PrimeiroCampo()->setFocus();
        return;
    }
    if (PesquisandoEmpresa()) {
        // The filled field's label picks the lookup: inscription or name for companies, PIS or
        // name for workers.
        m_empresas = rotulo == kInscricao ? TPesquisaCadastro::EmpresasPorInscricao(valor)
                                          : TPesquisaCadastro::EmpresasPorNome(valor);
        MostrarEmpresas();
    } else {
        m_vinculos =
            rotulo == kPIS ? TPesquisaCadastro::VinculosPorPIS(valor) : TPesquisaCadastro::VinculosPorNome(valor);
        MostrarVinculos();
    }
    // An empty result shows the FE0092 message and leaves OK disabled.
    if (m_resultado->rowCount() == 0) {
        U::MostrarMensagem(QStringLiteral("FE0092"), TTipoDialogo::Informacao);
        return;
    }
    m_resultado->resizeColumnsToContents();
    // Selecting the first row fires itemSelectionChanged, which enables OK.
    m_resultado->selectRow(0);
    m_resultado->setFocus();
}

void TfrmLocalizar::MostrarEmpresas()
{
    // Rows follow m_empresas one for one, which accept relies on.
    m_resultado->setRowCount(static_cast<int>(m_empresas.size()));
    for (int linha = 0; linha < m_empresas.size(); ++linha) {
        const TEmpresaEncontrada &e = m_empresas.at(linha);
        m_resultado->setItem(linha, 0, Celula(TUtilitarios::FormatarInscricao(e.TipoInscricao, e.Inscricao)));
        m_resultado->setItem(linha, 1, Celula(e.RazaoSocial));
    }
}

void TfrmLocalizar::MostrarVinculos()
{
    // Rows follow m_vinculos one for one, as with companies.
    m_resultado->setRowCount(static_cast<int>(m_vinculos.size()));
    for (int linha = 0; linha < m_vinculos.size(); ++linha) {
        const TVinculoEncontrado &v = m_vinculos.at(linha);
        const TChaveVinculo &c = v.Chave;
        m_resultado->setItem(linha, 0, Celula(v.Nome));
        m_resultado->setItem(linha, 1, Celula(U::FormatarPIS(QString::number(c.PIS))));
        m_resultado->setItem(linha, 2, Celula(Categoria(c.Categoria)));
        m_resultado->setItem(linha, 3, Celula(U::DataParaTexto(c.DataAdmissao)));
        m_resultado->setItem(linha, 4, Celula(TUtilitarios::FormatarInscricao(c.TipoInscricao, c.Inscricao)));
        m_resultado->setItem(linha, 5, Celula(v.RazaoSocial));
    }
}

void TfrmLocalizar::AtualizarBotoes()
{
    // OK is enabled only while a row is selected.
    m_ok->setEnabled(!m_resultado->selectionModel()->selectedRows().isEmpty());
}

void TfrmLocalizar::accept()
{
    const QModelIndexList linhas = m_resultado->selectionModel()->selectedRows();
    if (linhas.isEmpty())
        return;
    // SingleSelection allows one row at most.
    const int linha = linhas.first().row();
    TLocalizacao escolha;
    // Only one list holds entries at a time, so the index tells the kind: in company mode
    // m_vinculos is empty, in worker mode m_empresas is. An index beyond both returns without
    // closing.
    if (linha < m_empresas.size()) {
        const TEmpresaEncontrada &e = m_empresas.at(linha);
        escolha.Tipo = QLatin1Char('E');
        escolha.TipoInscricao = e.TipoInscricao;
        escolha.Inscricao = e.Inscricao;
    } else if (linha < m_vinculos.size()) {
        const TChaveVinculo &c = m_vinculos.at(linha).Chave;
        escolha.Tipo = QLatin1Char('T');
        escolha.TipoInscricao = c.TipoInscricao;
        escolha.Inscricao = c.Inscricao;
        escolha.PIS = c.PIS;
        escolha.Categoria = c.Categoria;
        escolha.DataAdmissao = c.DataAdmissao;
    } else {
        return;
    }
    // m_localizacao is set only here, just before the dialog closes as Accepted.
    m_localizacao = escolha;
    QDialog::accept();
}

bool TfrmLocalizar::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter on the result confirms the row instead of searching again with the default button.
    if (objeto == m_resultado && evento->type() == QEvent::KeyPress) {
        // The cast holds because the event type was checked as KeyPress.
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            accept();
            // Returning true keeps the key from the grid and from the default button.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

TLocalizacao DialogoLocalizar()
{
    TfrmLocalizar janela(QApplication::activeWindow());
    // A rejected dialog yields a default TLocalizacao.
    if (janela.exec() != QDialog::Accepted)
        return {};
    return janela.Localizacao();
}
