/*
 * Builds the main window and drives its tree. The constructor registers the window as the single
 * instance and its register as the active tree, reads the version, and builds the splitter (tab
 * bar and tree on the left, editor panel on the right), the menus and the tool bar. It then fills
 * the tree behind a splash and the wait cursor. TArvore holds the records and TVisaoArvoreQt
 * mirrors them in the QTreeWidget; selection, tab changes and context menus are wired to handlers
 * of the class. Sair clears the temporary folder and closes the database before closing the
 * window, and ExecutarModal makes that close end a local event loop.
 */
#include "uPrincipal.h"
#include "uUtilitariosTela.h"

#include "uCentralizar.h"
#include "uPainelEditores.h"
#include "uVisaoArvoreQt.h"
#include "unPastas.h"
#include "unSistema.h"
#include "unUtilitarios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// The constructor sets this, and the destructor clears it only if it still points at that window,
// so Instancia returns null once the window is gone.
TfrmPrincipal *g_principal = nullptr;

// The small window shown while the register is read at start-up.
class TSplash : public QWidget
{
public:
    TSplash() : QWidget(nullptr, Qt::SplashScreen)
    {
        setWindowTitle(QStringLiteral("Carregando Dados ..."));
        auto *coluna = new QVBoxLayout(this);
        coluna->addWidget(new QLabel(QStringLiteral("Inicializando sistema ..."), this));
        show();
        // processEvents lets the splash paint at once, before Recarregar keeps the thread busy.
        QApplication::processEvents();
    }
};

} // namespace

TfrmPrincipal::TfrmPrincipal(QWidget *pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QString::fromUtf8(TituloSistema));
    g_principal = this;
    DefinirArvoreAtiva(&m_arvore);
    // A failure to read the version is reported, and construction goes on with an empty version in
    // the status bar.
    try {
        m_versao = TUtilitarios::VersaoSistema(true);
    } catch (const std::exception &erro) {
        TUtilitarios::TratarExcecao(objectName(), erro);
    }
    CriarArea();
    CriarMenus();
    CriarBarraFerramentas();
    CriarMenusContexto();
    statusBar()->showMessage(QStringLiteral("Versão ") + m_versao.trimmed());
    resize(738, 590);

    ComCursorEspera([this] {
        // The splash lives only for the lambda's scope, so it closes as soon as the tree is filled
        // or the load throws.
        TSplash splash;
        Recarregar();
    });
}

TfrmPrincipal::~TfrmPrincipal()
{
    if (g_principal == this)
        g_principal = nullptr;
    // Members are destroyed in reverse order, so m_visao goes before m_arvore; detaching the view
    // here keeps the register from holding a pointer to a destroyed view.
    m_arvore.DefinirVisao(nullptr);
}

TfrmPrincipal *TfrmPrincipal::Instancia()
{
    return g_principal;
}

void TfrmPrincipal::CriarArea()
{
    auto *divisor = new QSplitter(this);
    auto *esquerda = new QWidget(divisor);
    esquerda->setMinimumWidth(50);
    auto *coluna = new QVBoxLayout(esquerda);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    // One tree serves both tabs: the tab decides what the selected line means.
    m_abas = new QTabBar(esquerda);
    m_abas->setObjectName(QStringLiteral("tabArvore"));
    m_abas->addTab(QStringLiteral("&Cadastro"));
    m_abas->addTab(QStringLiteral("&Movimento"));
    m_arvoreVisual = new QTreeWidget(esquerda);
    m_arvoreVisual->setObjectName(QStringLiteral("tvArvore"));
    m_arvoreVisual->setHeaderHidden(true);
    m_arvoreVisual->setSortingEnabled(true);
    m_arvoreVisual->sortByColumn(0, Qt::AscendingOrder);
    m_arvoreVisual->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_arvoreVisual->setContextMenuPolicy(Qt::CustomContextMenu);
    m_arvoreVisual->setUniformRowHeights(true);
    coluna->addWidget(m_abas);
    coluna->addWidget(m_arvoreVisual, 1);
    m_painel = new TPainelEditores(divisor);
    // Only the editor panel takes extra width on resize; the tree keeps 250 of the initial 738
    // pixels.
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({250, 488});
    setCentralWidget(divisor);

    m_visao = std::make_unique<TVisaoArvoreQt>(m_arvoreVisual);
    m_arvore.DefinirVisao(m_visao.get());
    connect(m_arvoreVisual, &QTreeWidget::currentItemChanged, this, [this] { AoSelecionar(); });
    connect(m_arvoreVisual, &QWidget::customContextMenuRequested, this, &TfrmPrincipal::MostrarMenuContexto);
    connect(m_abas, &QTabBar::currentChanged, this, &TfrmPrincipal::MudarAba);
}

TAba TfrmPrincipal::Aba() const
{
    // Any index other than 1 counts as Cadastro, including -1 when the bar has no tabs.
    return m_abas->currentIndex() == 1 ? TAba::Movimento : TAba::Cadastro;
}

void TfrmPrincipal::ComCursorEspera(const std::function<void()> &trabalho)
{
    const UtilitariosTela::TCursorEspera espera;
    try {
        trabalho();
    } catch (const std::exception &erro) {
        // Told here, before it would have to cross the toolkit's event handling.
        TUtilitarios::TratarExcecao(objectName(), erro);
    }
}

void TfrmPrincipal::Recarregar()
{
    CarregarDataPagamento();
    bool preenchida = false;
    try {
        preenchida = m_arvore.Preencher();
    } catch (const std::exception &erro) {
        TUtilitarios::TratarExcecao(objectName(), erro);
    }
    // The first record is selected only when the fill returned true and produced lines; an
    // exception leaves preenchida false, so nothing is selected.
    if (preenchida && m_arvore.Quantidade() > 0)
        Selecionar(m_arvore.Registros().first().No);
}

void TfrmPrincipal::Selecionar(TIdNo no)
{
    QTreeWidgetItem *item = m_visao->Item(no);
    if (!item)
        return;
    for (QTreeWidgetItem *pai = item->parent(); pai; pai = pai->parent())
        pai->setExpanded(true);
    // setCurrentItem emits currentItemChanged only when the item actually changes, so for the item
    // already current AoSelecionar is called directly to reload its editor.
    if (m_arvoreVisual->currentItem() == item)
        AoSelecionar();
    else
        m_arvoreVisual->setCurrentItem(item);
    m_arvoreVisual->scrollToItem(item);
}

const TRecArvore *TfrmPrincipal::LinhaSelecionada()
{
    const TIdNo no = TVisaoArvoreQt::No(m_arvoreVisual->currentItem());
    // A node of 0, or one the register cannot find, gives null; LocalizarNo also makes the line
    // current in the register, which is what Atual then returns.
    if (no == 0 || !m_arvore.LocalizarNo(no))
        return nullptr;
    return &m_arvore.Atual();
}

void TfrmPrincipal::HabilitarJanela(bool ativo, bool painelAtivo)
{
    m_abas->setEnabled(ativo);
    m_arvoreVisual->setEnabled(ativo);
    for (QAction *menu : menuBar()->actions())
        menu->setEnabled(ativo);
    m_barra->setEnabled(ativo);
    // When enabling, the panel is always re-enabled and focus goes back to the tree; when
    // disabling, painelAtivo lets the editor stay usable while the rest is locked, as
    // AlterarSelecionado does.
    if (ativo) {
        m_painel->setEnabled(true);
        m_arvoreVisual->setFocus();
    } else {
        m_painel->setEnabled(painelAtivo);
    }
}

void TfrmPrincipal::Sair()
{
    m_painel->Liberar();
    const QString temp = Pastas::Caminho(QStringLiteral("TEMP"));
    if (QDir(temp).exists())
        TUtilitarios::ApagarArquivosPasta(temp);
    try {
        Sistema::FecharBaseDados();
    } catch (...) {
        return; // a failure to let go of the database ends the command silently
    }
    close();
}

void TfrmPrincipal::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    // The window is centred after the base class has shown it.
    centralizarForm(this);
}

void TfrmPrincipal::closeEvent(QCloseEvent *evento)
{
    QMainWindow::closeEvent(evento);
    // fechada is emitted only for an accepted close, so a refused close does not end the loop of
    // ExecutarModal.
    if (evento->isAccepted())
        emit fechada();
}

void TfrmPrincipal::ExecutarModal()
{
    // The local loop blocks the caller until fechada quits it, while events keep being processed.
    QEventLoop laco;
    connect(this, &TfrmPrincipal::fechada, &laco, &QEventLoop::quit);
    show();
    laco.exec();
}
