/*
 * Builds the printed report of one generated file from the ArquivosGerados reads.
 * RelatorioArquivoGerado locates the file and its employers with their workers, then picks a title
 * and layout by the file's type: a resend request, a balance request, or, for any other type, the
 * guides sent. Novo fills the common header lines first. Each layout then sets its columns, adds
 * its rows and appends one summary line as the last subtitle.
 */
#include "unRelatorioArquivosGerados.h"

#include "unCabecalhoRelatorio.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"

namespace
{

namespace A = ArquivosGerados;
using U = TUtilitarios;

QString Data(TDateTime data)
{
    return Datas::Vazia(data) ? QString() : Datas::Formatar(data, QStringLiteral("dd/MM/yyyy"));
}

// Subtitles come in this order: the responsible party when there is one, the file name, the type
// with its generation date, then the protocol when present. Each layout adds its summary after
// these.
TRelatorio Novo(const QString &titulo, const TArquivoGerado &arquivo)
{
    TRelatorio relatorio;
    relatorio.Titulo = titulo;
    relatorio.DataImpressao = QDateTime::currentDateTime();
    relatorio.Rodape = QStringLiteral("TORV ELETRÔNICA ") + U::VersaoSistema(true);
    // The name carries the file identifier and only the day, so reprints made on the same day
    // propose the same name.
    relatorio.NomeArquivo =
        QStringLiteral("arquivo_%1_%2.pdf")
            .arg(arquivo.Identificador, relatorio.DataImpressao.toString(QStringLiteral("yyyyMMdd")));
    const QString responsavel = LinhaResponsavel();
    if (!responsavel.isEmpty())
        relatorio.Subtitulos << responsavel;
    relatorio.Subtitulos << QStringLiteral("Arquivo: ") + arquivo.NomeArquivo
                         << QStringLiteral("Tipo: %1 - Gerado em %2")
                                .arg(arquivo.DescricaoTipo, A::FormatarGeracao(arquivo.DataGeracao));
    if (!arquivo.Protocolo.isEmpty())
        relatorio.Subtitulos << QStringLiteral("Protocolo: ") + arquivo.Protocolo;
    return relatorio;
}

QString Empresa(const TEmpresaArquivo &e)
{
    return A::FormatarInscricao(e.TipoInscricao, e.Inscricao) + QStringLiteral(" - ") + e.RazaoSocial;
}

// Guides sent (or paid guides): per employer its guide, its workers and their values.
void Enviados(TRelatorio &relatorio, const QList<TEmpresaComTrabalhadores> &empresas)
{
    // Widths are relative shares. Names wrap, while the fixed-format columns are cut.
    relatorio.Colunas = {
        {QStringLiteral("PIS/PASEP"), 16, Qt::AlignLeft, false},
        {QStringLiteral("Nome"), 50, Qt::AlignLeft, true},
        {QStringLiteral("Admissão"), 14, Qt::AlignHCenter, false},
        {QStringLiteral("Valor"), 20, Qt::AlignRight, false},
    };
    double total = 0;
    int trabalhadores = 0;
    for (const TEmpresaComTrabalhadores &e : empresas) {
        // One group per employer, so each worker row sits under the heading of its own guide and
        // barcode.
        relatorio.AdicionarGrupo(QStringLiteral("%1 | Recolhimento: %2 | Total: %3 | Código de Barras: %4")
                                     .arg(Empresa(e.Empresa), Data(e.Empresa.DataRecolhimento),
                                          U::FormatarMoeda(e.Empresa.Total), e.Empresa.CodigoBarras));
        for (const TTrabalhadorArquivo &t : e.Trabalhadores)
            relatorio.AdicionarLinha(
                {U::FormatarPIS(QString::number(t.PIS)), t.Nome, Data(t.Admissao), U::FormatarMoeda(t.Total)});
        // The file total sums the employer totals, not the worker values, so it agrees with the
        // totals printed in the headings.
        total += e.Empresa.Total;
        trabalhadores += static_cast<int>(e.Trabalhadores.size());
    }
    relatorio.Subtitulos << QStringLiteral("Empresas: %1 - Trabalhadores: %2 - Valor total: %3")
                                .arg(empresas.size())
                                .arg(trabalhadores)
                                .arg(U::FormatarMoeda(total));
}

// A resend request: the guides asked again, one row per employer.
void Reenvio(TRelatorio &relatorio, const QList<TEmpresaComTrabalhadores> &empresas)
{
    relatorio.Colunas = {
        {QStringLiteral("Inscrição"), 18, Qt::AlignLeft, false},
        {QStringLiteral("Razão Social"), 40, Qt::AlignLeft, true},
        {QStringLiteral("Código de Barras"), 30, Qt::AlignLeft, true},
        {QStringLiteral("Data Recolhimento"), 12, Qt::AlignHCenter, false},
    };
    // No group is started, so all rows land in the one unnamed group that AdicionarLinha creates.
    for (const TEmpresaComTrabalhadores &e : empresas)
        relatorio.AdicionarLinha({A::FormatarInscricao(e.Empresa.TipoInscricao, e.Empresa.Inscricao),
                                  e.Empresa.RazaoSocial, e.Empresa.CodigoBarras, Data(e.Empresa.DataRecolhimento)});
    relatorio.Subtitulos << QStringLiteral("Guias solicitadas: %1").arg(empresas.size());
}

// A balance request: the workers asked for, by employer.
void SolicitacaoSaldo(TRelatorio &relatorio, const QList<TEmpresaComTrabalhadores> &empresas)
{
    relatorio.Colunas = {
        {QStringLiteral("PIS/PASEP"), 20, Qt::AlignLeft, false},
        {QStringLiteral("Nome"), 60, Qt::AlignLeft, true},
        {QStringLiteral("Admissão"), 20, Qt::AlignHCenter, false},
    };
    int trabalhadores = 0;
    for (const TEmpresaComTrabalhadores &e : empresas) {
        // Both this heading's count and the summary's count are the size of each employer's worker
        // list.
        relatorio.AdicionarGrupo(Empresa(e.Empresa) +
                                 QStringLiteral(" | Trabalhadores: %1").arg(e.Trabalhadores.size()));
        for (const TTrabalhadorArquivo &t : e.Trabalhadores)
            relatorio.AdicionarLinha({U::FormatarPIS(QString::number(t.PIS)), t.Nome, Data(t.Admissao)});
        trabalhadores += static_cast<int>(e.Trabalhadores.size());
    }
    relatorio.Subtitulos << QStringLiteral("Empresas: %1 - Trabalhadores: %2").arg(empresas.size()).arg(trabalhadores);
}

} // namespace

TRelatorio RelatorioArquivoGerado(const QString &identificador, qint64 inscricao, const TOrdemArquivo &ordem)
{
    TArquivoGerado arquivo;
    QString mensagem;
    // Each read failure throws EBancoDados carrying the read's message, so no partial report is
    // returned.
    if (!A::Localizar(identificador, arquivo, mensagem))
        throw EBancoDados(QStringLiteral("Não foi possível ler o arquivo %1 (%2).").arg(identificador, mensagem));
    QList<TEmpresaComTrabalhadores> empresas;
    // The layouts print employers and workers in the order this read returns them.
    if (!A::ListarCompleto(identificador, inscricao, ordem, empresas, mensagem))
        throw EBancoDados(QStringLiteral("Não foi possível ler as empresas do arquivo (%1).").arg(mensagem));
    switch (arquivo.TipoArquivo) {
    case A::TipoReenvio: {
        TRelatorio relatorio = Novo(QStringLiteral("Solicitação de Reenvio de Guias Processadas"), arquivo);
        Reenvio(relatorio, empresas);
        return relatorio;
    }
    case A::TipoSolicitacaoSaldo: {
        TRelatorio relatorio = Novo(QStringLiteral("Solicitação de Saldo Rescisório"), arquivo);
        SolicitacaoSaldo(relatorio, empresas);
        return relatorio;
    }
    // Any type other than the two requests prints as guides sent.
    default: {
        TRelatorio relatorio = Novo(QStringLiteral("Arquivos Enviados à NOLVA"), arquivo);
        relatorio.Orientacao = QPageLayout::Portrait;
        Enviados(relatorio, empresas);
        return relatorio;
    }
    }
}
