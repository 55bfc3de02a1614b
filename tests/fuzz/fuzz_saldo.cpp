// The balance file, stored one bond per transaction: a file refused by its structure, or with
// nothing stored, leaves the tables as they were; an accepted one recorded no finding.
#include "ApoioFuzz.h"
#include "unArqCargaSaldo.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static ApoioFuzz::TTudoOuNada base({QStringLiteral("SFGTBG13_ARQUIVO")});
    TArqCargaSaldo saldo;
    saldo.NomeArquivo = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("SALDO.RET"));
    if (saldo.Importar()) {
        if (saldo.Achados() != 0 || !saldo.Valido())
            ApoioFuzz::Falhar(QStringLiteral("saldo carregado com inconsistências"));
        base.Aceito();
        return 0;
    }
    ApoioFuzz::ExigirCodigo(saldo.Mensagem, {QStringLiteral("0401"), QStringLiteral("0402"), QStringLiteral("0253")},
                            "o saldo");
    if (saldo.Mensagem == QLatin1String("0253")) {
        if (!saldo.Gravou())
            ApoioFuzz::Falhar(QStringLiteral("0253 sem conta gravada"));
        base.Aceito();
        return 0;
    }
    if (saldo.Gravou())
        ApoioFuzz::Falhar(QStringLiteral("saldo recusado com contas gravadas"));
    base.Recusado("o saldo");
    return 0;
}
