// The payroll file: refused with 0209 and its findings, the register as it was; or stored with
// no finding.
#include "ApoioFuzz.h"
#include "unArqFolha.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static ApoioFuzz::TTudoOuNada base;
    TArqFolha folha;
    folha.NomeArquivo = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("TORV.RE"));
    if (folha.Importar()) {
        if (folha.Achados() != 0)
            ApoioFuzz::Falhar(QStringLiteral("folha gravada com inconsistências"));
        base.Aceito();
        return 0;
    }
    ApoioFuzz::ExigirCodigo(folha.Mensagem, {QStringLiteral("0209")}, "a folha");
    if (folha.Achados() == 0)
        ApoioFuzz::Falhar(QStringLiteral("folha recusada sem inconsistência registrada"));
    base.Recusado("a folha");
    return 0;
}
