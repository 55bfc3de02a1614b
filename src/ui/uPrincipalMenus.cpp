// The main window's menu bar, tool bar and context menus, and what the selected line allows.
#include "uPrincipal.h"

#include "uArquivosEnviadosNolva.h"
#include "uCargaChaveIdentificacao.h"
#include "uConfAtualSaldoRescisorio.h"
#include "uConsultaSaldoCarregadoIS.h"
#include "uIcones.h"
#include "uImportarFolha.h"
#include "uReciboProtocolo.h"
#include "uReenvioGuias.h"
#include "uRelatorioInconsistencias.h"
#include "uRelatoriosCadastro.h"
#include "uRetornoGuia.h"
#include "uSelecaoGuias.h"
#include "uSolicitacaoIS.h"
#include "uVisaoArvoreQt.h"
#include "unInconsistencia.h"

#include <QMenuBar>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <exception>

namespace
{

// Entries whose operations arrive later: shown, and disabled.
void Entradas(QMenu *menu, const QStringList &textos)
{
    // Each text becomes its own action with no triggered connection. It is never added to
    // m_disponiveis, so AplicarEstado cannot enable it later.
    for (const QString &texto : textos)
        menu->addAction(texto)->setEnabled(false);
}

} // namespace

// The report entries, as the menu bar and the tool bar's drop-down show them. The inconsistency
// reports are one command each, shared by both places.
void TfrmPrincipal::EntradasRelatorios(QMenu *menu, bool barra)
{
    // One action per command, shared by the menu bar and the tool bar's drop-down.
    const auto entrada = [this](QMenu *destino, const QString &texto, const char *nome, void (*comando)(QWidget *)) {
        // The action is looked up by object name among the window's direct children. The first
        // call creates it, and the later call (menu bar or tool bar drop-down) finds it and adds
        // the same object to its own menu. One enable or disable then covers both places.
        QAction *acao = findChild<QAction *>(QLatin1String(nome), Qt::FindDirectChildrenOnly);
        if (!acao) {
            acao = new QAction(texto, this);
            acao->setObjectName(QLatin1String(nome));
            // The command is a free function that receives the window as parent. The window is
            // disabled while it runs and enabled again once it returns.
            connect(acao, &QAction::triggered, this, [this, comando] {
                HabilitarJanela(false);
                comando(this);
                HabilitarJanela(true);
            });
            // Only actions listed in m_disponiveis can be enabled by AplicarEstado's habilitar.
            // Registration happens here, at creation, so each shared action is listed once.
            m_disponiveis << acao;
        }
        destino->addAction(acao);
    };
    QMenu *cadastro = menu->addMenu(QStringLiteral("&Cadastro"));
    entrada(cadastro, QStringLiteral("&Empresa"), "acaoRelatorioEmpresas", RelatoriosCadastro::Empresas);
    entrada(cadastro, QStringLiteral("&Trabalhador"), "acaoRelatorioTrabalhadores", RelatoriosCadastro::Trabalhadores);
    entrada(cadastro, QStringLiteral("&Alteração Cadastral"), "acaoRelatorioAlteracoes",
            RelatoriosCadastro::AlteracoesCadastrais);
    QMenu *inconsistencia = menu->addMenu(QStringLiteral("&Inconsistência"));
    // The first call builds the four inconsistency actions and keeps them in m_inconsistencias.
    // The second call finds the list filled and adds those same objects, so both menus trigger the
    // same actions.
    if (m_inconsistencias.isEmpty()) {
        struct TEntrada {
            const char *texto;
            const char *nome;
            int tipo;
        };
        // Static table of text, object name and file type. Each row becomes one action whose file
        // type is captured by value for RelatorioInconsistencias.
        static const TEntrada entradas[] = {
            {"&Folha de Pagamento", "acaoInconsistenciaFolha", TInconsistencia::ArquivoFolha},
            {"Fe&chamento", "acaoInconsistenciaFechamento", TInconsistencia::ArquivoRescisorio},
            {"&Arquivo de Saldo &Rescisório", "acaoInconsistenciaSaldo", TInconsistencia::ArquivoSaldos},
            {"Arquivo Guias &Processadas na NOLVA", "acaoInconsistenciaGuiasProcessadas",
             TInconsistencia::ArquivoRetorno},
        };
        for (const TEntrada &e : entradas) {
            // The texts carry accented letters, so they are read as UTF-8 rather than Latin-1.
            QAction *acao = inconsistencia->addAction(QString::fromUtf8(e.texto));
            acao->setObjectName(QLatin1String(e.nome));
            connect(acao, &QAction::triggered, this, [this, tipo = e.tipo] { RelatorioInconsistencias(tipo); });
            m_disponiveis << acao;
            m_inconsistencias << acao;
        }
    } else {
        // Same actions as the first call, in the same order, so the two inconsistency submenus
        // stay identical.
        inconsistencia->addActions(m_inconsistencias);
    }
    entrada(menu, QStringLiteral("&Ocorrência Arquivo Saldo Rescisório"), "acaoRelatorioOcorrenciasSaldo",
            RelatoriosCadastro::OcorrenciasSaldo);
    entrada(menu, QStringLiteral("Oco&rrência Chave Identificação"), "acaoConsultaChaveIdentificacao",
            RelatoriosCadastro::ConsultarChaveIdentificacao);
    QMenu *guias = menu->addMenu(QStringLiteral("&Guias"));
    // Unlike the other entries, this action is created again on each call, giving one action per
    // place. The object name depends on barra, so the two actions keep distinct names.
    QAction *porGuias = guias->addAction(QStringLiteral("Por &Guias"));
    porGuias->setObjectName(barra ? QStringLiteral("acaoPorGuiasBarra") : QStringLiteral("acaoPorGuias"));
    connect(porGuias, &QAction::triggered, this, [this] {
        HabilitarJanela(false);
        const bool excluiu = FiltrarGuias(this);
        HabilitarJanela(true);
        // The tree already shows the bonds back to closed; the selected line's panel follows.
        if (const TRecArvore *linha = excluiu ? LinhaSelecionada() : nullptr)
            Selecionar(linha->No);
    });
    // Listed here so AplicarEstado can enable it.
    m_disponiveis << porGuias;
    entrada(guias, QStringLiteral("Por &Protocolo"), "acaoPorProtocolo", ImportarReciboProtocolo);
    // The menu bar's version ends here. Only the tool bar drop-down gets the trailing disabled and
    // hidden entries.
    if (!barra)
        return;
    Entradas(menu, {QStringLiteral("Arquivo Guias para R&ecolhimento")});
    // These entries are disabled and hidden, have no connection and are not in m_disponiveis, so
    // nothing shows or enables them.
    for (const QString &oculta : {QStringLiteral("Arquivos Enviados à Nolva"), QStringLiteral("Saldo Rescisório")}) {
        QAction *acao = menu->addAction(oculta);
        acao->setEnabled(false);
        acao->setVisible(false);
    }
}

// Used by the inconsistency actions, by Fechar after a failed generation and by InformarRecusados.
// The window stays disabled while the report is built under the wait cursor.
void TfrmPrincipal::RelatorioInconsistencias(int tipoArquivo)
{
    HabilitarJanela(false);
    ComCursorEspera([this, tipoArquivo] { MostrarRelatorioInconsistencias(this, tipoArquivo); });
    HabilitarJanela(true);
}

// Adds an action to the menu and names it. With a member function, it connects triggered to it and
// registers the action as available. With a null pointer, as for the hidden old-restore entry, the
// action is disabled and never registered, so AplicarEstado keeps it off. It returns the action so
// callers can store it in m_acoes or set a shortcut or icon.
QAction *TfrmPrincipal::Comando(QMenu *menu, const QString &texto, const char *nome, void (TfrmPrincipal::*acao)())
{
    QAction *comando = menu->addAction(texto);
    comando->setObjectName(QLatin1String(nome));
    if (acao) {
        connect(comando, &QAction::triggered, this, acao);
        m_disponiveis << comando;
    } else {
        comando->setEnabled(false);
    }
    return comando;
}

void TfrmPrincipal::ImportarFolhaPagamento()
{
    HabilitarJanela(false);
    bool rodou = false;
    // The window comes back, and the tree is read again, even when the end report raises.
    const auto fim = qScopeGuard([this, &rodou] {
        HabilitarJanela(true);
        if (rodou || std::uncaught_exceptions() > 0)
            Recarregar();
    });
    rodou = ImportarFolhaPrincipal(this, m_escolherFolha);
}

void TfrmPrincipal::CriarMenus()
{
    // Fills m_acoes with the menu actions that CriarBarraFerramentas and CriarMenusContexto later
    // add, forward to or take icons from. This method must therefore run before both.
    QMenu *arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    QMenu *novo = arquivo->addMenu(QStringLiteral("&Novo"));
    m_acoes.novoEmpresa = Comando(novo, QStringLiteral("&Empresa"), "acaoNovaEmpresa", &TfrmPrincipal::NovaEmpresa);
    m_acoes.novoTrabalhador =
        Comando(novo, QStringLiteral("&Trabalhador"), "acaoNovoTrabalhador", &TfrmPrincipal::NovoTrabalhador);
    m_acoes.alterar = Comando(arquivo, QStringLiteral("Al&terar"), "acaoAlterar", &TfrmPrincipal::AlterarSelecionado);
    // F8 and F9 live on the menu actions. The tool bar's Alterar and Excluir buttons forward to
    // these same actions.
    m_acoes.alterar->setShortcut(Qt::Key_F8);
    m_acoes.excluir = Comando(arquivo, QStringLiteral("Excl&uir"), "acaoExcluir", &TfrmPrincipal::ExcluirSelecionado);
    m_acoes.excluir->setShortcut(Qt::Key_F9);
    m_acoes.importarFolha = Comando(arquivo, QStringLiteral("&Importar Folha"), "acaoImportarFolha",
                                    &TfrmPrincipal::ImportarFolhaPagamento);
    arquivo->addSeparator();
    Comando(arquivo, QStringLiteral("&Sair"), "acaoSair", &TfrmPrincipal::Sair);

    // Kept in a member so that aboutToShow can be connected.
    m_menuEditar = menuBar()->addMenu(QStringLiteral("&Editar"));
    m_acoes.marcar =
        Comando(m_menuEditar, QStringLiteral("Marcar Participação"), "acaoMarcar", &TfrmPrincipal::MarcarParticipacao);
    m_acoes.desmarcar = Comando(m_menuEditar, QStringLiteral("Desmarcar Participação"), "acaoDesmarcar",
                                &TfrmPrincipal::DesmarcarParticipacao);
    m_acoes.retirar = Comando(m_menuEditar, QStringLiteral("&Retirar Fechamento"), "acaoRetirarFechamento",
                              &TfrmPrincipal::RetirarFechamento);
    m_acoes.localizar = Comando(m_menuEditar, QStringLiteral("&Localizar"), "acaoLocalizar", &TfrmPrincipal::Localizar);
    m_acoes.localizar->setIcon(Icones::Acao("edit-find"));
    // Selection can change while the menu is closed, so enabled and visible states are recomputed
    // each time it opens.
    connect(m_menuEditar, &QMenu::aboutToShow, this, [this] { AtualizarMenus(); });

    QMenu *exibir = menuBar()->addMenu(QStringLiteral("E&xibir"));
    QAction *arquivosGerados = exibir->addAction(QStringLiteral("Arquivos &Gerados para Envio à NOLVA"));
    arquivosGerados->setObjectName(QStringLiteral("acaoArquivosGerados"));
    // ConsultarArquivosGerados returns true when it deleted something. Only then is the current
    // line selected again to refresh its panel.
    connect(arquivosGerados, &QAction::triggered, this, [this] {
        HabilitarJanela(false);
        const bool excluiu = ConsultarArquivosGerados(this);
        HabilitarJanela(true);
        if (const TRecArvore *linha = excluiu ? LinhaSelecionada() : nullptr)
            Selecionar(linha->No);
    });
    m_disponiveis << arquivosGerados;
    QAction *consultaSaldo = exibir->addAction(QStringLiteral("&Saldo Rescisório"));
    consultaSaldo->setObjectName(QStringLiteral("acaoConsultaSaldo"));
    connect(consultaSaldo, &QAction::triggered, this, [this] {
        HabilitarJanela(false);
        const bool excluiu = ConsultarSaldoRescisorio(this);
        HabilitarJanela(true);
        // The tree already shows the change; the selected line's panel is shown again from it.
        if (const TRecArvore *linha = excluiu ? LinhaSelecionada() : nullptr)
            Selecionar(linha->No);
    });
    m_disponiveis << consultaSaldo;
    // Entradas appends at the end, so actions().last() is the entry just added, which is then
    // hidden as well as disabled.
    Entradas(exibir, {QStringLiteral("Arquivo &Reenvio Rejeitado")});
    exibir->actions().last()->setVisible(false);

    // Menu bar version (barra false): no Por Guias bar name and no trailing hidden entries.
    EntradasRelatorios(menuBar()->addMenu(QStringLiteral("&Relatórios")), false);

    QMenu *ferramentas = menuBar()->addMenu(QStringLiteral("&Ferramentas"));
    QMenu *carga = ferramentas->addMenu(QStringLiteral("&Carga"));
    QAction *retornoGuias = carga->addAction(QStringLiteral("Guias &Processadas na NOLVA"));
    retornoGuias->setObjectName(QStringLiteral("acaoRetornoGuias"));
    connect(retornoGuias, &QAction::triggered, this, [this] {
        HabilitarJanela(false);
        // The tree is read again only when the load reports a change.
        const bool mudou = CarregarRetornoGuias(this);
        HabilitarJanela(true);
        if (mudou)
            Recarregar();
    });
    m_disponiveis << retornoGuias;
    QAction *cargaSaldo = carga->addAction(QStringLiteral("&Valor para Fins Rescisórios"));
    cargaSaldo->setObjectName(QStringLiteral("acaoCargaSaldo"));
    connect(cargaSaldo, &QAction::triggered, this, [this] {
        HabilitarJanela(false);
        const bool mudou = CarregarSaldoRescisorio(this);
        HabilitarJanela(true);
        if (mudou)
            Recarregar();
    });
    m_disponiveis << cargaSaldo;
    QAction *cargaChaves = carga->addAction(QStringLiteral("Ocorrência Chave Identificação"));
    cargaChaves->setObjectName(QStringLiteral("acaoCargaChaveIdentificacao"));
    connect(cargaChaves, &QAction::triggered, this, [this] {
        HabilitarJanela(false);
        // The result is ignored, so the tree is not read again after this load.
        CarregarChaveIdentificacao(this);
        HabilitarJanela(true);
    });
    m_disponiveis << cargaChaves;
    Comando(carga, QStringLiteral("&Índices do FGTS"), "acaoIndicesFgts", &TfrmPrincipal::ImportarIndicesFgts);
    QMenu *gerar = ferramentas->addMenu(QStringLiteral("&Gerar"));
    QAction *solicitacaoSaldo = gerar->addAction(QStringLiteral("Solicitação de Saldo &Rescisório"));
    solicitacaoSaldo->setObjectName(QStringLiteral("acaoSolicitacaoSaldo"));
    connect(solicitacaoSaldo, &QAction::triggered, this, [this] {
        HabilitarJanela(false);
        // The tree's Quantidade() is handed to the request dialog.
        SolicitarSaldoRescisorio(this, m_arvore.Quantidade());
        HabilitarJanela(true);
    });
    m_disponiveis << solicitacaoSaldo;
    QAction *reenvioGuias = gerar->addAction(QStringLiteral("Solicitação de Reenvio de Guias &Processadas na NOLVA"));
    reenvioGuias->setObjectName(QStringLiteral("acaoReenvioGuias"));
    connect(reenvioGuias, &QAction::triggered, this, [this] {
        HabilitarJanela(false);
        SolicitarReenvioGuias(this);
        HabilitarJanela(true);
    });
    m_disponiveis << reenvioGuias;
    Comando(ferramentas, QStringLiteral("&Fazer Backup"), "acaoFazerBackup", &TfrmPrincipal::FazerBackup);
    Comando(ferramentas, QStringLiteral("&Restaurar Backup"), "acaoRestaurarBackup", &TfrmPrincipal::RestaurarBackup);
    // No member function is given, so Comando leaves the entry disabled; it is also hidden.
    Comando(ferramentas, QStringLiteral("Restaurar Backup versão 1.3.3"), "acaoRestaurarBackupAntigo")
        ->setVisible(false);

    QMenu *ajuda = menuBar()->addMenu(QStringLiteral("A&juda"));
    // Help has no content: F1 and the entry do nothing, as users of the program know it.
    QAction *ajudaAcao = ajuda->addAction(QStringLiteral("&Ajuda"));
    ajudaAcao->setObjectName(QStringLiteral("acaoAjuda"));
    // WindowShortcut lets F1 fire from anywhere in this window. Nothing is connected, so it does
    // nothing.
    ajudaAcao->setShortcut(Qt::Key_F1);
    ajudaAcao->setShortcutContext(Qt::WindowShortcut);
    Comando(ajuda, QStringLiteral("Site da &NOLVA"), "acaoSite", &TfrmPrincipal::AbrirSite);
    Comando(ajuda, QStringLiteral("&Sobre ..."), "acaoSobre", &TfrmPrincipal::Sobre);
}

void TfrmPrincipal::CriarBarraFerramentas()
{
    // Fixed in place, with text under each icon.
    m_barra = addToolBar(QStringLiteral("Ferramentas"));
    m_barra->setObjectName(QStringLiteral("tbPrincipal"));
    m_barra->setMovable(false);
    m_barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    // The drop-down holds the very actions from the Arquivo > Novo menu, so their enabled state
    // and triggers are shared.
    auto *novo = new QMenu(this);
    novo->addAction(m_acoes.novoEmpresa);
    novo->addAction(m_acoes.novoTrabalhador);
    m_acoes.barraNovo = m_barra->addAction(Icones::Acao("document-new"), QStringLiteral("Novo"));
    m_acoes.barraNovo->setObjectName(QStringLiteral("btnNovo"));
    m_acoes.barraNovo->setMenu(novo);
    m_acoes.barraAlterar = m_barra->addAction(Icones::Acao("document-properties"), QStringLiteral("Alterar"));
    m_acoes.barraAlterar->setObjectName(QStringLiteral("btnAlterar"));
    m_acoes.barraExcluir = m_barra->addAction(Icones::Acao("edit-delete"), QStringLiteral("Excluir"));
    m_acoes.barraExcluir->setObjectName(QStringLiteral("btnExcluir"));
    QAction *importar = m_barra->addAction(Icones::Acao("document-open"), QStringLiteral("Importar Folha"));
    importar->setObjectName(QStringLiteral("btnImportarFolha"));
    // Forwards to the menu action's trigger, so the import runs through ImportarFolhaPagamento's
    // single connection.
    connect(importar, &QAction::triggered, m_acoes.importarFolha, &QAction::trigger);
    m_disponiveis << importar;
    auto *relatorios = new QMenu(this);
    // Reuses the shared report actions created by whichever of the two EntradasRelatorios calls
    // ran first.
    EntradasRelatorios(relatorios, true);
    QAction *relatoriosAcao = m_barra->addAction(Icones::Acao("document-print"), QStringLiteral("Relatórios"));
    relatoriosAcao->setObjectName(QStringLiteral("btnRelatorios"));
    relatoriosAcao->setMenu(relatorios);
    m_acoes.barraLocalizar = m_barra->addAction(Icones::Acao("edit-find"), QStringLiteral("Localizar"));
    m_acoes.barraLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    // Connected directly to Localizar instead of forwarding. For that reason AplicarEstado enables
    // it separately from m_acoes.localizar.
    connect(m_acoes.barraLocalizar, &QAction::triggered, this, &TfrmPrincipal::Localizar);
    m_disponiveis << m_acoes.barraLocalizar;
    // Ajuda has no connection. Sair is connected but never registered, and AplicarEstado never
    // touches it, so it stays enabled.
    QAction *ajuda = m_barra->addAction(Icones::Acao("help-browser"), QStringLiteral("Ajuda"));
    ajuda->setObjectName(QStringLiteral("btnAjuda"));
    QAction *sair = m_barra->addAction(Icones::Acao("application-exit"), QStringLiteral("Sair"));
    sair->setObjectName(QStringLiteral("btnSair"));
    connect(sair, &QAction::triggered, this, &TfrmPrincipal::Sair);
    // InstantPopup makes a click open the drop-down at once. barraNovo has no triggered connection
    // of its own. The cast guards against a widget that is not a QToolButton.
    for (QAction *comMenu : {m_acoes.barraNovo, relatoriosAcao})
        if (auto *botao = qobject_cast<QToolButton *>(m_barra->widgetForAction(comMenu)))
            botao->setPopupMode(QToolButton::InstantPopup);
    // The buttons forward to the menu actions, so each command has one connection. Enablement is
    // still set on both button and menu action in AplicarEstado.
    connect(m_acoes.barraAlterar, &QAction::triggered, m_acoes.alterar, &QAction::trigger);
    connect(m_acoes.barraExcluir, &QAction::triggered, m_acoes.excluir, &QAction::trigger);
    m_disponiveis << m_acoes.barraNovo << m_acoes.barraAlterar << m_acoes.barraExcluir;
    // Icons are chosen once, on the tool bar, and copied to the menu actions that share the
    // commands.
    m_acoes.alterar->setIcon(m_acoes.barraAlterar->icon());
    m_acoes.excluir->setIcon(m_acoes.barraExcluir->icon());
}

// Reads m_acoes filled by CriarMenus and CriarBarraFerramentas, so it must run after them. Memória
// de Cálculo is not registered and AplicarEstado never sets it, so it keeps Qt's default enabled
// state. novoVinculo is disabled and never enabled.
void TfrmPrincipal::CriarMenusContexto()
{
    m_acoes.simulacao = new QAction(QStringLiteral("Simulação"), this);
    m_acoes.simulacao->setObjectName(QStringLiteral("acaoSimulacao"));
    connect(m_acoes.simulacao, &QAction::triggered, this, &TfrmPrincipal::Simular);
    m_disponiveis << m_acoes.simulacao;
    // Connects the opening editor's signals; m_painel must already exist.
    ConectarMovimento();
    m_acoes.imprimirGuia = new QAction(QStringLiteral("Imprimir Guia Processada"), this);
    m_acoes.imprimirGuia->setObjectName(QStringLiteral("acaoImprimirGuia"));
    connect(m_acoes.imprimirGuia, &QAction::triggered, this, &TfrmPrincipal::ImprimirGuiaProcessada);
    m_disponiveis << m_acoes.imprimirGuia;
    m_acoes.memoriaCalculo = new QAction(QStringLiteral("Memória de Cálculo"), this);
    m_acoes.memoriaCalculo->setObjectName(QStringLiteral("acaoMemoriaCalculo"));
    connect(m_acoes.memoriaCalculo, &QAction::triggered, this, &TfrmPrincipal::MemoriaCalculo);
    m_acoes.novoVinculo = new QAction(QStringLiteral("Novo"), this);
    m_acoes.novoVinculo->setEnabled(false);

    const auto menu = [this](const char *nome) {
        auto *m = new QMenu(this);
        m->setObjectName(QLatin1String(nome));
        return m;
    };
    // One menu per kind of tree line. They share action objects, so AplicarEstado's settings show
    // in every menu holding an action, and in the menu bar too.
    m_contextoRaiz = menu("mnuContextoRaiz");
    m_contextoRaiz->addMenu(QStringLiteral("Novo"))->addAction(m_acoes.novoEmpresa);
    m_contextoRaiz->addActions({m_acoes.alterar, m_acoes.excluir, m_acoes.localizar});
    m_contextoEmpresa = menu("mnuContextoEmpresa");
    m_contextoEmpresa->addMenu(QStringLiteral("Novo"))->addAction(m_acoes.novoTrabalhador);
    m_contextoEmpresa->addActions({m_acoes.alterar, m_acoes.excluir, m_acoes.localizar});
    m_contextoVinculo = menu("mnuContextoVinculo");
    m_contextoVinculo->addActions({m_acoes.novoVinculo, m_acoes.alterar, m_acoes.excluir, m_acoes.imprimirGuia,
                                   m_acoes.memoriaCalculo, m_acoes.localizar});
    m_contextoMovimento = menu("mnuContextoMovimento");
    m_contextoMovimento->addActions({m_acoes.marcar, m_acoes.desmarcar, m_acoes.retirar, m_acoes.simulacao,
                                     m_acoes.memoriaCalculo, m_acoes.localizar});
}

QMenu *TfrmPrincipal::MenuContexto() const
{
    // Any context other than employer, bond or collection falls back to the root menu.
    switch (CalcularEstadoMenus(Aba(), m_arvore).Contexto) {
    case TEstadoMenus::ContextoEmpresa:
        return m_contextoEmpresa;
    case TEstadoMenus::ContextoVinculo:
        return m_contextoVinculo;
    case TEstadoMenus::ContextoMovimento:
        return m_contextoMovimento;
    default:
        return m_contextoRaiz;
    }
}

void TfrmPrincipal::MostrarMenuContexto(const QPoint &ponto)
{
    // A right-click selects the line it falls on.
    QTreeWidgetItem *item = m_arvoreVisual->itemAt(ponto);
    // A click outside any line shows nothing and leaves the selection as it was.
    if (!item)
        return;
    m_arvoreVisual->setCurrentItem(item);
    // The line became current, but without a matching tree record no menu opens.
    if (!LinhaSelecionada())
        return;
    // States are refreshed before choosing and showing the menu, so they match the line just
    // selected.
    AtualizarMenus();
    // The click point is in viewport coordinates, so it is mapped from the viewport to screen
    // coordinates.
    MenuContexto()->popup(m_arvoreVisual->viewport()->mapToGlobal(ponto));
}

TEstadoMenus TfrmPrincipal::AtualizarMenus()
{
    // With nothing selected, no action is touched and a default TEstadoMenus is returned.
    if (!LinhaSelecionada())
        return {};
    const TEstadoMenus estado = CalcularEstadoMenus(Aba(), m_arvore);
    AplicarEstado(estado);
    return estado;
}

void TfrmPrincipal::AplicarEstado(const TEstadoMenus &estado)
{
    // An action is enabled only when the state allows it and it is listed in m_disponiveis. For
    // example, an allowed state leaves an action that was never registered disabled.
    const auto habilitar = [this](QAction *acao, bool permitido) {
        acao->setEnabled(permitido && m_disponiveis.contains(acao));
    };
    habilitar(m_acoes.novoEmpresa, estado.NovoEmpresa);
    habilitar(m_acoes.novoTrabalhador, estado.NovoTrabalhador);
    habilitar(m_acoes.alterar, estado.Alterar);
    habilitar(m_acoes.excluir, estado.Excluir);
    habilitar(m_acoes.localizar, estado.Localizar);
    habilitar(m_acoes.barraLocalizar, estado.Localizar);
    // Marcar shows only when participation is visible and its own flag says so. Visibility and
    // enablement are decided separately.
    m_acoes.marcar->setVisible(estado.ParticipacaoVisivel && estado.MarcarVisivel);
    habilitar(m_acoes.marcar, estado.MarcarHabilitado);
    m_acoes.desmarcar->setVisible(estado.ParticipacaoVisivel && estado.DesmarcarVisivel);
    habilitar(m_acoes.desmarcar, estado.DesmarcarHabilitado);
    m_acoes.retirar->setVisible(estado.ParticipacaoVisivel);
    habilitar(m_acoes.retirar, estado.RetirarFechamento);
    habilitar(m_acoes.simulacao, estado.Simulacao);
    habilitar(m_acoes.imprimirGuia, estado.ImprimirGuia);
    // The register commands belong to the register tab.
    const bool cadastro = Aba() == TAba::Cadastro;
    // Example: on another tab with NovoEmpresa true, the menu entry is enabled but the tool bar's
    // Novo button is not.
    habilitar(m_acoes.barraNovo, cadastro && (estado.NovoEmpresa || estado.NovoTrabalhador));
    habilitar(m_acoes.barraAlterar, estado.Alterar);
    habilitar(m_acoes.barraExcluir, estado.Excluir);
}

// Walks the menu bar by exact action text, ampersands included. For example, {"&Ferramentas",
// "&Carga"} returns the Carga submenu's action. The first title not found returns null, and an
// empty path returns null. With duplicate titles, the first one is taken.
QAction *TfrmPrincipal::Acao(const QStringList &caminho) const
{
    QList<QAction *> acoes = menuBar()->actions();
    QAction *encontrada = nullptr;
    for (const QString &titulo : caminho) {
        const auto achada =
            std::find_if(acoes.cbegin(), acoes.cend(), [&titulo](const QAction *a) { return a->text() == titulo; });
        if (achada == acoes.cend())
            return nullptr;
        encontrada = *achada;
        // A step without a submenu leaves an empty list, so any further title in the path fails.
        acoes = encontrada->menu() ? encontrada->menu()->actions() : QList<QAction *>();
    }
    return encontrada;
}
