/*
 * Runs a long job on a worker thread behind a modal window that shows up to four phase rows, a
 * gauge with its count, and a Cancel button. Preparar sets the title and the labels and resets the
 * tracker. Executar creates the thread and enters exec, and showEvent starts the thread once the
 * window is shown. The thread's finished signal, queued to this thread, reaches Terminou, which
 * collects the outcome, destroys the thread and closes the window. A stored exception is reported
 * after exec returns. Progress comes from the tracker's Mudou signal, queued to Atualizar, which
 * reads a snapshot; while the thread object exists, reject and close are refused.
 */
#include "uProgImporta.h"

#include "UThread.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

namespace
{

// The pixel size of each phase mark, used both for the label's fixed size and for the pixmap drawn
// into it.
constexpr int kTamanhoMarca = 16;

} // namespace

TfrmProgImporta::TfrmProgImporta(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmProgImporta"));
    setWindowTitle(QStringLiteral("Importação"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    CriarFases(grade);
    layout->addLayout(grade);

    auto *linhaProgresso = new QHBoxLayout;
    linhaProgresso->addWidget(new QLabel(QStringLiteral("Progresso"), this));
    linhaProgresso->addStretch();
    m_contagem = new QLabel(this);
    m_contagem->setObjectName(QStringLiteral("lblContagem"));
    linhaProgresso->addWidget(m_contagem);
    layout->addLayout(linhaProgresso);
    m_progresso = new QProgressBar(this);
    m_progresso->setObjectName(QStringLiteral("Gauge"));
    m_progresso->setTextVisible(false);
    layout->addWidget(m_progresso);

    auto *botoes = new QDialogButtonBox(this);
    m_cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    m_cancelar->setAutoDefault(false);
    layout->addWidget(botoes);
    // The button box's reject is the window's, refused while the job runs: Cancel has its own.
    connect(m_cancelar, &QPushButton::clicked, this, &TfrmProgImporta::Cancelar);
    // Mudou may come from the worker thread; queuing runs Atualizar on the window's thread.
    connect(&m_acompanhamento, &TAcompanhamentoJanela::Mudou, this, &TfrmProgImporta::Atualizar, Qt::QueuedConnection);
    setMinimumWidth(420);
    // Type 0, the default title and no labels hide all four phase rows and show the empty gauge.
    Preparar(0, windowTitle(), {});
}

TfrmProgImporta::~TfrmProgImporta()
{
    // Executar only returns after the job ended; this covers a window torn down some other way.
    if (!m_thread)
        return;
    // Keeps a finished signal from queuing Terminou on a window being destroyed.
    disconnect(m_thread.get(), nullptr, this, nullptr);
    m_acompanhamento.Cancelar();
    // The job may be waiting for a dialog on this thread: keep serving it until the job ends.
    while (!m_thread->wait(QDeadlineTimer(50)))
        QCoreApplication::processEvents();
}

// Row i holds the mark in column 0 and the label in column 1, named ImagemFase1.. and
// LabelInformacao01..; only the label column stretches.
void TfrmProgImporta::CriarFases(QGridLayout *grade)
{
    for (int i = 0; i < static_cast<int>(m_fases.size()); ++i) {
        TFase &fase = m_fases[i];
        fase.imagem = new QLabel(this);
        fase.imagem->setObjectName(QStringLiteral("ImagemFase%1").arg(i + 1));
        fase.imagem->setFixedSize(kTamanhoMarca, kTamanhoMarca);
        fase.rotulo = new QLabel(this);
        fase.rotulo->setObjectName(QStringLiteral("LabelInformacao%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        grade->addWidget(fase.imagem, i, 0);
        grade->addWidget(fase.rotulo, i, 1);
    }
    grade->setColumnStretch(1, 1);
}

void TfrmProgImporta::Preparar(int tipo, const QString &titulo, const QStringList &rotulos)
{
    m_tipo = tipo;
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Importação") : titulo);
    for (int i = 0; i < static_cast<int>(m_fases.size()); ++i) {
        // value(i) answers an empty text past the list's end, so two labels leave rows 3 and 4
        // hidden.
        const QString texto = rotulos.value(i);
        m_fases[i].rotulo->setText(texto);
        m_fases[i].rotulo->setVisible(!texto.isEmpty());
        m_fases[i].imagem->setVisible(!texto.isEmpty());
    }
    m_acompanhamento.Reiniciar();
    Atualizar();
    adjustSize();
}

// Clears the last outcome and re-enables Cancel. The thread is created here but started only in
// showEvent, once exec has shown the window.
bool TfrmProgImporta::Executar(TTarefa &tarefa)
{
    if (m_thread)
        return false; // one job at a time
    m_acompanhamento.Reiniciar();
    m_sucesso = false;
    m_erroInesperado = false;
    m_mensagem.clear();
    m_cancelar->setEnabled(true);
    m_cancelar->setText(QStringLiteral("&Cancelar"));
    m_tarefa = &tarefa;
    m_thread = std::make_unique<TMyThread>(tarefa, m_acompanhamento);
    // finished is emitted on the worker thread; queuing runs Terminou here, inside exec's loop.
    connect(m_thread.get(), &QThread::finished, this, &TfrmProgImporta::Terminou, Qt::QueuedConnection);
    exec();
    if (m_erro) {
        m_erroInesperado = true;
        // exchange empties m_erro, so a later Executar does not report the same error again.
        RelatarErro(std::exchange(m_erro, nullptr));
    }
    return m_sucesso;
}

void TfrmProgImporta::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Starts the thread only once: showing the window again does not restart a running or finished
    // thread.
    if (m_thread && !m_thread->isRunning() && !m_thread->isFinished()) {
        setCursor(Qt::BusyCursor);
        m_thread->start(QThread::NormalPriority);
    }
}

void TfrmProgImporta::Terminou()
{
    // Waits until the thread has fully ended before its outcome is read and the object destroyed.
    // After the reset, Rodando is false, so the window may close with Accepted or Rejected.
    m_thread->wait();
    m_sucesso = m_thread->Sucesso();
    m_erro = m_thread->Falha();
    m_thread.reset();
    m_mensagem = m_tarefa->Mensagem;
    m_tarefa = nullptr;
    Atualizar();
    unsetCursor();
    done(m_sucesso ? QDialog::Accepted : QDialog::Rejected);
}

// A standard exception is handed on as it is; anything else is wrapped in an EErro with a generic
// text.
void TfrmProgImporta::RelatarErro(std::exception_ptr erro) const
{
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception &e) {
        TUtilitarios::TratarExcecao(objectName(), e);
    } catch (...) {
        TUtilitarios::TratarExcecao(objectName(), EErro(QStringLiteral("Erro desconhecido.")));
    }
}

// Only asks the tracker to stop. The button stays disabled as "Cancelando..." until the next
// Executar re-enables it.
void TfrmProgImporta::Cancelar()
{
    if (!Rodando())
        return;
    m_acompanhamento.Cancelar();
    m_cancelar->setEnabled(false);
    m_cancelar->setText(QStringLiteral("Cancelando..."));
}

void TfrmProgImporta::reject()
{
    // Escape, and the close of the window manager below, would leave the job running unseen.
    if (Rodando())
        return;
    QDialog::reject();
}

void TfrmProgImporta::closeEvent(QCloseEvent *evento)
{
    if (Rodando()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void TfrmProgImporta::Atualizar()
{
    // With maximo 100 and posicao 120 the gauge's maximum becomes 120 and the count reads "120 de
    // 120". With both zero the count is empty. Numbers use the locale's grouping.
    const TEstadoProgresso estado = m_acompanhamento.Ler();
    for (int i = 0; i < static_cast<int>(m_fases.size()); ++i)
        MostrarFase(i, estado.fases[i]);
    // A job may step past its estimate; the gauge never shows less than the position.
    m_progresso->setMaximum(qMax(estado.maximo, estado.posicao));
    m_progresso->setValue(estado.posicao);
    const QLocale local;
    m_contagem->setText(
        estado.maximo > 0 || estado.posicao > 0
            ? QStringLiteral("%1 de %2")
                  .arg(local.toString(estado.posicao), local.toString(qMax(estado.maximo, estado.posicao)))
            : QString());
}

void TfrmProgImporta::MostrarFase(int indice, int marca)
{
    TFase &fase = m_fases[indice];
    // An unchanged mark is skipped, so frequent updates do not rebuild pixmaps.
    if (fase.marca == marca)
        return;
    fase.marca = marca;
    if (marca == TEstadoProgresso::Oculta) {
        fase.imagem->clear();
        return;
    }
    // Concluida shows the apply icon; any other visible mark shows the arrow.
    const QStyle::StandardPixmap figura =
        marca == TEstadoProgresso::Concluida ? QStyle::SP_DialogApplyButton : QStyle::SP_ArrowRight;
    fase.imagem->setPixmap(style()->standardIcon(figura).pixmap(kTamanhoMarca, kTamanhoMarca));
}

// Maximo, Posicao and Contagem report what the widgets show, not the tracker's state.
int TfrmProgImporta::Maximo() const
{
    return m_progresso->maximum();
}

int TfrmProgImporta::Posicao() const
{
    return m_progresso->value();
}

QString TfrmProgImporta::Contagem() const
{
    return m_contagem->text();
}

int TfrmProgImporta::MarcaFase(int fase) const
{
    // Phases are numbered 1 to 4 here; out of range gives Oculta, and RotuloFase gives nullptr.
    return fase >= 1 && fase <= 4 ? m_fases[fase - 1].marca : TEstadoProgresso::Oculta;
}

QLabel *TfrmProgImporta::RotuloFase(int fase) const
{
    return fase >= 1 && fase <= 4 ? m_fases[fase - 1].rotulo : nullptr;
}
