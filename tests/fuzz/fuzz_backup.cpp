// A backup archive: refused with its code, the tables as they were; or restored. Built as
// fuzz_backup_tabelas (TORV_FUZZ_TABELAS), an input may also be the listed form of the entries
// (ApoioFuzz::GravarZip), packed under the archive password, so that mutations of the table files
// reach the restore's reader; each such run restores or reads every table, a hundred times slower
// than an archive refused whole, so that target runs a fraction of the others' executions.
#include "ApoioFuzz.h"
#include "unCopiaSeguranca.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    InstalarSelagem(&TSelagemEnvelope::Padrao());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    // The register and the indices: a restore replaces them with the reference tables in one
    // transaction, and those (thousands of rows) would cost each run more than the restore.
    static ApoioFuzz::TTudoOuNada base({}, {QStringLiteral("SFGTBG"), QStringLiteral("SFGTBT15"),
                                            QStringLiteral("SFGTBT16"), QStringLiteral("SFGTBT17"),
                                            QStringLiteral("SFGTBT18")});
#ifdef TORV_FUZZ_TABELAS
    const QString arquivo = ApoioFuzz::GravarZip(dados, tamanho, QStringLiteral("copia.zip"),
                                                 {QString::fromLatin1(CopiaSeguranca::SenhaArquivo)});
#else
    const QString arquivo = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("copia.zip"));
#endif
    const CopiaSeguranca::TResultado r =
        CopiaSeguranca::RestaurarBackup(arquivo, CopiaSeguranca::ModoDoArquivo(arquivo), [] { return false; });
    if (r.ok) {
        base.Aceito();
        return 0;
    }
    ApoioFuzz::ExigirCodigo(
        r.Codigo, {QStringLiteral("0251"), QStringLiteral("0252"), QStringLiteral("0104"), QStringLiteral("0479")},
        "a restauração");
    base.Recusado("a restauração");
    return 0;
}
