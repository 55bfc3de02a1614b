#include "unConfiguracao.h"

#include "unNegocio.h"

QString GravaArquivo = QStringLiteral("N");
QString SiteNolva;

namespace {
QString ValorDaLinha(const QString &linha)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    return igual < 0 ? QString() : linha.mid(igual + 1);
}
} // namespace

TConfiguracao InterpretarConfiguracao(const QStringList &linhas)
{
    TConfiguracao configuracao;
    for (const QString &linha : linhas) {
        const QString valor = ValorDaLinha(linha);
        const bool ligado = valor.toUpper() == QLatin1String("S");
        if (linha.contains(QLatin1String("LOGSQL")) && ligado)
            configuracao.logSql = true;
        if (linha.contains(QLatin1String("GRAVA_ARQUIVO")) && ligado)
            configuracao.gravaArquivo = valor;
        if (linha.contains(QLatin1String("SITE_NOLVA")))
            configuracao.siteNolva = valor.trimmed();
    }
    return configuracao;
}

bool LerConfiguracao(const QStringList &linhas)
{
    GravaArquivo = QStringLiteral("N");
    CarregarDataEdital();
    CarregarDataPagamento();
    const TConfiguracao configuracao = InterpretarConfiguracao(linhas);
    GravaArquivo = configuracao.gravaArquivo;
    SiteNolva = configuracao.siteNolva;
    return configuracao.logSql;
}
