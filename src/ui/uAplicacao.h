#pragma once

#include "uDialogosQt.h"

#include <QApplication>
#include <QTranslator>

// The desktop application: every exception that escapes a window's event goes to the error
// handler, which logs it and tells the user; the window that ran the operation stays open.
class TAplicacao : public QApplication
{
public:
    TAplicacao(int &argc, char **argv);
    ~TAplicacao() override;

    bool notify(QObject *receptor, QEvent *evento) override;
    // The start sequence; the process exit code.
    int Executar();

private:
    TDialogosQt m_dialogos;
    QTranslator m_traducaoQt; // Qt's own dialogs (files, print) in Portuguese
};
