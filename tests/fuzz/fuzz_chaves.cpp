// The identification-key occurrences: refused with 0385 (findings) or 0151, nothing stored; or
// stored whole.
#include "ApoioFuzz.h"
#include "unArqOcorrenciaChaveIdentificacao.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static ApoioFuzz::TTudoOuNada base;
    TArqChaveIdentificacao chaves;
    chaves.NomeArquivo = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("CHAVES.RET"));
    if (chaves.Processar()) {
        if (chaves.Achados() != 0)
            ApoioFuzz::Falhar(QStringLiteral("chaves gravadas com inconsistências"));
        base.Aceito();
        return 0;
    }
    ApoioFuzz::ExigirCodigo(chaves.Mensagem, {QStringLiteral("0385"), QStringLiteral("0151")}, "as chaves");
    base.Recusado("as chaves");
    return 0;
}
