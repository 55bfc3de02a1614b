#pragma once

#include "uAcompanhamentoJanela.h"

#include <QDialog>
#include <array>
#include <exception>
#include <memory>

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class TMyThread;

// The window behind every long file operation: up to four phase labels, each with its mark in
// progress or done, the gauge with its count, and "&Cancelar". Executar shows it modally and runs
// the job on the worker thread; the window closes when the job ends. Cancel only asks the job to
// stop: the job rolls back its own transaction and returns, and the window never closes under
// it (Escape and the window manager's close are refused while it runs).
class TfrmProgImporta : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmProgImporta(QWidget *pai = nullptr);
    ~TfrmProgImporta() override;

    // The kind of operation (1 payroll import, 2 balance load, 6 rescission guide file, ...), the
    // window's title and the phase labels; a label with no text stays hidden.
    void Preparar(int tipo, const QString &titulo, const QStringList &rotulos);
    // Shows the window and runs the job; returns when it has ended, with the window closed. True
    // when the job succeeded. An exception the job raised is reported here, on the user-interface
    // thread, as every unexpected error is.
    bool Executar(TTarefa &tarefa);

    int Tipo() const { return m_tipo; }
    // The outcome of the last Executar.
    bool Sucesso() const { return m_sucesso; }
    bool Cancelado() const { return m_acompanhamento.Cancelado(); }
    // The job's message code (empty when it had nothing to say).
    const QString &Mensagem() const { return m_mensagem; }
    // The job raised (already reported) instead of returning.
    bool ErroInesperado() const { return m_erroInesperado; }

    // What the window shows.
    int Maximo() const;
    int Posicao() const;
    QString Contagem() const;
    // The mark of phase 1 to 4 (TEstadoProgresso::TMarca).
    int MarcaFase(int fase) const;
    QLabel *RotuloFase(int fase) const;
    QPushButton *BotaoCancelar() const { return m_cancelar; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void CriarFases(QGridLayout *grade);
    void Atualizar();
    void MostrarFase(int indice, int marca);
    void Cancelar();
    void Terminou();
    void RelatarErro(std::exception_ptr erro) const;
    bool Rodando() const { return m_thread != nullptr; }

    struct TFase {
        QLabel *imagem = nullptr;
        QLabel *rotulo = nullptr;
        int marca = TEstadoProgresso::Oculta;
    };
    std::array<TFase, 4> m_fases;
    QLabel *m_contagem = nullptr;
    QProgressBar *m_progresso = nullptr;
    QPushButton *m_cancelar = nullptr;
    TAcompanhamentoJanela m_acompanhamento;
    std::unique_ptr<TMyThread> m_thread;
    TTarefa *m_tarefa = nullptr;
    int m_tipo = 0;
    bool m_sucesso = false;
    bool m_erroInesperado = false;
    std::exception_ptr m_erro;
    QString m_mensagem;
};
