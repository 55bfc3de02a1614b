#include "unConfiguracao.h"

#include "unExcecoes.h"
#include "unNegocio.h"

#include <QFile>
#include <QTextStream>

QString GravaArquivo = QStringLiteral("N");
QString SiteNolva;

bool GravaArquivoLigado()
{
    return GravaArquivo.toUpper() == QLatin1String("S");
}

namespace
{
QString ValorDaLinha(const QString &linha)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    return igual < 0 ? QString() : linha.mid(igual + 1);
}
} // namespace

QStringList LerLinhasConfiguracao(const QString &caminho)
{
    // TORC.ini holds a few short settings: a file beyond this is not one, and is not read into memory.
    constexpr qint64 TamanhoMaximo = 64 * 1024;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EErro(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    if (arquivo.size() > TamanhoMaximo)
        throw EErro(QStringLiteral("O arquivo %1 é grande demais para um arquivo de configuração (mais de %2 bytes).")
                        .arg(caminho)
                        .arg(TamanhoMaximo));
    QTextStream entrada(&arquivo);
    QStringList linhas;
    while (!entrada.atEnd())
        linhas << entrada.readLine();
    return linhas;
}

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
