#pragma once

#include "uJanelaCopia.h"

// "Restaurar Backup": replaces every row of the data tables by those of a backup archive. Mode 0
// restores backups of this program; mode 1 those of version 1.3.3.
class TfrmRestaurarBackup : public TJanelaCopia
{
    Q_OBJECT
public:
    explicit TfrmRestaurarBackup(int modo = 0, QWidget *pai = nullptr);

    // Opens the closing inconsistency report, when the user asks to see it after a restore.
    std::function<void(QWidget *pai)> MostrarInconsistencias;

protected:
    void Avancar() override;

private:
    int m_modo;
};

// Opens the restore window in its mode; true when data was restored. A restore that finds
// inconsistent bonds offers the closing inconsistency report.
bool RestaurarBackup(QWidget *pai, int modo);
