#pragma once

#include "unCalculoRegistro.h"
#include "unMovimento.h"

#include <QDialog>

class QTabWidget;
class QTableWidget;

// The result of a simulation: the employers with the amount each collects and, on the
// "Trabalhador" page, the workers of the selected employer; "Detalhes" shows a worker's four
// portions.
class TfrmSimulaMovimento : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSimulaMovimento(TResultadoSimulacao resultado, QWidget *pai = nullptr);
    ~TfrmSimulaMovimento() override;

    QTableWidget *GradeEmpresa() const { return m_empresas; }
    QTableWidget *GradeTrabalhador() const { return m_trabalhadores; }
    QTabWidget *Paginas() const { return m_paginas; }

    // Fills the worker grid with the selected employer's workers.
    void PreencherTrabalhadores();
    // The details window of the selected worker, built (not shown); null without a selection.
    QDialog *CriarDetalhes();
    void btnDetalhesClick();

    // What the memo of the window covers: the selected worker's bond on the "Trabalhador" page,
    // otherwise the selected employer.
    TFiltroCalculo FiltroMemoria() const;

    // Amounts as the windows show them: "#,##0.00".
    static QString Valor(double valor);
    // An inscription as the employer grid shows it: a CNPJ formatted, otherwise 12 digits.
    static QString Inscricao(int tipo, qint64 inscricao);

private:
    void PreencherEmpresas();
    const TVinculoSimulado *TrabalhadorSelecionado() const;

    TResultadoSimulacao m_resultado;
    QList<const TVinculoSimulado *> m_linhasTrabalhador;
    QTabWidget *m_paginas = nullptr;
    QTableWidget *m_empresas = nullptr;
    QTableWidget *m_trabalhadores = nullptr;
};
