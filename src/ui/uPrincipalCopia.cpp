// The main window's backup and restore commands.
#include "uPrincipal.h"

#include "uBackup.h"
#include "uRestaurarBackup.h"

void TfrmPrincipal::FazerBackup()
{
    TfrmBackup janela(this);
    janela.exec();
}

void TfrmPrincipal::RestaurarBackup()
{
    // The tree is rebuilt by the restore itself, through the register's refresh.
    ::RestaurarBackup(this, 0);
}
