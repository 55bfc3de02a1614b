#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the program in order when the session sends SIGTERM, SIGINT or SIGHUP: every window
// closes, the open transaction is rolled back and the database is detached.
//
// The signals are blocked in every thread (BloquearSinais runs first thing in main, before any
// thread exists) and read from a signal descriptor by the event loop. A signal delivered to a
// database engine thread would interrupt its waits and leave the engine spinning on detach.
class TEncerramentoPorSinal : public QObject {
    Q_OBJECT
public:
    static void BloquearSinais();

    explicit TEncerramentoPorSinal(QObject *pai = nullptr);
    ~TEncerramentoPorSinal() override;

private:
    void Encerrar();
    int m_descritor = -1;
    QSocketNotifier *m_aviso = nullptr;
};
