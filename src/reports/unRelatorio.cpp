/*
 * Fills a TRelatorio as data. Rows always go to the last group, and notes are rows that are also
 * flagged by their index. The two static helpers give the standard title data, footer, file name
 * and responsible-party line.
 */
#include "unRelatorio.h"

#include "unResponsavel.h"
#include "unUtilitarios.h"

void TRelatorio::AdicionarGrupo(const QString &titulo)
{
    TGrupoRelatorio grupo;
    grupo.Titulo = titulo;
    Grupos.append(grupo);
}

void TRelatorio::AdicionarLinha(const QStringList &celulas, bool destaque)
{
    // Rows added before any AdicionarGrupo go into a group without a heading.
    if (Grupos.isEmpty())
        Grupos.append(TGrupoRelatorio{});
    TGrupoRelatorio &grupo = Grupos.last();
    // The index is taken before the append, so it is the new row's index.
    if (destaque)
        grupo.Destaques.insert(static_cast<int>(grupo.Linhas.size()));
    grupo.Linhas.append(celulas);
}

void TRelatorio::AdicionarNota(const QString &texto, bool destaque)
{
    AdicionarLinha({texto}, destaque);
    // AdicionarLinha has made sure a group exists, so last() is valid, and the note is the row
    // just appended.
    Grupos.last().Notas.insert(static_cast<int>(Grupos.last().Linhas.size() - 1));
}

int TRelatorio::QuantidadeLinhas() const
{
    int total = 0;
    for (const TGrupoRelatorio &grupo : Grupos)
        total += static_cast<int>(grupo.Linhas.size());
    return total;
}

TRelatorio TRelatorio::Novo(const QString &titulo, const QString &prefixoArquivo)
{
    TRelatorio relatorio;
    relatorio.Titulo = titulo;
    relatorio.DataImpressao = QDateTime::currentDateTime();
    // The file name carries only the day, so reports saved the same day with the same prefix get
    // the same proposed name.
    relatorio.Rodape = QStringLiteral("TORV ELETRÔNICA ") + TUtilitarios::VersaoSistema(true);
    relatorio.NomeArquivo =
        QStringLiteral("%1_%2.pdf").arg(prefixoArquivo, relatorio.DataImpressao.toString(QStringLiteral("yyyyMMdd")));
    return relatorio;
}

QString TRelatorio::Responsavel()
{
    TResponsavel responsavel;
    if (!responsavel.CarregarResponsavel() || responsavel.Quantidade() == 0)
        return QString();
    return QStringLiteral("Responsável: ") +
           TUtilitarios::FormatarInscricao(responsavel.TipoInscricao, responsavel.NumeroInscricao()) +
           QStringLiteral(" - ") + responsavel.RazaoSocial.trimmed();
}
