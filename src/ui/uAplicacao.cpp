/*
 * Sets up the application: its name, Qt's Portuguese translation when the file is found, and the
 * dialog and sealing hooks. It then runs the start sequence. Every event dispatch is wrapped, so a
 * std::exception that escapes is reported instead of ending the process.
 */
#include "uAplicacao.h"

#include "uJanelasIniciais.h"
#include "unSelagemEnvelope.h"
#include "unSistema.h"
#include "unUtilitarios.h"

#include <QLibraryInfo>

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("torv"));
    setApplicationDisplayName(QString::fromUtf8(TituloSistema));
    if (m_traducaoQt.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_traducaoQt);
    InstalarDialogos(&m_dialogos);
    InstalarSelagem(&TSelagemEnvelope::Padrao());
}

TAplicacao::~TAplicacao()
{
    Sistema::FecharBaseDados();
    // The hooks are removed in the reverse order of the constructor, after the database has been
    // closed.
    InstalarSelagem(nullptr);
    InstalarDialogos(nullptr);
}

bool TAplicacao::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &erro) {
        TUtilitarios::TratarExcecao(receptor ? receptor->objectName() : QString(), erro);
    }
    // After an exception, the event counts as not handled.
    return false;
}

int TAplicacao::Executar()
{
    TJanelasIniciaisQt janelas;
    Sistema::IniciarSistema(janelas);
    return 0;
}
