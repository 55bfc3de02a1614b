// A sealed envelope: refused with the envelope's code and nothing left in the destination folder;
// or its content file taken out into that folder and nowhere else. In the listed form
// (ApoioFuzz::GravarZip) the members are packed with their checksums and the signature comment, so
// that mutations of the seal text reach its reader (the signature then fails, as it must).
#include "ApoioFuzz.h"
#include "unEnvelope.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QString envelope = ApoioFuzz::GravarZip(dados, tamanho, QStringLiteral("GuiaTORV.KDF"));
    const QString destino = ApoioFuzz::PastaVazia(QStringLiteral("envelope"));
    const QString conteudo = ExtrairConteudoEnvelope(envelope, destino);
    const QStringList deixados = QDir(destino).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (conteudo.isEmpty()) {
        ApoioFuzz::ExigirCodigo(UltimoCodigoEnvelope(),
                                {QStringLiteral("0488"), QStringLiteral("0489"), QStringLiteral("0490")}, "o envelope");
        if (!deixados.isEmpty())
            ApoioFuzz::Falhar(QStringLiteral("envelope recusado deixou %1").arg(deixados.join(QLatin1Char(','))));
        return 0;
    }
    if (QFileInfo(conteudo).absolutePath() != QFileInfo(destino).absoluteFilePath() || deixados.size() != 1)
        ApoioFuzz::Falhar(QStringLiteral("conteúdo do envelope fora da pasta: %1").arg(conteudo));
    return 0;
}
