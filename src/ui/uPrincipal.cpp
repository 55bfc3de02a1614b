#include "uPrincipal.h"

#include "uCentralizar.h"
#include "unSistema.h"
#include "unUtilitarios.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <QToolBar>
#include <QTreeWidget>

TfrmPrincipal::TfrmPrincipal(QWidget *pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QString::fromUtf8(TituloSistema));
    try {
        m_versao = TUtilitarios::VersaoSistema(true);
    } catch (const std::exception &erro) {
        TUtilitarios::TratarExcecao(objectName(), erro);
    }
    CriarMenus();
    CriarBarraFerramentas();
    CriarArea();
    statusBar()->showMessage(QStringLiteral("Versão ") + m_versao.trimmed());
    resize(738, 590);
}

QMenu *TfrmPrincipal::Menu(const QString &titulo, const QStringList &entradas, QMenu *pai)
{
    QMenu *menu = pai ? pai->addMenu(titulo) : menuBar()->addMenu(titulo);
    for (const QString &entrada : entradas) {
        if (entrada == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction *acao = menu->addAction(entrada);
        // Commands are enabled as the operations behind them arrive.
        acao->setEnabled(false);
    }
    return menu;
}

void TfrmPrincipal::CriarMenus()
{
    QMenu *arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    Menu(QStringLiteral("&Novo"), {QStringLiteral("&Empresa"), QStringLiteral("&Trabalhador")}, arquivo);
    for (const QString &t : {QStringLiteral("Al&terar"), QStringLiteral("Excl&uir"), QStringLiteral("&Importar Folha")})
        arquivo->addAction(t)->setEnabled(false);
    Acao({QStringLiteral("&Arquivo"), QStringLiteral("Al&terar")})->setShortcut(Qt::Key_F8);
    Acao({QStringLiteral("&Arquivo"), QStringLiteral("Excl&uir")})->setShortcut(Qt::Key_F9);
    arquivo->addSeparator();
    QAction *sair = arquivo->addAction(QStringLiteral("&Sair"));
    connect(sair, &QAction::triggered, this, &QWidget::close);

    Menu(QStringLiteral("&Editar"), {QStringLiteral("Marcar Participação"), QStringLiteral("Desmarcar Participação"),
                                     QStringLiteral("&Retirar Fechamento"), QStringLiteral("&Localizar")});
    QMenu *exibir = Menu(QStringLiteral("E&xibir"), {QStringLiteral("Arquivos &Gerados para Envio à NOLVA"),
                                                     QStringLiteral("&Saldo Rescisório"),
                                                     QStringLiteral("Arquivo &Reenvio Rejeitado")});
    exibir->actions().last()->setVisible(false);

    QMenu *relatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    Menu(QStringLiteral("&Cadastro"), {QStringLiteral("&Empresa"), QStringLiteral("&Trabalhador"), QStringLiteral("&Alteração Cadastral")}, relatorios);
    Menu(QStringLiteral("&Inconsistência"), {QStringLiteral("&Folha de Pagamento"), QStringLiteral("Fe&chamento"),
                                            QStringLiteral("&Arquivo de Saldo &Rescisório"),
                                            QStringLiteral("Arquivo Guias &Processadas na NOLVA")}, relatorios);
    for (const QString &t : {QStringLiteral("&Ocorrência Arquivo Saldo Rescisório"), QStringLiteral("Oco&rrência Chave Identificação")})
        relatorios->addAction(t)->setEnabled(false);
    Menu(QStringLiteral("&Guias"), {QStringLiteral("Por &Guias"), QStringLiteral("Por &Protocolo")}, relatorios);

    QMenu *ferramentas = menuBar()->addMenu(QStringLiteral("&Ferramentas"));
    Menu(QStringLiteral("&Carga"), {QStringLiteral("Guias &Processadas na NOLVA"), QStringLiteral("&Valor para Fins Rescisórios"),
                                    QStringLiteral("Ocorrência Chave Identificação"), QStringLiteral("&Índices do FGTS")}, ferramentas);
    Menu(QStringLiteral("&Gerar"), {QStringLiteral("Solicitação de Saldo &Rescisório"),
                                    QStringLiteral("Solicitação de Reenvio de Guias &Processadas na NOLVA")}, ferramentas);
    for (const QString &t : {QStringLiteral("&Fazer Backup"), QStringLiteral("&Restaurar Backup")})
        ferramentas->addAction(t)->setEnabled(false);
    QAction *antigo = ferramentas->addAction(QStringLiteral("Restaurar Backup versão 1.3.3"));
    antigo->setVisible(false);
    antigo->setEnabled(false);

    QMenu *ajuda = menuBar()->addMenu(QStringLiteral("A&juda"));
    QAction *ajudaAcao = ajuda->addAction(QStringLiteral("&Ajuda"));
    ajudaAcao->setShortcut(Qt::Key_F1);
    ajudaAcao->setEnabled(false);
    ajuda->addAction(QStringLiteral("Site da &NOLVA"))->setEnabled(false);
    QAction *sobre = ajuda->addAction(QStringLiteral("&Sobre ..."));
    connect(sobre, &QAction::triggered, this, &TfrmPrincipal::Sobre);
}

void TfrmPrincipal::CriarBarraFerramentas()
{
    QToolBar *barra = addToolBar(QStringLiteral("Ferramentas"));
    barra->setObjectName(QStringLiteral("tbPrincipal"));
    barra->setMovable(false);
    for (const QString &t : {QStringLiteral("Novo"), QStringLiteral("Alterar"), QStringLiteral("Excluir"), QStringLiteral("Importar Folha"),
                             QStringLiteral("Relatórios"), QStringLiteral("Localizar"), QStringLiteral("Ajuda")})
        barra->addAction(t)->setEnabled(false);
    QAction *sair = barra->addAction(QStringLiteral("Sair"));
    connect(sair, &QAction::triggered, this, &QWidget::close);
}

void TfrmPrincipal::CriarArea()
{
    auto *divisor = new QSplitter(this);
    auto *esquerda = new QWidget(divisor);
    esquerda->setMinimumWidth(50);
    auto *coluna = new QVBoxLayout(esquerda);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    // One tree serves both tabs: the tab chooses which lines it shows.
    m_abas = new QTabBar(esquerda);
    m_abas->addTab(QStringLiteral("&Cadastro"));
    m_abas->addTab(QStringLiteral("&Movimento"));
    m_arvore = new QTreeWidget(esquerda);
    m_arvore->setObjectName(QStringLiteral("tvArvore"));
    m_arvore->setHeaderHidden(true);
    m_arvore->setSortingEnabled(true);
    m_arvore->sortByColumn(0, Qt::AscendingOrder);
    m_arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    coluna->addWidget(m_abas);
    coluna->addWidget(m_arvore, 1);
    m_editores = new QStackedWidget(divisor);
    m_editores->addWidget(new QLabel(QString(), m_editores));
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({250, 488});
    setCentralWidget(divisor);
}

QAction *TfrmPrincipal::Acao(const QStringList &caminho) const
{
    QList<QAction *> acoes = menuBar()->actions();
    QAction *encontrada = nullptr;
    for (const QString &titulo : caminho) {
        encontrada = nullptr;
        for (QAction *a : acoes)
            if (a->text() == titulo) {
                encontrada = a;
                break;
            }
        if (!encontrada)
            return nullptr;
        acoes = encontrada->menu() ? encontrada->menu()->actions() : QList<QAction *>();
    }
    return encontrada;
}

void TfrmPrincipal::Sobre()
{
    QMessageBox::about(this, QString::fromUtf8(TituloSistema),
                       QStringLiteral("TORV ELETRÔNICA %1\n\nRecolhimento rescisório do FGTS.").arg(m_versao.trimmed()));
}

void TfrmPrincipal::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    centralizarForm(this);
}

void TfrmPrincipal::closeEvent(QCloseEvent *evento)
{
    QMainWindow::closeEvent(evento);
    if (evento->isAccepted())
        emit fechada();
}

void TfrmPrincipal::ExecutarModal()
{
    QEventLoop laco;
    connect(this, &TfrmPrincipal::fechada, &laco, &QEventLoop::quit);
    show();
    laco.exec();
}
