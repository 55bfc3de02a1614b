#pragma once

#include "uJanelaCopia.h"

// "Backup do Sistema": saves every table into one password-protected zip archive.
class TfrmBackup : public TJanelaCopia
{
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget *pai = nullptr);

protected:
    void Avancar() override;
};
