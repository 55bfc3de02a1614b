// The bank's answer to a guide file (processed guides or a rejected resend): refused with the
// code of a finding, nothing stored but the findings and the registry's flag; or stored whole.
#include "ApoioFuzz.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"
#include "unTArqRetornoGuia.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    InstalarSelagem(&TSelagemEnvelope::Padrao());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static ApoioFuzz::TTudoOuNada base({QStringLiteral("SFGTBG13_ARQUIVO")});
    TArqRetornoGuia retorno;
    retorno.NomeArquivo = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("RETORNO.RET"));
    if (retorno.Importar()) {
        base.Aceito();
        return 0;
    }
    if (retorno.Mensagem.isEmpty())
        ApoioFuzz::Falhar(QStringLiteral("retorno recusado sem mensagem"));
    for (const char *falhaInterna : {"0396", "0144", "0442"})
        if (retorno.Mensagem == QLatin1String(falhaInterna))
            ApoioFuzz::Falhar(
                QStringLiteral("retorno recusado pela base (%1), não pelas verificações").arg(retorno.Mensagem));
    base.Recusado("o retorno");
    return 0;
}
