// The guide file, checked as this program writes it or, when its header carries the bank's text
// (positions 469-494), as the bank returns it: a file with findings is not valid and says why;
// checking never changes the register.
#include "ApoioFuzz.h"
#include "unArqGuia.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static ApoioFuzz::TTudoOuNada base;
    const QByteArray texto =
        QByteArray::fromRawData(reinterpret_cast<const char *>(dados), static_cast<qsizetype>(tamanho));
    const int tipo = texto.mid(468, 26).trimmed().isEmpty() ? 3 : 5;
    TArqGuia guia;
    guia.TipoGuia = tipo;
    guia.TipoArquivo = tipo;
    guia.NomeArquivo = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("GuiaTORV.KD"));
    if (!guia.AbrirLeitura()) {
        // Only a line or a file beyond the readers' bounds is not read.
        if (guia.CodigoFalhaLeitura() != 494)
            ApoioFuzz::Falhar(
                QStringLiteral("arquivo de guias gravado e não lido (%1)").arg(guia.CodigoFalhaLeitura()));
        return 0;
    }
    if (!guia.Validar() && guia.Mensagem.isEmpty())
        ApoioFuzz::Falhar(QStringLiteral("arquivo de guias inválido sem mensagem"));
    if (guia.Mensagem == QLatin1String("0396"))
        ApoioFuzz::Falhar(QStringLiteral("validação de guias com código sem mensagem"));
    base.Recusado("a validação de guias");
    return 0;
}
