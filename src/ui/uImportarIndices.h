#pragma once

#include <QDialog>
#include <functional>

// The file dialog of the index package: it closes only on an existing file named
// "IndicesTORV.zip" or "IND_TORV.ZIP". The package chosen, or empty when the user gave up.
QString EscolherPacoteIndices(QWidget *pai);

// The small window shown while the package is imported.
class TfrmAguardeIndices : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAguardeIndices(QWidget *pai = nullptr);
};

// "&Índices do FGTS": asks for the package (escolher replaces the file dialog in tests), imports
// it behind the waiting window with the hourglass and shows the outcome ("TI0074", or "TI" and
// the failure's code). False when no package was chosen.
bool ImportarIndices(QWidget *pai, const std::function<QString(QWidget *)> &escolher = {});
