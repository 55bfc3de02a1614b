// torvcli calcular: the calculation memo of the register's bonds at the open collection's payment
// date. Only computes: nothing is stored and no bond's participation is checked.
#include "unComandos.h"

#include "unChaveVinculo.h"
#include "unNegocio.h"
#include "unRescisao.h"
#include "unTCalculo.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QHash>
#include <cmath>

namespace Comandos
{
namespace
{

using U = TUtilitarios;

const char *const kUso = "Uso: torvcli calcular [--empresa INSCRICAO] [--pis PIS] [--json]\n";

struct TOpcoes {
    qint64 inscricao = 0;
    qint64 pis = 0;
    bool json = false;
};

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
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos[i];
        if (a == QLatin1String("--json")) {
            opcoes.json = true;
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
    return true;
}

// An amount as JSON number text with exactly two decimals (never a binary expansion of the double).
QString Valor(double x)
{
    return U::SqlValor(x);
}

QString DataJson(TDateTime data)
{
    if (Datas::Vazia(data) || data == DataInvalida)
        return QStringLiteral("null");
    return QLatin1Char('"') + Datas::Formatar(data, QStringLiteral("yyyy-MM-dd")) + QLatin1Char('"');
}

QString ChaveTexto(const TChaveVinculo &c)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(c.TipoInscricao)
        .arg(c.Inscricao)
        .arg(c.PIS)
        .arg(c.Categoria)
        .arg(Datas::Formatar(c.DataAdmissao, QStringLiteral("yyyyMMdd")));
}

// The conditions of the options on a table's own key columns (prefix "VINC." or empty).
QString Filtro(const TOpcoes &opcoes, const QString &prefixo)
{
    QStringList condicoes;
    if (opcoes.inscricao > 0)
        condicoes << prefixo + QStringLiteral("NU_INSCRICAO = ") + U::SqlInteiroLongo(opcoes.inscricao);
    if (opcoes.pis > 0)
        condicoes << prefixo + QStringLiteral("NU_PIS = ") + U::SqlInteiroLongo(opcoes.pis);
    return condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
}

// Every rescission row of the chosen bonds, each as a one-row result its record can load, by key.
QHash<QString, TResultado> LerRescisoes(const TOpcoes &opcoes)
{
    TRescisao modelo;
    const TResultadoPtr r =
        BancoDados()->OpenQuery(modelo.Select + QLatin1Char(' ') + modelo.From + Filtro(opcoes, {}));
    QHash<QString, TResultado> linhas;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        TResultado linha(r->Colunas());
        linha.AdicionarLinha(r->Linha());
        linhas.insert(ChaveTexto(TChaveVinculo::DaLinha(*r)), std::move(linha));
    }
    return linhas;
}

void LerEmpresas(TCalculo &calculo)
{
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NU_SIMPLES FROM SFGTBG02_EMPRESA"));
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        calculo.DefinirEmpresa(static_cast<int>(r->Campo(0).AsInteger()), r->Campo(1).AsInteger(),
                               r->Campo(2).AsString(), static_cast<int>(r->Campo(3).AsInteger()));
}

QString ObjetoJson(const TVinculo &v, const TCalculo &calculo, bool ok)
{
    static const char *const nomes[] = {"406", "407", "408", "400"};
    QStringList parcelas;
    for (int i = 0; i < 4; ++i) {
        const TParcela &p = calculo.Parcelas[i];
        parcelas << QStringLiteral("\"%1\": {\"vencimento\": %2, \"deposito\": %3, \"jam\": %4, \"multa\": %5, "
                                   "\"contribuicao\": %6, \"multa_contribuicao\": %7, \"base_multa\": %8}")
                        .arg(QLatin1String(nomes[i]), DataJson(p.DataDevida), Valor(p.Deposito), Valor(p.Jam),
                             Valor(p.Multa), Valor(p.Contribuicao), Valor(p.MultaContribuicao), Valor(p.ParcelaBase));
    }
    return QStringLiteral("{\"tipo\": %1, \"inscricao\": %2, \"pis\": \"%3\", \"categoria\": %4, \"admissao\": %5, "
                          "\"ok\": %6, \"erro\": %7, \"total\": %8, \"jam_saldo\": %9, \"parcelas\": {")
               .arg(QString::number(v.TipoInscricao), QString::number(v.Inscricao),
                    QStringLiteral("%1").arg(v.PIS, 11, 10, QLatin1Char('0')), QString::number(v.Categoria),
                    DataJson(v.DataAdmissao), ok ? QStringLiteral("true") : QStringLiteral("false"),
                    QString::number(calculo.Erro), Valor(calculo.Total()), Valor(calculo.JamSaldo)) +
           parcelas.join(QStringLiteral(", ")) + QStringLiteral("}}");
}

QString LinhaTexto(const TVinculo &v, const TCalculo &calculo, bool ok)
{
    QStringList campos{U::FormatarInscricao(v.TipoInscricao, v.Inscricao), U::FormatarPIS(QString::number(v.PIS)),
                       QStringLiteral("%1").arg(v.Categoria, 2, 10, QLatin1Char('0')), U::DataParaTexto(v.DataAdmissao),
                       ok ? QStringLiteral("ok")
                          : QStringLiteral("erro %1").arg(calculo.Erro, 4, 10, QLatin1Char('0'))};
    for (const TParcela &p : calculo.Parcelas)
        campos << U::FormatarMoeda(p.Deposito + p.Jam + p.Multa + p.Contribuicao + p.MultaContribuicao);
    campos << U::FormatarMoeda(calculo.Total());
    return campos.join(QLatin1Char('\t'));
}

int Calcular(const QStringList &argumentos)
{
    TOpcoes opcoes;
    if (!LerOpcoes(argumentos, opcoes)) {
        Erro() << kUso;
        return 2;
    }
    const TDateTime pagamento = TCalculo::LerDataPagamento();
    if (Datas::Vazia(pagamento)) {
        U::MostrarMensagem(QStringLiteral("FE0062"), TTipoDialogo::Erro);
        return 1;
    }

    // The bonds, their rescission data, the employers and the accounts' credit dates: one query
    // each, whatever the number of bonds.
    TVinculo vinculos;
    vinculos.Carregar = false;
    // Every bond of the register: one whose movement code is missing or unknown is listed as failed,
    // not left out.
    vinculos.From = QStringLiteral("FROM SFGTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN SFGTBT07_TIPO_MOVIMENTACAO "
                                   "TIPMOV ON VINC.CO_MOVIMENTACAO = TIPMOV.CO_MOVIMENTACAO ");
    vinculos.DefinirDataSet(BancoDados()->OpenQuery(
        vinculos.Consulta(Filtro(opcoes, QStringLiteral("VINC.")) +
                          QStringLiteral(" ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, "
                                         "VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA"))));
    QHash<QString, TResultado> rescisoes = LerRescisoes(opcoes);
    TCalculo calculo;
    calculo.RegistrarIndicesAusentes = false; // the memo stores nothing
    calculo.DefinirDataPagamento(pagamento);
    LerEmpresas(calculo);
    calculo.CarregarCreditosJuros();

    QStringList objetos;
    if (!opcoes.json)
        Saida() << "Inscrição\tPIS\tCategoria\tAdmissão\tSituação\t406\t407\t408\t400\tTotal\n";
    for (vinculos.Primeiro(); !vinculos.Fim(); vinculos.Proximo()) {
        const auto linha = rescisoes.find(ChaveTexto(vinculos.Chave()));
        if (linha != rescisoes.end()) {
            TRescisao &rescisao = vinculos.Rescisao();
            rescisao.DefinirDataSet(std::make_unique<TResultado>(std::move(linha.value())));
            rescisao.Primeiro();
        }
        const bool ok = calculo.Calcular(&vinculos);
        if (opcoes.json)
            objetos << ObjetoJson(vinculos, calculo, ok);
        else
            Saida() << LinhaTexto(vinculos, calculo, ok) << '\n';
    }
    if (opcoes.json)
        Saida() << (objetos.isEmpty()
                        ? QStringLiteral("[]")
                        : QStringLiteral("[\n  ") + objetos.join(QStringLiteral(",\n  ")) + QStringLiteral("\n]"))
                << '\n';
    return 0;
}

const TRegistro registroCalcular({QStringLiteral("calcular"),
                                  QStringLiteral("[--empresa INSCRICAO] [--pis PIS] [--json] memória de cálculo dos "
                                                 "vínculos na data de pagamento do recolhimento aberto (nada é "
                                                 "gravado)"),
                                  Calcular});

} // namespace
} // namespace Comandos
