#pragma once

#include <QString>
#include <functional>

// The backup and the restore as the user runs them, from the windows or from torvcli: folders,
// the archive, the tables, the shared state reloaded after a restore. On failure Codigo holds the
// message code to show and Motivo what went wrong underneath.
namespace CopiaSeguranca
{

inline const char *const SenhaArquivo = "lumo5203";

// Tells what the operation is doing now ("Aguarde compactação do Backup!").
using TEtapa = std::function<void(const QString &)>;

struct TResultado {
    bool ok = false;
    QString Codigo;
    QString Motivo;
    bool Inconsistente = false; // the restore's validation found inconsistent bonds
};

// The Backup folder under the program folder, created when missing; empty when it cannot be.
QString PastaBackup();
// The proposed archive: Backup/TORV_db_ + the server's date and time "yyyyMMddhhmm" + ".zip".
QString NomePadrao();

// Exports every table into TEMP and writes them into the archive under the password.
// Codes: "0137" Backup folder, "0227" TEMP folder, "0107" export, "0252" archive.
TResultado FazerBackup(const QString &arquivo, const TEtapa &etapa = {});

enum class TModoRestauracao { Atual, Versao133 };

// The version of the archive's VERSAO.txt decides the restore by itself: 1.3.3 or current.
TModoRestauracao ModoDoArquivo(const QString &arquivo);

// Replaces the data with the archive's. In the current mode a backup of another version asks
// validarOutraVersao (yes: validate the bonds afterwards); in mode 1.3.3 a backup of another
// version is refused. After a restore the payment and edict dates, the business days and the
// register tree are reloaded. Codes: "0251" no archive, "0252" archive unreadable, "0104"
// refused or failed (nothing changed), "0479" table structure differs.
TResultado RestaurarBackup(const QString &arquivo, TModoRestauracao modo,
                           const std::function<bool()> &validarOutraVersao, const TEtapa &etapa = {});

} // namespace CopiaSeguranca
