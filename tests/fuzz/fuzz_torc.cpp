// The program folder's TORC.ini: any content up to its size bound is read into the settings, a
// larger one refused; a setting once on stays on, and an unset one keeps its default.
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
    constexpr size_t TamanhoMaximo = 64 * 1024;
    const QString ini = ApoioFuzz::GravarEntrada(dados, tamanho, QStringLiteral("TORC.ini"));
    QStringList linhas;
    try {
        linhas = LerLinhasConfiguracao(ini);
    } catch (const EErro &) {
        if (tamanho <= TamanhoMaximo)
            ApoioFuzz::Falhar(QStringLiteral("TORC.ini de %1 bytes recusado").arg(tamanho));
        return 0;
    }
    if (tamanho > TamanhoMaximo)
        ApoioFuzz::Falhar(QStringLiteral("TORC.ini de %1 bytes lido inteiro").arg(tamanho));
    // A setting once turned on stays on whatever the lines after it say.
    const TConfiguracao c = InterpretarConfiguracao(linhas);
    const TConfiguracao depois =
        InterpretarConfiguracao(linhas + QStringList{QStringLiteral("LOGSQL=N"), QStringLiteral("GRAVA_ARQUIVO=N")});
    if (c.logSql != depois.logSql || c.gravaArquivo != depois.gravaArquivo)
        ApoioFuzz::Falhar(QStringLiteral("uma linha posterior desligou LOGSQL ou GRAVA_ARQUIVO"));
    // The value of an unset site is empty, never a line's leftover.
    if (!linhas.join(QLatin1Char('\n')).contains(QLatin1String("SITE_NOLVA")) && !c.siteNolva.isEmpty())
        ApoioFuzz::Falhar(QStringLiteral("SITE_NOLVA sem a linha que o define"));
    return 0;
}
