#pragma once

#include <QString>
#include <functional>

class QWidget;

// The payroll import from the windows: the open dialog that takes only a file named TORV.RE, the
// progress window running the import, and the end report. True when the file was stored.
bool ImportarFolha(QWidget *pai, const QString &arquivo);

// The only payroll file the import takes: an existing file named TORV.RE, in any letter case.
bool ArquivoFolhaAceito(const QString &arquivo);
// Why a file is not taken as the payroll file, for the user; empty when it is.
QString MotivoRecusaFolha(const QString &arquivo);

// The open dialog of the import: on a file of another name it says why and stays open; empty when
// the user gave up.
QString EscolherArquivoFolha(QWidget *pai, const QString &titulo);

// The main window's command: the file chosen (by escolher, when given, as the tests do), then the
// import. True when an import ran: even one rolled back may have told the tree of changes it
// undid, so the tree is read again.
bool ImportarFolhaPrincipal(QWidget *pai, const std::function<QString(QWidget *)> &escolher = {});
