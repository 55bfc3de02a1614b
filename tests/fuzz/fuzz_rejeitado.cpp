// The rejected resend: its checks record findings and its reasons; no other table changes.
#include "ApoioFuzz.h"
#include "unArqReeenvioRejeitado.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static ApoioFuzz::TTudoOuNada base;
    TArqReeenvioRejeitado rejeitado;
    rejeitado.TipoArquivo = 5;
    rejeitado.NomeArquivo = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("REJEITADO.RET"));
    if (!rejeitado.AbrirLeitura()) {
        // Only a line or a file beyond the readers' bounds is not read.
        if (rejeitado.CodigoFalhaLeitura() != 494)
            ApoioFuzz::Falhar(
                QStringLiteral("reenvio rejeitado gravado e não lido (%1)").arg(rejeitado.CodigoFalhaLeitura()));
        return 0;
    }
    // As the bank-return load does before it hands the lines over: the findings of the last load go.
    if (!rejeitado.LimparInconsistencias())
        ApoioFuzz::Falhar(QStringLiteral("inconsistências anteriores não apagadas"));
    if (!rejeitado.Importar() && rejeitado.Mensagem.isEmpty())
        ApoioFuzz::Falhar(QStringLiteral("reenvio rejeitado recusado sem mensagem"));
    for (const char *falhaInterna : {"0396", "0144"})
        if (rejeitado.Mensagem == QLatin1String(falhaInterna))
            ApoioFuzz::Falhar(QStringLiteral("reenvio rejeitado recusado pela base (%1)").arg(rejeitado.Mensagem));
    base.Recusado("o reenvio rejeitado");
    return 0;
}
