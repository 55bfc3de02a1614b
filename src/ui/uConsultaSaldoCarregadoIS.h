#pragma once

#include "unConsultaSaldoCarregado.h"
#include "unDialogos.h"
#include "unRelatorio.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "Seleção de Conta Saldo": the employers under which a searched worker has loaded accounts; the
// user picks one.
class TfrmSelecaoConsultaSaldo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelecaoConsultaSaldo(const QList<TEmpresaSaldoCarregado> &empresas, QWidget *pai = nullptr);

    QTableWidget *Grade() const { return m_grade; }
    QPushButton *BotaoOk() const { return m_ok; }
    // The chosen employer's index in the list; -1 until one was confirmed.
    int Escolhida() const { return m_escolhida; }

public slots:
    void accept() override;

private:
    QTableWidget *m_grade = nullptr;
    QPushButton *m_ok = nullptr;
    int m_escolhida = -1;
};

// "Consulta Saldo Rescisório": the balances loaded from the bank's files, by employer (page
// "Empresa") and by worker of one employer (page "Trabalhador"); prints them and deletes the
// loaded balances of an employer or of one worker account.
class TfrmConsultaSaldoCarregadoIS : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConsultaSaldoCarregadoIS(QWidget *pai = nullptr);
    ~TfrmConsultaSaldoCarregadoIS() override;

    // Lists the employers with loaded balances. False with the code in Mensagem: "0178" nothing
    // loaded, "0144" the database failed.
    bool Carregar();
    QString Mensagem;

    // What the searches ask the user ("INSCRICAO-...", "RAZAO-...", "PIS/PASEP-...", "NOME-...";
    // empty when cancelled) and which employer a worker found under several is opened from (its
    // index, -1 when cancelled). The search dialogs by default; tests put their answers here.
    std::function<QString()> CriterioEmpresa;
    std::function<QString()> CriterioTrabalhador;
    std::function<int(const QList<TEmpresaSaldoCarregado> &)> EscolherEmpresa;

    QTabWidget *Paginas() const { return m_paginas; }
    QTableWidget *GradeEmpresa() const { return m_gradeEmpresa; }
    QTableWidget *GradeTrabalhador() const { return m_gradeTrabalhador; }
    QLineEdit *EdtInscricao() const { return m_inscricao; }
    QLineEdit *EdtRazaoSocial() const { return m_razao; }
    QPushButton *BotaoLocalizar() const { return m_localizar; }
    QPushButton *BotaoImprimir() const { return m_imprimir; }
    QPushButton *BotaoExcluir() const { return m_excluir; }
    QPushButton *BotaoFechar() const { return m_fechar; }
    // Some balance was deleted while the window was open.
    bool Excluiu() const { return m_excluiu; }

    void btnLocalizarClick();
    void btnImprimirClick();
    void btnExcluirClick();
    // The search with a criterion as the dialogs give it, on the page showing.
    void Localizar(const QString &criterio);
    // The report "&Imprimir" shows on the page showing.
    TRelatorio Relatorio() const;

private:
    void PreencherEmpresas();
    void PreencherTrabalhadores();
    void MudarPagina(int pagina);
    // Opens the worker page of an employer of the list; false when it is not listed.
    bool AbrirEmpresa(int indice);
    // The selected row's index in its list; -1 without a selection.
    int EmpresaSelecionada() const;
    int ContaSelecionada() const;
    void SelecionarEmpresa(int indice);
    void LocalizarEmpresa(const QString &rotulo, const QString &valor);
    void LocalizarPis(qint64 pis);
    void LocalizarTrabalhador(const QString &rotulo, const QString &valor);
    void ExcluirEmpresa();
    void ExcluirConta();
    // The order of the worker grid: its sort column as a listing column, and whether descending.
    QString ColunaOrdem() const;
    bool OrdemDecrescente() const;
    void Mostrar(const QString &codigo, TTipoDialogo tipo) const;

    QList<TEmpresaSaldoCarregado> m_empresas;
    QList<TContaSaldoCarregada> m_contas;
    int m_empresaTrabalhadores = -1; // the employer the worker page shows
    bool m_excluiu = false;

    QTabWidget *m_paginas = nullptr;
    QTableWidget *m_gradeEmpresa = nullptr;
    QTableWidget *m_gradeTrabalhador = nullptr;
    QLineEdit *m_inscricao = nullptr;
    QLineEdit *m_razao = nullptr;
    QPushButton *m_localizar = nullptr;
    QPushButton *m_imprimir = nullptr;
    QPushButton *m_excluir = nullptr;
    QPushButton *m_fechar = nullptr;
};

// "&Saldo Rescisório" of the main window: the window when something is loaded, otherwise "SR0178"
// (or "SR" and the code of the failure). True when a balance was deleted. Errors never leave it.
bool ConsultarSaldoRescisorio(QWidget *pai);
