#pragma once

#include "unSolicitacaoSaldoRecisorio.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTabWidget;
class TGradeSelecao;

// "Solicitação de Arquivo de Saldo Rescisório": the user picks the employers and, per employer,
// the bonds whose balances the request asks the bank for, then "&Solicitar" writes the sealed
// file. Every bond of an employer is selected when the employer is; the worker page changes the
// bonds of one selected employer.
class TfrmSolicitacaoIS : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSolicitacaoIS(QWidget *pai = nullptr);
    ~TfrmSolicitacaoIS() override;

    // The loading step: every bond that can be requested. False with the code in Mensagem
    // ("0088" nothing to request, "0144" the database failed).
    bool Carregar();
    QString Mensagem;

    // Where "&Solicitar" writes the file; empty asks the user.
    QString Destino;

    // What the last request produced.
    QString Identificador() const { return m_identificador; }

    TGradeSelecao *GridEmpDisp() const { return m_empDisp; }
    TGradeSelecao *GridEmpSel() const { return m_empSel; }
    TGradeSelecao *GridTrabDisp() const { return m_trabDisp; }
    TGradeSelecao *GridTrabSel() const { return m_trabSel; }
    QTabWidget *Paginas() const { return m_paginas; }

    void btnSolicitarClick();

private:
    struct TEmpresa {
        int TipoInscricao = 0;
        qint64 Inscricao = 0;
        QString RazaoSocial;
        bool Selecionada = false;
        QList<TItemSolicitacao> Vinculos;
        QList<bool> VinculosSelecionados; // parallel to Vinculos
    };

    // Lays out a pair of grids with their four buttons between them.
    QWidget *Par(TGradeSelecao *disponiveis, TGradeSelecao *selecionados, const QString &sufixo);
    void PreencherEmpresas();
    void PreencherTrabalhadores();
    // Moves the highlighted rows (or all of them) of a grid to its partner.
    void MoverEmpresas(TGradeSelecao *origem, bool todas);
    void MoverTrabalhadores(TGradeSelecao *origem, bool todos);
    // The employer the worker page shows; -1 after telling the user why there is none.
    int EmpresaDaPaginaTrabalhador();
    void MudarPagina(int pagina);
    void Mostrar(const QString &codigo, bool erro = false);
    void HabilitarBotoes(bool ativo);

    QList<TEmpresa> m_empresas;
    int m_empresaTrabalhadores = -1;
    QString m_identificador;

    QTabWidget *m_paginas = nullptr;
    TGradeSelecao *m_empDisp = nullptr;
    TGradeSelecao *m_empSel = nullptr;
    TGradeSelecao *m_trabDisp = nullptr;
    TGradeSelecao *m_trabSel = nullptr;
    QLabel *m_empresaAtual = nullptr;
    QPushButton *m_solicitar = nullptr;
    QList<QPushButton *> m_botoes;
};

// "Solicitação de Saldo &Rescisório" of the main window: the window, shown only when the register
// tree holds more than its root line and the window has something to offer; otherwise "SS0088"
// (or "SS" and the code of the failure that kept it from loading). Errors never leave it.
void SolicitarSaldoRescisorio(QWidget *pai, int linhasArvore);

// Tells the user that the request was written, with its file.
void InformarSolicitacaoGravada(const TSolicitacaoSaldoRecisorio &solicitacao);
