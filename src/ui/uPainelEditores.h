#pragma once

#include <QStackedWidget>
#include <memory>

class TEmpresa;
class TResponsavel;
class TfrmAbreMovimento;
class TfrmDadosComplementares;
class TfrmEmpresas;
class TfrmFuncionarios;
class TfrmResponsavel;
struct TRecArvore;

// The panel on the right of the main window, hosting the five editors of a selected line, one
// visible at a time, each over its own record.
class TPainelEditores : public QStackedWidget
{
    Q_OBJECT
public:
    enum TEditor { Responsavel, Empresa, Trabalhador, Complemento, AberturaMovimento };

    explicit TPainelEditores(QWidget *pai = nullptr);
    ~TPainelEditores() override;

    // Shows the editor and loads the line's record into it.
    void Mostrar(TEditor editor, const TRecArvore &linha);
    TEditor Atual() const { return static_cast<TEditor>(currentIndex()); }

    // The exit command: the editors' records live as long as the editors.
    void Liberar() {}

    TfrmResponsavel *EditorResponsavel() const { return m_editorResponsavel; }
    TfrmEmpresas *EditorEmpresa() const { return m_editorEmpresa; }
    TfrmFuncionarios *EditorTrabalhador() const { return m_editorTrabalhador; }
    TfrmDadosComplementares *EditorComplemento() const { return m_editorComplemento; }
    // The opening of the collection, the editor of the root line of the collection tab.
    TfrmAbreMovimento *AbreMovimento() const { return m_abreMovimento; }

private:
    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TEmpresa> m_empresa;
    TfrmResponsavel *m_editorResponsavel = nullptr;
    TfrmEmpresas *m_editorEmpresa = nullptr;
    TfrmFuncionarios *m_editorTrabalhador = nullptr;
    TfrmDadosComplementares *m_editorComplemento = nullptr;
    TfrmAbreMovimento *m_abreMovimento = nullptr;
};
