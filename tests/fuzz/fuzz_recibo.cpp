// The bank's protocol receipt: refused with 0385 or the signature's 0491; or read whole, its
// protocol then stored or refused with a code, never half.
#include "ApoioFuzz.h"
#include "unReciboProtocolo.h"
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
    static ApoioFuzz::TTudoOuNada base;
    TReciboProtocolo recibo;
    if (!recibo.Ler(ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("recibo.xml")))) {
        ApoioFuzz::ExigirCodigo(recibo.Mensagem, {QStringLiteral("0385"), QStringLiteral("0491")}, "o recibo");
        base.Recusado("o recibo");
        return 0;
    }
    if (recibo.Identificador.isEmpty() || recibo.Protocolo.isEmpty() || recibo.DataProtocolo == DataVazia)
        ApoioFuzz::Falhar(QStringLiteral("recibo lido sem identificador, protocolo ou data"));
    if (recibo.Aplicar() == TReciboProtocolo::TSituacao::Recusado) {
        if (recibo.Mensagem.isEmpty())
            ApoioFuzz::Falhar(QStringLiteral("recibo recusado sem mensagem"));
        base.Recusado("o recibo");
        return 0;
    }
    base.Aceito();
    return 0;
}
