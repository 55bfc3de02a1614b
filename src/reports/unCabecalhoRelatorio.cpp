/*
 * Builds the common frame of register reports. It sets the title, the orientation, the issue time,
 * a footer with the program version, and a PDF name stamped with the issue date. It adds a first
 * subtitle joining the registered responsible party, when there is one, with the issue date.
 */
#include "unCabecalhoRelatorio.h"

#include "unResponsavel.h"
#include "unUtilitarios.h"

using U = TUtilitarios;

QString LinhaResponsavel()
{
    TResponsavel responsavel;
    // With no responsible party registered the line is empty, and NovoRelatorio drops its
    // separator.
    if (!responsavel.CarregarResponsavel())
        return QString();
    return QStringLiteral("Responsável: ") +
           U::FormatarInscricao(responsavel.TipoInscricao, responsavel.NumeroInscricao()) + QStringLiteral(" - ") +
           responsavel.RazaoSocial.trimmed();
}

TRelatorio NovoRelatorio(const QString &titulo, const QString &arquivo, QPageLayout::Orientation orientacao)
{
    TRelatorio relatorio;
    relatorio.Titulo = titulo;
    relatorio.Orientacao = orientacao;
    relatorio.DataImpressao = QDateTime::currentDateTime();
    relatorio.Rodape = QStringLiteral("TORV ELETRÔNICA ") + U::VersaoSistema(true);
    relatorio.NomeArquivo =
        QStringLiteral("%1_%2.pdf").arg(arquivo, relatorio.DataImpressao.toString(QStringLiteral("yyyyMMdd")));
    // With a responsible party: "Responsável: … - NAME - Emissão: dd/MM/yyyy". Without one: just
    // "Emissão: dd/MM/yyyy".
    QString cabeca = LinhaResponsavel();
    if (!cabeca.isEmpty())
        cabeca += QStringLiteral(" - ");
    relatorio.Subtitulos << cabeca + QStringLiteral("Emissão: ") +
                                relatorio.DataImpressao.toString(QStringLiteral("dd/MM/yyyy"));
    return relatorio;
}
