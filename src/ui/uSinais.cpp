#include "uSinais.h"

#include "unSistema.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {
sigset_t SinaisDeEncerramento()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGHUP);
    return sinais;
}
} // namespace

void TEncerramentoPorSinal::BloquearSinais()
{
    const sigset_t sinais = SinaisDeEncerramento();
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
}

TEncerramentoPorSinal::TEncerramentoPorSinal(QObject *pai) : QObject(pai)
{
    const sigset_t sinais = SinaisDeEncerramento();
    m_descritor = signalfd(-1, &sinais, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_descritor < 0)
        return;
    m_aviso = new QSocketNotifier(m_descritor, QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &TEncerramentoPorSinal::Encerrar);
}

TEncerramentoPorSinal::~TEncerramentoPorSinal()
{
    if (m_descritor >= 0)
        ::close(m_descritor);
}

void TEncerramentoPorSinal::Encerrar()
{
    signalfd_siginfo info;
    while (::read(m_descritor, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    Sistema::SolicitarEncerramento();
    QApplication::closeAllWindows();
    // Leaves every running event loop, modal dialogs included.
    QCoreApplication::exit(0);
}
