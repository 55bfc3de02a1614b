/*
 * Builds the landscape calculation memo from a finished TCalculoRegistro. The public function
 * walks the run's bonds in their stored order and starts a new employer group each time the key
 * (inscription type and number) changes, so bonds of one employer must be contiguous. Each bond
 * becomes a heading note, four portion rows and two notes, built by the helpers in the anonymous
 * namespace; failed bonds get only a reason note. Money goes through TUtilitarios::FormatarMoeda,
 * and rates and indices go through one shared pt-BR QLocale with trailing zeros trimmed.
 */
#include "unRelatorioMemoriaCalculo.h"

#include "unUtilitarios.h"

#include <QLocale>
#include <QRegularExpression>

namespace
{

using U = TUtilitarios;

const QLocale &Brasil()
{
    // A function-local static is built once, on first use, and is shared by Percentual and Indice.
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil;
}

QString Moeda(double valor)
{
    return U::FormatarMoeda(valor);
}

QString Data(TDateTime data, const char *formato = "dd/MM/yyyy")
{
    // Both an empty date and the DataInvalida sentinel print as a blank cell rather than as a
    // bogus date.
    if (Datas::Vazia(data) || data == DataInvalida)
        return QString();
    return Datas::Formatar(data, QLatin1String(formato));
}

// A rate as a percentage ("8%", "0,5%").
QString Percentual(double aliquota)
{
    // The rate is scaled to percent, printed with two pt-BR decimals, then trailing zeros and a
    // bare comma are trimmed: 0.08 gives "8,00", then "8%"; 0.005 gives "0,50", then "0,5%".
    return Brasil().toString(aliquota * 100.0, 'f', 2).remove(QRegularExpression(QStringLiteral(",?0+$"))) +
           QLatin1Char('%');
}

// An index with the decimals it has (up to nine).
QString Indice(double indice)
{
    // Nine decimals are printed first, then trailing zeros are trimmed: 1.2345 gives
    // "1,234500000", then "1,2345"; 2.0 gives "2".
    return Brasil().toString(indice, 'f', 9).remove(QRegularExpression(QStringLiteral(",?0+$")));
}

// Only the rates and indices above zero are listed, joined by "; ". A portion with none of them
// gets an empty cell.
QString IndicesUsados(const TParcela &p)
{
    QStringList partes;
    if (p.AliquotaDeposito > 0.0)
        partes << QStringLiteral("depósito ") + Percentual(p.AliquotaDeposito);
    if (p.AliquotaContribuicao > 0.0)
        partes << QStringLiteral("contribuição ") + Percentual(p.AliquotaContribuicao);
    if (p.IndiceAtraso > 0.0)
        partes << QStringLiteral("índice de atraso ") + Indice(p.IndiceAtraso);
    if (p.IndiceJam > 0.0)
        partes << QStringLiteral("JAM ") + Indice(p.IndiceJam);
    return partes.join(QStringLiteral("; "));
}

// Returns one cell per memo column, in the column order set in RelatorioMemoriaCalculo, so both
// lists must change together.
QStringList LinhaParcela(int indice, const TParcela &p)
{
    // A positive late index is what marks the portion as late. Only then are the edict month and
    // the months-late count printed.
    const bool atrasada = p.IndiceAtraso > 0.0;
    return {TCalculoRegistro::NomeParcela(indice),
            Data(p.Competencia, "MM/yyyy"),
            Data(p.DataDevida),
            Moeda(p.Base),
            IndicesUsados(p),
            atrasada ? Data(p.DataEdital, "MM/yyyy") : QString(),
            atrasada ? QString::number(p.MesesAtraso) : QString(),
            Moeda(p.Deposito),
            Moeda(p.Jam),
            Moeda(p.Multa),
            Moeda(p.Contribuicao),
            Moeda(p.MultaContribuicao),
            Moeda(p.Total())};
}

QString Identificacao(const TVinculoCalculado &v)
{
    // The PIS is zero-padded to 11 digits before formatting, and the category to two (5 gives
    // "05"). The two-argument arg fills %1 and %2; the later calls fill %3 and %4.
    QString texto = QStringLiteral("PIS/PASEP %1 - %2 - Categoria %3 - Admissão %4")
                        .arg(U::FormatarPIS(QStringLiteral("%1").arg(v.Chave.PIS, 11, 10, QLatin1Char('0'))),
                             v.Nome.isEmpty() ? QStringLiteral("(sem nome)") : v.Nome)
                        .arg(v.Chave.Categoria, 2, 10, QLatin1Char('0'))
                        .arg(Data(v.Chave.DataAdmissao));
    // The movement part is added when either its code or its date is present, so one of the two
    // may print blank.
    if (!v.CodigoMovimentacao.isEmpty() || !Datas::Vazia(v.DataMovimentacao))
        texto += QStringLiteral(" - Movimentação %1 em %2").arg(v.CodigoMovimentacao, Data(v.DataMovimentacao));
    return texto;
}

QString BaseMulta(const TVinculoCalculado &v)
{
    const TBaseMulta &b = v.BaseMulta;
    QString texto = QStringLiteral("Base da multa rescisória (400): ");
    // With Dissidio set, the base starts from the dissídio value held in Saldo. Otherwise it is
    // the rescission balance plus its JAM plus the complement deposits.
    if (b.Dissidio)
        texto += QStringLiteral("valor do dissídio %1").arg(Moeda(b.Saldo));
    else
        texto += QStringLiteral("saldo rescisório %1 + JAM sobre o saldo %2 + depósitos de complementos %3")
                     .arg(Moeda(b.Saldo), Moeda(b.JamSaldo), Moeda(b.Complementos));
    // The first three portions' ParcelaBase values are then added. The sum shown is the fourth
    // portion's Base, as the calculation left it.
    for (int i = 0; i < 3; ++i)
        texto += QStringLiteral(" + depósito e JAM da %1 %2")
                     .arg(TCalculoRegistro::NomeParcela(i), Moeda(v.Parcelas[i].ParcelaBase));
    return texto + QStringLiteral(" = ") + Moeda(v.Parcelas[3].Base);
}

void AdicionarVinculo(TRelatorio &relatorio, const TVinculoCalculado &v)
{
    relatorio.AdicionarNota(Identificacao(v), true);
    // A bond that did not finish gets only its heading and a reason. It gets no rows, no base and
    // no total, which is why the caller leaves it out of the sums.
    if (!v.Ok) {
        // A positive error code is padded to four digits (7 gives "0007"). Zero or less gets the
        // text for a bond with no movement or no open collection.
        relatorio.AdicionarNota(
            v.Erro > 0 ? QStringLiteral("Cálculo não concluído: erro %1").arg(v.Erro, 4, 10, QLatin1Char('0'))
                       : QStringLiteral("Cálculo não concluído: vínculo sem movimentação ou sem recolhimento aberto"));
        return;
    }
    for (int i = 0; i < 4; ++i)
        relatorio.AdicionarLinha(LinhaParcela(i, v.Parcelas[i]));
    relatorio.AdicionarNota(BaseMulta(v));
    relatorio.AdicionarNota(QStringLiteral("Total do vínculo: ") + Moeda(v.Total), true);
}

QString Abrangencia(const TFiltroCalculo &filtro, const TCalculoRegistro &registro)
{
    // With no employer in the filter, or nothing computed, the memo says it covers the whole
    // collection.
    if (filtro.Inscricao == 0 || registro.Vinculos.isEmpty())
        return QStringLiteral("Todo o recolhimento");
    // The employer is read from the first bond's key, not from the filter. A filter of one
    // employer yields bonds of that employer only.
    const TChaveVinculo &empresa = registro.Vinculos.first().Chave;
    QString texto = QStringLiteral("Empresa ") + U::FormatarInscricao(empresa.TipoInscricao, empresa.Inscricao);
    if (filtro.PIS > 0)
        texto += QStringLiteral(", PIS/PASEP ") +
                 U::FormatarPIS(QStringLiteral("%1").arg(filtro.PIS, 11, 10, QLatin1Char('0')));
    if (!Datas::Vazia(filtro.Admissao))
        texto += QStringLiteral(", admissão ") + U::DataParaTexto(filtro.Admissao);
    return texto;
}

} // namespace

TRelatorio RelatorioMemoriaCalculo(const TCalculoRegistro &registro, const TFiltroCalculo &filtro)
{
    TRelatorio relatorio = TRelatorio::Novo(QStringLiteral("Memória de Cálculo do Recolhimento Rescisório"),
                                            QStringLiteral("memoria_calculo"));
    relatorio.Orientacao = QPageLayout::Landscape;
    // The thirteen columns match, in order, the cells of LinhaParcela.
    relatorio.Colunas = {
        {QStringLiteral("Parcela"), 6, Qt::AlignLeft, true},
        {QStringLiteral("Compe- tência"), 6, Qt::AlignHCenter, false},
        {QStringLiteral("Venci- mento"), 8, Qt::AlignHCenter, false},
        {QStringLiteral("Base"), 9, Qt::AlignRight, false},
        {QStringLiteral("Alíquota / índice"), 17, Qt::AlignLeft, true},
        {QStringLiteral("Edital"), 6, Qt::AlignHCenter, false},
        {QStringLiteral("Meses atraso"), 5, Qt::AlignHCenter, false},
        {QStringLiteral("Depósito"), 8, Qt::AlignRight, false},
        {QStringLiteral("JAM"), 7, Qt::AlignRight, false},
        {QStringLiteral("Multa"), 7, Qt::AlignRight, false},
        {QStringLiteral("Contri- buição"), 8, Qt::AlignRight, false},
        {QStringLiteral("Multa s/ contribuição"), 8, Qt::AlignRight, false},
        {QStringLiteral("Total"), 9, Qt::AlignRight, false},
    };
    const QString responsavel = TRelatorio::Responsavel();
    // The responsible-party subtitle is added only when one is set.
    if (!responsavel.isEmpty())
        relatorio.Subtitulos << responsavel;
    relatorio.Subtitulos << QStringLiteral("Data de pagamento: ") + Data(registro.DataPagamento) +
                                QStringLiteral(" - ") + Abrangencia(filtro, registro);

    double totalGeral = 0.0;
    int calculados = 0;
    int empresas = 0;
    // The outer loop never increments i itself. The inner loop advances it past every contiguous
    // bond with the same employer key, and always at least once, because the first bond matches
    // itself.
    for (qsizetype i = 0; i < registro.Vinculos.size();) {
        const TChaveVinculo &empresa = registro.Vinculos[i].Chave;
        relatorio.AdicionarGrupo(QStringLiteral("Empresa: ") +
                                 U::FormatarInscricao(empresa.TipoInscricao, empresa.Inscricao) +
                                 QStringLiteral(" - ") + registro.Vinculos[i].RazaoSocial);
        ++empresas;
        double totalEmpresa = 0.0;
        int calculadosEmpresa = 0;
        int falhas = 0;
        for (; i < registro.Vinculos.size() && registro.Vinculos[i].Chave.TipoInscricao == empresa.TipoInscricao &&
               registro.Vinculos[i].Chave.Inscricao == empresa.Inscricao;
             ++i) {
            const TVinculoCalculado &v = registro.Vinculos[i];
            AdicionarVinculo(relatorio, v);
            // Failed bonds are counted for the "não calculado(s)" remark but add nothing to the
            // employer's total or count.
            if (!v.Ok) {
                ++falhas;
                continue;
            }
            totalEmpresa += v.Total;
            ++calculadosEmpresa;
        }
        QString texto = QStringLiteral("Total da empresa: %1 (%2 vínculo(s) calculado(s)")
                            .arg(Moeda(totalEmpresa))
                            .arg(calculadosEmpresa);
        if (falhas > 0)
            texto += QStringLiteral(", %1 não calculado(s)").arg(falhas);
        relatorio.AdicionarNota(texto + QLatin1Char(')'), true);
        totalGeral += totalEmpresa;
        calculados += calculadosEmpresa;
    }
    // An empty run still gets its subtitles, then only this note and no grand-total group.
    if (registro.Vinculos.isEmpty()) {
        relatorio.AdicionarNota(QStringLiteral("Nenhum vínculo a calcular."));
        return relatorio;
    }
    relatorio.AdicionarGrupo(QStringLiteral("Total do recolhimento"));
    relatorio.AdicionarNota(QStringLiteral("Total do recolhimento: %1 (%2 vínculo(s) calculado(s) em %3 empresa(s))")
                                .arg(Moeda(totalGeral))
                                .arg(calculados)
                                .arg(empresas),
                            true);
    return relatorio;
}
