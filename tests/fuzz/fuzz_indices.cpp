// The index package: refused with 0192 and the reason, the index tables and the collection as they
// were; or the four tables replaced together. In the listed form (ApoioFuzz::GravarZip) the entries
// are written at the time of the seed package, whose check files agree with it: a mutated data file
// reaches the statements' reader, a mutated check file the comparison.
#include "ApoioFuzz.h"
#include "unImportacaoIndices.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static ApoioFuzz::TTudoOuNada base({}, {QStringLiteral("SFGTBG"), QStringLiteral("SFGTBT15"),
                                            QStringLiteral("SFGTBT16"), QStringLiteral("SFGTBT17"),
                                            QStringLiteral("SFGTBT18")});
    TImportacaoIndices importacao(ApoioFuzz::PastaVazia(QStringLiteral("indices")));
    if (importacao.Importar(ApoioFuzz::GravarZip(dados, tamanho, QStringLiteral("IND_TORV.ZIP")))) {
        base.Aceito();
        return 0;
    }
    ApoioFuzz::ExigirCodigo(importacao.Mensagem, {QStringLiteral("0192")}, "o pacote de índices");
    if (importacao.Detalhe.isEmpty())
        ApoioFuzz::Falhar(QStringLiteral("pacote de índices recusado sem motivo"));
    base.Recusado("o pacote de índices");
    return 0;
}
