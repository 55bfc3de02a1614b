#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// The first-run window: shown when the register holds no employer, it lets the user import a
// payroll file, register the responsible party or restore a backup.
class TfrmEntrada : public QDialog {
    Q_OBJECT
public:
    // What each option does once chosen; an option without action tells the user it is not
    // available. Each returns true when the register is ready and the window may close.
    struct TAcoes {
        std::function<bool(QWidget *pai, const QString &arquivo)> importarFolha;
        // The payroll file's open dialog; none shows the program's own.
        std::function<QString(QWidget *pai)> escolherFolha;
        std::function<QWidget *(QWidget *pai)> criarEditorResponsavel;
        std::function<bool(QWidget *editor)> gravarResponsavel;
        std::function<bool(QWidget *pai)> restaurarBackup;
        // Whether the index package was imported, and its import: a payroll file is taken only
        // with the indices loaded. Without indicesCarregados nothing is asked.
        std::function<bool()> indicesCarregados;
        std::function<void(QWidget *pai)> importarIndices;
    };

    explicit TfrmEntrada(TAcoes acoes = {}, QWidget *pai = nullptr);

    static constexpr int AlturaNormal = 324;
    static constexpr int AlturaEditor = 430;

    QRadioButton *OpcaoImportar() const { return m_importar; }
    QRadioButton *OpcaoResponsavel() const { return m_responsavel; }
    QRadioButton *OpcaoRestaurar() const { return m_restaurar; }
    QPushButton *BotaoVoltar() const { return m_voltar; }
    QPushButton *BotaoAvancar() const { return m_avancar; }
    QWidget *Editor() const { return m_editor; }

public slots:
    void Avancar();
    void Voltar();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    // True when the indices are loaded, after offering their import when they were not.
    bool IndicesProntos();
    void ImportarFolha();
    void CadastrarResponsavel();
    void RestaurarBackup();
    void Indisponivel();

    TAcoes m_acoes;
    QWidget *m_painelOpcoes = nullptr;
    QWidget *m_painelEditor = nullptr;
    QWidget *m_editor = nullptr;
    QRadioButton *m_importar = nullptr;
    QRadioButton *m_responsavel = nullptr;
    QRadioButton *m_restaurar = nullptr;
    QRadioButton *m_restaurarAntigo = nullptr;
    QPushButton *m_voltar = nullptr;
    QPushButton *m_avancar = nullptr;
    QPushButton *m_cancelar = nullptr;
};
