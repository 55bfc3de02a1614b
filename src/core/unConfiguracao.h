#pragma once

#include <QString>
#include <QStringList>

// The GRAVA_ARQUIVO setting of TORC.ini, exactly as written on the line that turned it on ("N"
// by default). Only "S" makes the return-file loaders keep a copy of the lines they read.
extern QString GravaArquivo;
// Whether GRAVA_ARQUIVO is on: the loaders of the bank's files then keep a copy of what they read.
bool GravaArquivoLigado();
// The bank's web site that the help menu opens (SITE_NOLVA in TORC.ini); empty when not set.
extern QString SiteNolva;

// The settings found in the lines of TORC.ini.
struct TConfiguracao {
    bool logSql = false;
    QString gravaArquivo = QStringLiteral("N");
    QString siteNolva;
};

// The lines of the file; raises EErro when it cannot be read.
QStringList LerLinhasConfiguracao(const QString &caminho);

// Interprets the lines: a line belongs to a key when the key occurs anywhere in it; its value is
// everything after the first "=", untrimmed, compared upper-cased. Once a line has turned a
// setting on, no later line turns it off.
TConfiguracao InterpretarConfiguracao(const QStringList &linhas);

// Loads the edict and payment dates, interprets the lines, stores GravaArquivo and SiteNolva and
// returns the
// LOGSQL setting.
bool LerConfiguracao(const QStringList &linhas);
