// A backup archive: refused with its code, every table as it was; or restored.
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
    static ApoioFuzz::TTudoOuNada base({}, {QStringLiteral("SFGTB")});
    const QString arquivo = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("copia.zip"));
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
