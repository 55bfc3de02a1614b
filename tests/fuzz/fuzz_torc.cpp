// The program folder's TORC.ini: any content up to its size bound is read into the settings; a
// value never carries a line break, and only an "S" turns a setting on.
#include "ApoioFuzz.h"
#include "unConfiguracao.h"
#include "unExcecoes.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ApoioFuzz::Iniciar(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QString ini = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("TORC.ini"));
    QStringList linhas;
    try {
        linhas = LerLinhasConfiguracao(ini);
    } catch (const EErro &) {
        // Refused only when it is larger than any configuration file.
        if (tamanho <= 64 * 1024)
            ApoioFuzz::Falhar(QStringLiteral("TORC.ini de %1 bytes recusado").arg(tamanho));
        return 0;
    }
    const TConfiguracao c = InterpretarConfiguracao(linhas);
    if (c.siteNolva.contains(QLatin1Char('\n')) || c.siteNolva.contains(QLatin1Char('\r')))
        ApoioFuzz::Falhar(QStringLiteral("SITE_NOLVA com quebra de linha"));
    if (c.gravaArquivo != QLatin1String("N") && c.gravaArquivo.toUpper() != QLatin1String("S"))
        ApoioFuzz::Falhar(QStringLiteral("GRAVA_ARQUIVO ligado por \"%1\"").arg(c.gravaArquivo));
    return 0;
}
