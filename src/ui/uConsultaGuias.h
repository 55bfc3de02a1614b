#pragma once

#include "unConsultaGuias.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "Consulta de Guias": the employer guides ("Empresa") and the worker guides of the selected one
// ("Trabalhador"); prints the employer guides or the workers' statements, and deletes guides.
class TfrmConsultaGuiasTotal : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConsultaGuiasTotal(ConsultaGuias::TTipo tipo, QWidget *pai = nullptr);

    // Fills the employer grid; the number of guides (0 also when the listing failed, with the
    // code in Mensagem).
    int Consultar(const QString &identificador = QString(), bool somenteEnviadas = false);
    QString Mensagem;

    QTabWidget *Paginas() const { return m_paginas; }
    QTableWidget *GradeEmpresa() const { return m_gradeEmpresa; }
    QTableWidget *GradeTrabalhador() const { return m_gradeTrabalhador; }
    QCheckBox *Todos() const { return m_todos; }
    QPushButton *BotaoImprimir() const { return m_imprimir; }
    QPushButton *BotaoExcluir() const { return m_excluir; }
    // The guides listed, in the list's order (the grid's first cell holds the index).
    const QList<TGuiaConsultada> &Guias() const { return m_guias; }
    // Some guide was deleted while the window was open.
    bool Excluiu() const { return m_excluiu; }

    virtual void btnImprimirClick();
    void btnExcluirClick();

protected:
    // The guide selected in the employer grid; -1 without one.
    int GuiaSelecionada() const;

private:
    void PreencherEmpresas();
    void PreencherTrabalhadores();
    void MudarPagina(int pagina);
    void ImprimirGuias();
    void ImprimirComprovantes();
    // The guide column the employer grid is sorted by, and the worker-guide column of the worker grid.
    QString OrdemEmpresa() const;
    QString OrdemTrabalhador() const;

    ConsultaGuias::TTipo m_tipo;
    QString m_identificador;
    bool m_somenteEnviadas = false;
    QList<TGuiaConsultada> m_guias;
    QList<TTrabalhadorGuia> m_trabalhadores;
    QString m_codigoTrabalhadores; // the guide the worker page shows
    bool m_excluiu = false;

    QTabWidget *m_paginas = nullptr;
    QTableWidget *m_gradeEmpresa = nullptr;
    QTableWidget *m_gradeTrabalhador = nullptr;
    QCheckBox *m_todos = nullptr;
    QPushButton *m_imprimir = nullptr;
    QPushButton *m_excluir = nullptr;
    QPushButton *m_fechar = nullptr;
};

// The consultation as a chooser: a double click on a guide, or "&Imprimir", closes it with that
// guide chosen.
class TfrmSelecaoConsultaGuias : public TfrmConsultaGuiasTotal
{
    Q_OBJECT
public:
    explicit TfrmSelecaoConsultaGuias(ConsultaGuias::TTipo tipo, QWidget *pai = nullptr);

    // The chosen guide's code; empty until one was chosen.
    QString Escolhida() const { return m_escolhida; }

    void btnImprimirClick() override;

private:
    QString m_escolhida;
};

// The consultation of a file's guides as the main window opens it (a protocol receipt): the
// window when it finds guides, otherwise "KD0087". True when a guide was deleted.
bool ConsultarGuiasArquivo(QWidget *pai, ConsultaGuias::TTipo tipo, const QString &identificador);
