/*
 * Builds the inconsistency report of one file kind. The recorded findings are read in their stored
 * order, turned into formatted cells, and grouped under a heading each time the employer changes.
 * The result is either written to a PDF or shown in the print preview. A table of known kinds
 * supplies the title, the empty-report text and the PDF name. A kind missing from that table still
 * gets a report, with its number in the title and in the file name.
 */
#include "uRelatorioInconsistencias.h"

#include "uVisualizarRelatorio.h"
#include "unDesenhoRelatorio.h"
#include "unDialogos.h"
#include "unInconsistencia.h"
#include "unUtilitarios.h"

#include <QApplication>

namespace
{

using U = TUtilitarios;

struct TTipoRelatorio {
    int tipo;
    const char *assunto; // completes the title
    const char *vazio;   // completes "Não há inconsistências ..."
    const char *arquivo; // part of the proposed PDF name
};

// Looked up by Tipo; a kind that is not listed here falls back to generic texts that carry its
// number.
const TTipoRelatorio kTipos[] = {
    {TInconsistencia::ArquivoFolha, "Folha de Pagamento", "da folha de pagamento", "folha"},
    {TInconsistencia::ArquivoSaldos, "Arquivo de Saldo Rescisório", "do arquivo de saldo rescisório", "saldo"},
    {TInconsistencia::ArquivoRescisorio, "Fechamento", "do fechamento", "fechamento"},
    {TInconsistencia::ArquivoOcorrencias, "Ocorrência Chave Identificação",
     "do arquivo de ocorrência chave identificação", "ocorrencia"},
    {TInconsistencia::ArquivoRetorno, "Arquivo Guias Processadas na NOLVA", "do arquivo de guias processadas na NOLVA",
     "guias_processadas"},
};

// Linear search; the pointer returned points into the static table, so it stays valid, and it is
// nullptr for an unlisted kind.
const TTipoRelatorio *Tipo(int tipoArquivo)
{
    for (const TTipoRelatorio &t : kTipos)
        if (t.tipo == tipoArquivo)
            return &t;
    return nullptr;
}

// The padding of a fixed-width field is not part of what the user reads.
QString SemBrancosFinais(const QString &texto)
{
    // Only the end is cut, so leading spaces that belong to the field stay: "  12  " gives "  12".
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1).isSpace())
        --fim;
    return texto.left(fim);
}

// A value read from a damaged line may not be a number: it is shown as it came.
QString Inscricao(const QString &tipo, const QString &inscricao)
{
    const QString numero = inscricao.trimmed();
    // Only a string of at most 18 digits reaches the numeric conversion and formatting. Empty,
    // non-digit or longer input is shown trimmed, as it came.
    if (numero.isEmpty() || !U::SomenteNumeros(numero) || numero.size() > 18)
        return numero;
    return U::FormatarInscricao(U::TextoParaInteiro(tipo.trimmed()), U::TextoParaInteiroLongo(numero));
}

QString Identificacao(const QString &tipo, const QString &inscricao, const QString &nome)
{
    // Example: tipo "1" with a numeric inscription and name "X" gives "CNPJ <formatted> - X". With
    // no inscription it gives just "X". With neither it gives an empty string, which the caller
    // shows as "Empresa não identificada".
    QString texto = Inscricao(tipo, inscricao);
    const int t = U::TextoParaInteiro(tipo.trimmed());
    // Only types 1 and 2 get a prefix; any other type shows the bare number.
    if (!texto.isEmpty() && (t == 1 || t == 2))
        texto.prepend(t == 1 ? QStringLiteral("CNPJ ") : QStringLiteral("CEI "));
    const QString razao = nome.trimmed();
    // The separator only goes between two non-empty parts.
    if (!texto.isEmpty() && !razao.isEmpty())
        texto += QStringLiteral(" - ");
    return texto + razao;
}

QString Pis(const QString &pis)
{
    const QString numero = pis.trimmed();
    // PIS follows the same rule as Inscricao, with 11 digits as the limit.
    if (numero.isEmpty() || !U::SomenteNumeros(numero) || numero.size() > 11)
        return numero;
    return U::FormatarPIS(numero);
}

QStringList Celulas(const TInconsistencia &i)
{
    // The message number is zero-padded to four digits: 7 becomes "0007", or "0007 - description"
    // when a description exists.
    QString mensagem = QStringLiteral("%1").arg(i.NumeroMensagem, 4, 10, QLatin1Char('0'));
    if (!i.DescricaoMensagem.trimmed().isEmpty())
        mensagem += QStringLiteral(" - ") + i.DescricaoMensagem.trimmed();
    // The order must match Colunas one to one. A line number of zero or less leaves the cell
    // blank.
    return {mensagem,
            i.Linha > 0 ? QString::number(i.Linha) : QString(),
            i.Registro.trimmed(),
            SemBrancosFinais(i.Conteudo),
            Pis(i.PIS),
            i.NomeEmpregado.trimmed(),
            i.DataAdmissao.trimmed(),
            i.Categoria.trimmed()};
}

QList<TColunaRelatorio> Colunas()
{
    // Eight columns, in the order of the cells built by Celulas; changing one of them means
    // changing the other.
    return {
        {QStringLiteral("Mensagem"), 28, Qt::AlignLeft, true},
        {QStringLiteral("Linha"), 5, Qt::AlignRight, false},
        {QStringLiteral("Registro"), 6, Qt::AlignHCenter, false},
        {QStringLiteral("Conteúdo do Campo"), 21, Qt::AlignLeft, true},
        {QStringLiteral("PIS"), 9, Qt::AlignLeft, false},
        {QStringLiteral("Trabalhador"), 19, Qt::AlignLeft, true},
        {QStringLiteral("Admissão"), 7, Qt::AlignHCenter, false},
        {QStringLiteral("Categoria"), 6, Qt::AlignHCenter, false},
    };
}

// Rows of one employer in a row of the listing share its heading.
QString ChaveEmpresa(const TInconsistencia &i)
{
    // Records without an inscription are told apart by their name. Records with one are keyed by
    // type and number, so a change of name alone does not open a new group.
    const QString inscricao = i.InscricaoEmpresa.trimmed();
    return inscricao.isEmpty() ? QStringLiteral("|") + i.RazaoSocial.trimmed()
                               : i.TipoInscricaoEmpresa.trimmed() + QLatin1Char('|') + inscricao;
}

// A cursor over every window for as long as it lives; the preview takes the normal one even when
// its caller runs under the hourglass.
class TCursor
{
public:
    // Each object pushes one cursor on Qt's override-cursor stack and pops it on destruction.
    // Copying is deleted so that every push has exactly one pop.
    explicit TCursor(Qt::CursorShape forma) { QApplication::setOverrideCursor(forma); }
    ~TCursor() { QApplication::restoreOverrideCursor(); }
    TCursor(const TCursor &) = delete;
    TCursor &operator=(const TCursor &) = delete;
};

} // namespace

QString TextoSemInconsistencias(int tipoArquivo)
{
    const TTipoRelatorio *tipo = Tipo(tipoArquivo);
    // Unknown kinds get a generic sentence instead of a kind-specific one.
    return tipo ? QStringLiteral("Não há inconsistências %1.").arg(QString::fromUtf8(tipo->vazio))
                : QStringLiteral("Não há inconsistências deste tipo de arquivo.");
}

TRelatorio RelatorioInconsistencias(int tipoArquivo)
{
    const TTipoRelatorio *tipo = Tipo(tipoArquivo);
    TRelatorio relatorio;
    // For an unknown kind 9 the title ends in "Arquivo 9" and the proposed name is
    // "inconsistencias_9_AAAAMMDD.pdf".
    relatorio.Titulo = QStringLiteral("Relatório de Inconsistências - ") +
                       (tipo ? QString::fromUtf8(tipo->assunto) : QStringLiteral("Arquivo %1").arg(tipoArquivo));
    relatorio.Colunas = Colunas();
    relatorio.Orientacao = QPageLayout::Landscape;
    relatorio.DataImpressao = QDateTime::currentDateTime();
    relatorio.Rodape = QStringLiteral("TORV ELETRÔNICA ") + U::VersaoSistema(true);
    relatorio.NomeArquivo = QStringLiteral("inconsistencias_%1_%2.pdf")
                                .arg(tipo ? QString::fromLatin1(tipo->arquivo) : QString::number(tipoArquivo),
                                     relatorio.DataImpressao.toString(QStringLiteral("yyyyMMdd")));

    TInconsistencia inconsistencias;
    // The listing takes the kind as text; the object then acts as a cursor whose own fields are
    // the current record.
    inconsistencias.ListarInconsistencias(QString::number(tipoArquivo));
    QString responsavel;
    QString empresa;
    bool primeira = true;
    for (; !inconsistencias.Fim(); inconsistencias.Proximo()) {
        // A reference to the cursor itself: its fields change with each Proximo.
        const TInconsistencia &i = inconsistencias;
        // The responsible party comes from the first record that yields a non-empty
        // identification; later records do not replace it.
        if (responsavel.isEmpty())
            responsavel = Identificacao(i.TipoInscricaoResponsavel, i.InscricaoResponsavel, i.RazaoSocialResponsavel);
        // Grouped as they come: the listing's order is kept, a new heading where the employer changes.
        const QString chave = ChaveEmpresa(i);
        // Groups are runs of consecutive records, so an employer that reappears after another one
        // gets a second heading.
        if (primeira || chave != empresa) {
            const QString titulo = Identificacao(i.TipoInscricaoEmpresa, i.InscricaoEmpresa, i.RazaoSocial);
            relatorio.AdicionarGrupo(titulo.isEmpty() ? QStringLiteral("Empresa não identificada")
                                                      : QStringLiteral("Empresa: ") + titulo);
            empresa = chave;
            primeira = false;
        }
        relatorio.AdicionarLinha(Celulas(i));
    }
    // The subtitles are added after the loop, so the responsible line comes before the total.
    if (!responsavel.isEmpty())
        relatorio.Subtitulos << QStringLiteral("Responsável: ") + responsavel;
    // The total is the number of rows, one per finding.
    relatorio.Subtitulos << QStringLiteral("Total de inconsistências: %1").arg(relatorio.QuantidadeLinhas());
    return relatorio;
}

bool GravarRelatorioInconsistencias(int tipoArquivo, const QString &arquivo)
{
    const TRelatorio relatorio = RelatorioInconsistencias(tipoArquivo);
    // Short-circuit: no PDF is written when there are no rows.
    return relatorio.QuantidadeLinhas() > 0 && GravarPdf(relatorio, arquivo);
}

void MostrarRelatorioInconsistencias(QWidget *pai, int tipoArquivo)
{
    // The wait cursor lives only inside the lambda, so it is popped before the message or the
    // preview appears.
    TRelatorio relatorio = [tipoArquivo] {
        const TCursor espera(Qt::WaitCursor);
        return RelatorioInconsistencias(tipoArquivo);
    }();
    // The arrow cursor is pushed for the rest of the function, over any hourglass the caller set,
    // and popped on return.
    const TCursor normal(Qt::ArrowCursor);
    // An empty report is never previewed; the user gets the information dialog instead.
    if (relatorio.QuantidadeLinhas() == 0) {
        Dialogos().Mostrar(TextoSemInconsistencias(tipoArquivo), TTipoDialogo::Informacao, 0, Botao::Ok);
        return;
    }
    TfrmVisualizarRelatorio janela(std::move(relatorio), pai);
    janela.exec();
}
