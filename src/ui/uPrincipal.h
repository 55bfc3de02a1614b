#pragma once

#include "uEstadoMenus.h"
#include "unArvore.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TPainelEditores;
class TVisaoArvoreQt;

// The main window: the register tree under the "Cadastro" and "Movimento" tabs on the left,
// the editor of the selected line on the right, the menu bar and the tool bar above. Its
// commands live in units by feature: menus and commands (uPrincipalMenus), selection
// (uPrincipalSelecao), participation (uPrincipalParticipacao).
class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget *pai = nullptr);
    ~TfrmPrincipal() override;

    // The open main window, or null.
    static TfrmPrincipal *Instancia();

    // Shows the window and returns when it closes.
    void ExecutarModal();

    QString Versao() const { return m_versao; }
    QTreeWidget *Arvore() const { return m_arvoreVisual; }
    QTabBar *Abas() const { return m_abas; }
    TArvore &Registros() { return m_arvore; }
    TPainelEditores *Painel() const { return m_painel; }
    TAba Aba() const;
    // The menu entry of a caption path such as {"&Arquivo", "&Sair"}; null when missing.
    QAction *Acao(const QStringList &caminho) const;
    // The context menu a right-click on the selected line shows now.
    QMenu *MenuContexto() const;
    // The selected line's record (made current); null without a selection.
    const TRecArvore *LinhaSelecionada();

    // Rebuilds the tree from the register and selects its first line.
    void Recarregar();
    // Selects a line as the user would.
    void Selecionar(TIdNo no);
    // Enables or disables the tabs, the tree, the menus and the tool bar; when disabling, the
    // editor panel takes painelAtivo.
    void HabilitarJanela(bool ativo, bool painelAtivo = false);
    // Recomputes what the menus, tool bar and context menus allow for the selected line.
    TEstadoMenus AtualizarMenus();

    // ---- commands
    void MarcarParticipacao();
    void DesmarcarParticipacao();
    void Localizar();
    void AbrirSite();
    void Sobre();
    void Sair();
    // uPrincipalMenus.cpp: the payroll file import, then the tree read again.
    void ImportarFolhaPagamento();
    // Replaces the open dialog of the payroll import (tests); none restores it.
    void DefinirEscolhaFolha(std::function<QString(QWidget *)> escolher) { m_escolherFolha = std::move(escolher); }
    // uPrincipalCopia.cpp
    void FazerBackup();
    void RestaurarBackup();
    // uPrincipalIndices.cpp: the index package import.
    void ImportarIndicesFgts();
    // The inconsistency report of a kind of check (TInconsistencia::ArquivoFolha, ...).
    void RelatorioInconsistencias(int tipoArquivo);
    // uPrincipalMovimento.cpp: the simulation of the selected line (root, employer or bond).
    void Simular();
    void RetirarFechamento();
    void Fechar();
    // uPrincipalGuias.cpp: the statement of the selected processed bond's settled guide.
    void ImprimirGuiaProcessada();
    // The calculation memo of the selected line: the whole collection, an employer or a bond.
    void MemoriaCalculo();
    // uPrincipalCadastro.cpp: the register typed by hand through the editors.
    void NovaEmpresa();
    void NovoTrabalhador();
    void AlterarSelecionado();
    void ExcluirSelecionado();
    // The selected line handled again, as when it was chosen (its editor reloaded).
    void ReselecionarLinha();

signals:
    void fechada();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    // uPrincipalMenus.cpp
    void CriarMenus();
    void CriarBarraFerramentas();
    void CriarMenusContexto();
    QAction *Comando(QMenu *menu, const QString &texto, const char *nome, void (TfrmPrincipal::*acao)() = nullptr);
    void EntradasRelatorios(QMenu *menu, bool barra);
    void MostrarMenuContexto(const QPoint &ponto);
    void AplicarEstado(const TEstadoMenus &estado);
    // uPrincipalSelecao.cpp
    void AoSelecionar();
    void SelecionarNoCadastro(QTreeWidgetItem *item);
    void SelecionarNoMovimento();
    void MudarAba(int aba);
    bool ResolverAlteracaoNome(QTreeWidgetItem *item);
    // uPrincipalParticipacao.cpp
    bool ConfirmarAviso(TIdNo no, int nivel);
    bool RecusarFechado(const TRecArvore &linha);
    void MarcarTodos();
    void DesmarcarTodos();
    void InformarRecusados();
    // Marks an employer's bonds, or the whole tree's, on the worker thread behind the progress window.
    void MarcarMuitos(TIdNo no, bool confirmado);
    // uPrincipalMovimento.cpp
    void ConectarMovimento();
    void SimularEscopo(int escopo, const TChaveVinculo &chave);
    // uPrincipalCadastro.cpp
    void AlterarVinculo();
    void ExcluirVinculo();
    // uPrincipal.cpp
    void CriarArea();
    // Runs a command with the hourglass cursor; an error it raises goes to the error handler.
    void ComCursorEspera(const std::function<void()> &trabalho);

    QString m_versao;
    TArvore m_arvore;
    std::unique_ptr<TVisaoArvoreQt> m_visao;
    QTabBar *m_abas = nullptr;
    QTreeWidget *m_arvoreVisual = nullptr;
    TPainelEditores *m_painel = nullptr;
    QToolBar *m_barra = nullptr;
    // Commands that run something: the others stay disabled whatever the selection allows.
    QList<QAction *> m_disponiveis;
    std::function<QString(QWidget *)> m_escolherFolha;
    // The inconsistency reports' entries, in the menu bar and in the tool bar's drop-down.
    QList<QAction *> m_inconsistencias;
    struct TAcoes {
        QAction *novoEmpresa = nullptr;
        QAction *novoTrabalhador = nullptr;
        QAction *alterar = nullptr;
        QAction *excluir = nullptr;
        QAction *marcar = nullptr;
        QAction *desmarcar = nullptr;
        QAction *retirar = nullptr;
        QAction *localizar = nullptr;
        QAction *importarFolha = nullptr;
        QAction *simulacao = nullptr;
        QAction *imprimirGuia = nullptr;
        QAction *memoriaCalculo = nullptr;
        QAction *novoVinculo = nullptr; // "Novo" of the bond's context menu, always disabled
        QAction *barraNovo = nullptr;
        QAction *barraAlterar = nullptr;
        QAction *barraExcluir = nullptr;
        QAction *barraLocalizar = nullptr;
    } m_acoes;
    QMenu *m_menuEditar = nullptr;
    QMenu *m_contextoRaiz = nullptr;
    QMenu *m_contextoEmpresa = nullptr;
    QMenu *m_contextoVinculo = nullptr;
    QMenu *m_contextoMovimento = nullptr;
};
