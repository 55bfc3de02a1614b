#pragma once

#include <QStackedWidget>
#include <memory>

class QFormLayout;
class QLabel;
class TEmpresa;
class TResponsavel;
class TTrabalhador;
class TfrmAbreMovimento;
class TfrmEmpresas;
class TfrmFuncionarios;
class TfrmResponsavel;
struct TRecArvore;

// The panel on the right of the main window, hosting the five editors of a selected line, one
// visible at a time, each over its own record. An editor not built yet shows the record it would
// edit, read-only.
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

    // The responsible party as last loaded from the root line.
    int TipoInscricaoResponsavel() const { return m_tipoResponsavel; }
    qint64 InscricaoResponsavel() const { return m_inscricaoResponsavel; }
    QString NomeResponsavel() const { return m_nomeResponsavel; }

    // Frees the records (the exit command).
    void Liberar();

    TfrmResponsavel *EditorResponsavel() const { return m_editorResponsavel; }
    TfrmEmpresas *EditorEmpresa() const { return m_editorEmpresa; }
    TfrmFuncionarios *EditorTrabalhador() const { return m_editorTrabalhador; }

    // The opening of the collection, the editor of the root line of the collection tab.
    TfrmAbreMovimento *AbreMovimento() const { return m_abreMovimento; }

private:
    struct TPagina {
        QWidget *pagina = nullptr;
        QFormLayout *campos = nullptr;
        QLabel *titulo = nullptr;
    };
    TPagina CriarPagina(const QString &nome, const QString &titulo);
    void Exibir(TEditor editor, const QList<QPair<QString, QString>> &campos);
    QList<QPair<QString, QString>> CarregarResponsavel();
    QList<QPair<QString, QString>> CarregarVinculo(TTrabalhador &trabalhador, const TRecArvore &linha);

    QList<TPagina> m_paginas;
    TfrmAbreMovimento *m_abreMovimento = nullptr;
    TfrmResponsavel *m_editorResponsavel = nullptr;
    TfrmEmpresas *m_editorEmpresa = nullptr;
    TfrmFuncionarios *m_editorTrabalhador = nullptr;
    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TEmpresa> m_empresa;
    std::unique_ptr<TTrabalhador> m_complemento;
    int m_tipoResponsavel = 0;
    qint64 m_inscricaoResponsavel = 0;
    QString m_nomeResponsavel;
};
