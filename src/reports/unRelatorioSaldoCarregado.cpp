/*
 * Builds two printed reports of the loaded rescission balances from ConsultaSaldoCarregado
 * listings: employers with their balances, and one employer's worker accounts. Each report fills
 * its rows from a listing, sums the raw balances as it goes and writes the counts and total into
 * the subtitles. When a listing or employer lookup fails, EBancoDados is thrown carrying the
 * lookup's message, and no report is returned.
 */
#include "unRelatorioSaldoCarregado.h"

#include "unConsultaSaldoCarregado.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"

namespace
{

namespace C = ConsultaSaldoCarregado;
using U = TUtilitarios;

// The total as the reports print it: zero too.
QString Total(double valor)
{
    return U::FormatarMoeda(valor);
}

// Maps the sort key passed to RelatorioSaldoTrabalhadores to the column title shown in "Ordenado
// por".
QString NomeColuna(const QString &coluna)
{
    struct TNome {
        const char *coluna;
        const char *nome;
    };
    static const TNome nomes[] = {
        {C::OrdemPis, "PIS/PASEP"},
        {C::OrdemNome, "Nome"},
        {C::OrdemAdmissao, "Admissão"},
        {C::OrdemCategoria, "Categoria"},
        {C::OrdemCreditoJuros, "Dt. Créd. Juros"},
        {C::OrdemSaldo, "Saldo Rescisório"},
    };
    // Keys are compared as Latin-1 text against the ConsultaSaldoCarregado order constants.
    for (const TNome &n : nomes)
        if (coluna == QLatin1String(n.coluna))
            return QString::fromUtf8(n.nome);
    // Any key not in the table is labelled as the name order.
    return QStringLiteral("Nome");
}

} // namespace

TRelatorio RelatorioSaldoEmpresas()
{
    TRelatorio relatorio =
        TRelatorio::Novo(QStringLiteral("Saldo Rescisório por Empresa"), QStringLiteral("saldo_empresas"));
    relatorio.Colunas = {
        {QStringLiteral("Inscrição"), 20, Qt::AlignLeft, false},
        {QStringLiteral("Razão Social"), 55, Qt::AlignLeft, true},
        {QStringLiteral("Saldo Empresa"), 25, Qt::AlignRight, false},
    };
    QList<TEmpresaSaldoCarregado> empresas;
    QString mensagem;
    // ListarEmpresas reports failure through its return value, and its message goes into the
    // exception text.
    if (!C::ListarEmpresas(empresas, mensagem))
        throw EBancoDados(QStringLiteral("Não foi possível listar as empresas com saldo (%1).").arg(mensagem));
    double total = 0;
    for (const TEmpresaSaldoCarregado &e : std::as_const(empresas)) {
        relatorio.AdicionarLinha(
            {C::FormatarInscricao(e.TipoInscricao, e.Inscricao), e.RazaoSocial, C::FormatarSaldo(e.Saldo)});
        // The total adds the raw balances, not the formatted cells.
        total += e.Saldo;
    }
    relatorio.Subtitulos << QStringLiteral("Empresas: %1").arg(empresas.size())
                         << QStringLiteral("Saldo total: ") + Total(total);
    return relatorio;
}

TRelatorio RelatorioSaldoTrabalhadores(int tipo, qint64 inscricao, const QString &coluna, bool decrescente)
{
    TRelatorio relatorio = TRelatorio::Novo(QStringLiteral("Saldo Rescisório por Trabalhador"),
                                            QStringLiteral("saldo_trabalhadores_%1").arg(inscricao));
    relatorio.Orientacao = QPageLayout::Landscape;
    relatorio.Colunas = {
        {QStringLiteral("PIS/PASEP"), 13, Qt::AlignLeft, false},
        {QStringLiteral("Nome"), 38, Qt::AlignLeft, true},
        {QStringLiteral("Admissão"), 11, Qt::AlignHCenter, false},
        {QStringLiteral("Categoria"), 9, Qt::AlignHCenter, false},
        {QStringLiteral("Dt. Créd. Juros"), 12, Qt::AlignHCenter, false},
        {QStringLiteral("Saldo Rescisório"), 17, Qt::AlignRight, false},
    };
    TEmpresa empresa;
    if (!empresa.LocalizarEmpresa(tipo, inscricao))
        throw EBancoDados(QStringLiteral("Não foi possível ler a empresa (%1).").arg(empresa.Mensagem));
    // A successful lookup that finds no row (Quantidade() is zero) leaves the name empty. The
    // title then shows only the formatted inscription.
    const QString razao = empresa.Quantidade() > 0 ? empresa.RazaoSocial.trimmed().toUpper() : QString();

    QList<TContaSaldoCarregada> contas;
    QString mensagem;
    // The same column and direction are passed on to the listing, so the rows come already sorted.
    // The subtitle below only names that order.
    if (!C::ListarContas(tipo, inscricao, contas, mensagem, coluna, decrescente))
        throw EBancoDados(QStringLiteral("Não foi possível listar as contas da empresa (%1).").arg(mensagem));
    double total = 0;
    for (const TContaSaldoCarregada &c : std::as_const(contas)) {
        // The PIS is formatted from its plain digits, with no zero padding. An unset
        // interest-credit date prints as a blank cell.
        relatorio.AdicionarLinha({U::FormatarPIS(QString::number(c.Chave.PIS)), c.Nome,
                                  Datas::Formatar(c.Chave.DataAdmissao, QStringLiteral("dd/MM/yyyy")),
                                  QStringLiteral("%1").arg(c.Chave.Categoria, 2, 10, QLatin1Char('0')),
                                  Datas::Vazia(c.DataCreditoJuros)
                                      ? QString()
                                      : Datas::Formatar(c.DataCreditoJuros, QStringLiteral("dd/MM/yyyy")),
                                  C::FormatarSaldo(c.Saldo)});
        total += c.Saldo;
    }
    QString titulo = QStringLiteral("Empresa: ") + C::FormatarInscricao(tipo, inscricao);
    if (!razao.isEmpty())
        titulo += QStringLiteral(" - ") + razao;
    relatorio.Subtitulos << titulo
                         << QStringLiteral("Ordenado por %1 (%2)")
                                .arg(NomeColuna(coluna),
                                     decrescente ? QStringLiteral("decrescente") : QStringLiteral("crescente"))
                         << QStringLiteral("Contas: %1 - Saldo total: %2").arg(contas.size()).arg(Total(total));
    return relatorio;
}
