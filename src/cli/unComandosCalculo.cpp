// torvcli calcular: the calculation memo of the register's bonds at the open collection's payment
// date. Only computes: nothing is stored and no bond's participation is checked.
#include "unComandos.h"

#include "unCalculoRegistro.h"
#include "unCsv.h"
#include "unUtilitarios.h"

namespace Comandos
{
namespace
{

using U = TUtilitarios;

const char *const kUso = "Uso: torvcli calcular [--empresa INSCRICAO] [--pis PIS] [--json | --csv]\n";

// Zero in inscricao or pis means that no filter is applied. The json and csv fields pick the
// output format.
struct TOpcoes {
    qint64 inscricao = 0;
    qint64 pis = 0;
    bool json = false;
    bool csv = false;
};

// The digits are extracted and limited to 18, so they fit in qint64. "123.456.789-01" gives
// 12345678901, while no digits or a zero are refused.
bool LerNumero(const QString &texto, qint64 &numero)
{
    const QString digitos = U::ExtrairDigitos(texto);
    if (digitos.isEmpty() || digitos.size() > 18)
        return false;
    numero = digitos.toLongLong();
    return numero > 0;
}

bool LerOpcoes(const QStringList &argumentos, TOpcoes &opcoes)
{
    // An option without its value, or any unknown word, falls into the last branch and is reported
    // as a usage error.
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos[i];
        if (a == QLatin1String("--json")) {
            opcoes.json = true;
        } else if (a == QLatin1String("--csv")) {
            opcoes.csv = true;
        } else if (a == QLatin1String("--empresa") && i + 1 < argumentos.size()) {
            if (!LerNumero(argumentos[++i], opcoes.inscricao))
                return false;
        } else if (a == QLatin1String("--pis") && i + 1 < argumentos.size()) {
            if (!LerNumero(argumentos[++i], opcoes.pis))
                return false;
        } else {
            return false;
        }
    }
    // --json and --csv together are refused.
    return !(opcoes.json && opcoes.csv);
}

// An amount as JSON number text with exactly two decimals (never a binary expansion of the double).
QString Valor(double x)
{
    return U::SqlValor(x);
}

QString DataJson(TDateTime data)
{
    // An empty or invalid date is written as JSON null. Any other date is a quoted yyyy-MM-dd
    // string.
    if (Datas::Vazia(data) || data == DataInvalida)
        return QStringLiteral("null");
    return QLatin1Char('"') + Datas::Formatar(data, QStringLiteral("yyyy-MM-dd")) + QLatin1Char('"');
}

QString ObjetoJson(const TVinculoCalculado &v)
{
    QStringList parcelas;
    // Each of the four installments is a member named by NomeParcela, holding its due date and
    // amounts.
    for (int i = 0; i < 4; ++i) {
        const TParcela &p = v.Parcelas[i];
        parcelas << QStringLiteral("\"%1\": {\"vencimento\": %2, \"deposito\": %3, \"jam\": %4, \"multa\": %5, "
                                   "\"contribuicao\": %6, \"multa_contribuicao\": %7, \"base_multa\": %8}")
                        .arg(TCalculoRegistro::NomeParcela(i), DataJson(p.DataDevida), Valor(p.Deposito), Valor(p.Jam),
                             Valor(p.Multa), Valor(p.Contribuicao), Valor(p.MultaContribuicao), Valor(p.ParcelaBase));
    }
    // The PIS is a string padded to 11 digits, so its leading zeros survive.
    return QStringLiteral("{\"tipo\": %1, \"inscricao\": %2, \"pis\": \"%3\", \"categoria\": %4, \"admissao\": %5, "
                          "\"ok\": %6, \"erro\": %7, \"total\": %8, \"jam_saldo\": %9, \"parcelas\": {")
               .arg(QString::number(v.Chave.TipoInscricao), QString::number(v.Chave.Inscricao),
                    QStringLiteral("%1").arg(v.Chave.PIS, 11, 10, QLatin1Char('0')), QString::number(v.Chave.Categoria),
                    DataJson(v.Chave.DataAdmissao), v.Ok ? QStringLiteral("true") : QStringLiteral("false"),
                    QString::number(v.Erro), Valor(v.Total), Valor(v.JamSaldo)) +
           parcelas.join(QStringLiteral(", ")) + QStringLiteral("}}");
}

QString Situacao(const TVinculoCalculado &v)
{
    // A failed bond shows its code padded to four digits: 62 gives "erro 0062".
    return v.Ok ? QStringLiteral("ok") : QStringLiteral("erro %1").arg(v.Erro, 4, 10, QLatin1Char('0'));
}

QString LinhaTexto(const TVinculoCalculado &v)
{
    QStringList campos{U::FormatarInscricao(v.Chave.TipoInscricao, v.Chave.Inscricao),
                       U::FormatarPIS(QString::number(v.Chave.PIS)),
                       QStringLiteral("%1").arg(v.Chave.Categoria, 2, 10, QLatin1Char('0')),
                       U::DataParaTexto(v.Chave.DataAdmissao), Situacao(v)};
    // The total of each installment, then the bond's total.
    for (const TParcela &p : v.Parcelas)
        campos << U::FormatarMoeda(p.Total());
    campos << U::FormatarMoeda(v.Total);
    return campos.join(QLatin1Char('\t'));
}

QList<QVariant> LinhaCsv(const TVinculoCalculado &v)
{
    // The CSV adds the worker's name and keeps the category as a number and the admission as a
    // date, unlike the text line.
    QList<QVariant> campos{U::FormatarInscricao(v.Chave.TipoInscricao, v.Chave.Inscricao),
                           U::FormatarPIS(QString::number(v.Chave.PIS)),
                           v.Nome,
                           v.Chave.Categoria,
                           Datas::ParaQDate(v.Chave.DataAdmissao),
                           Situacao(v)};
    for (const TParcela &p : v.Parcelas)
        campos << p.Total();
    campos << v.Total;
    return campos;
}

int Calcular(const QStringList &argumentos)
{
    TOpcoes opcoes;
    if (!LerOpcoes(argumentos, opcoes)) {
        Erro() << kUso;
        return 2;
    }
    const TCalculoRegistro registro =
        TCalculoRegistro::Calcular(TFiltroCalculo{opcoes.inscricao, opcoes.pis, DataVazia, false});
    // An empty payment date means that no collection is open, so nothing is printed beyond message
    // FE0062.
    if (Datas::Vazia(registro.DataPagamento)) {
        U::MostrarMensagem(QStringLiteral("FE0062"), TTipoDialogo::Erro);
        return 1;
    }
    if (opcoes.csv) {
        TCsv csv({QStringLiteral("Inscrição"), QStringLiteral("PIS"), QStringLiteral("Nome"),
                  QStringLiteral("Categoria"), QStringLiteral("Admissão"), QStringLiteral("Situação"),
                  QStringLiteral("406"), QStringLiteral("407"), QStringLiteral("408"), QStringLiteral("400"),
                  QStringLiteral("Total")});
        for (const TVinculoCalculado &v : registro.Vinculos)
            csv.AdicionarLinha(LinhaCsv(v));
        // The CSV branch returns whatever SaidaCsv returns.
        return SaidaCsv(csv);
    }
    QStringList objetos;
    // The tab-separated header is printed only for text output.
    if (!opcoes.json)
        Saida() << "Inscrição\tPIS\tCategoria\tAdmissão\tSituação\t406\t407\t408\t400\tTotal\n";
    for (const TVinculoCalculado &v : registro.Vinculos) {
        if (opcoes.json)
            objetos << ObjetoJson(v);
        else
            Saida() << LinhaTexto(v) << '\n';
    }
    if (opcoes.json)
        Saida() << (objetos.isEmpty()
                        ? QStringLiteral("[]")
                        : QStringLiteral("[\n  ") + objetos.join(QStringLiteral(",\n  ")) + QStringLiteral("\n]"))
                << '\n';
    return 0;
}

const TRegistro
    registroCalcular({QStringLiteral("calcular"),
                      QStringLiteral("[--empresa INSCRICAO] [--pis PIS] [--json | --csv] memória de cálculo dos "
                                     "vínculos na data de pagamento do recolhimento aberto (nada é "
                                     "gravado)"),
                      Calcular});

} // namespace
} // namespace Comandos
