#pragma once

#include <QMainWindow>

class QAction;
class QMenu;
class QTabBar;
class QTreeWidget;
class QStackedWidget;

// The main window: the register tree under the "Cadastro" and "Movimento" tabs on the left,
// the editor of the selected line on the right, the menu bar and the tool bar above.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget *pai = nullptr);

    // Shows the window and returns when it closes.
    void ExecutarModal();

    QString Versao() const { return m_versao; }
    QTreeWidget *Arvore() const { return m_arvore; }
    QTabBar *Abas() const { return m_abas; }
    // The menu entry of a caption path such as {"&Arquivo", "&Sair"}; null when missing.
    QAction *Acao(const QStringList &caminho) const;

signals:
    void fechada();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void CriarMenus();
    void CriarBarraFerramentas();
    void CriarArea();
    void Sobre();
    QMenu *Menu(const QString &titulo, const QStringList &entradas, QMenu *pai = nullptr);

    QString m_versao;
    QTabBar *m_abas = nullptr;
    QTreeWidget *m_arvore = nullptr;
    QStackedWidget *m_editores = nullptr;
};
