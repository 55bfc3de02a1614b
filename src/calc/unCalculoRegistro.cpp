/*
 * Calculates every chosen bond without storing anything. It reads the payment date first and stops
 * when there is none. It then runs one query each for the bonds, their rescission rows, the
 * employers, the workers' names and the credit dates, so the number of queries does not grow with
 * the number of bonds. Each bond then gets its rescission row, if any, goes through
 * TCalculo::Calcular, and is copied with names, error and amounts into resultado.Vinculos, in the
 * query's order.
 */
#include "unCalculoRegistro.h"

#include "unRescisao.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QHash>

namespace
{

using U = TUtilitarios;

// The conditions of the filter on a table's own key columns (prefix "VINC." or empty).
QString Filtro(const TFiltroCalculo &filtro, const QString &prefixo)
{
    // Each filter field that is zero or empty is skipped, so an empty filter yields an empty
    // string and the query reads every row; the rest are joined with AND after one WHERE.
    QStringList condicoes;
    if (filtro.Inscricao > 0)
        condicoes << prefixo + QStringLiteral("NU_INSCRICAO = ") + U::SqlInteiroLongo(filtro.Inscricao);
    if (filtro.PIS > 0)
        condicoes << prefixo + QStringLiteral("NU_PIS = ") + U::SqlInteiroLongo(filtro.PIS);
    if (!Datas::Vazia(filtro.Admissao))
        condicoes << prefixo + QStringLiteral("DT_ADMISSAO_VINCULO = ") + U::SqlData(filtro.Admissao);
    return condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
}

QString FiltroVinculos(const TFiltroCalculo &filtro)
{
    QString condicao = Filtro(filtro, QStringLiteral("VINC."));
    // The movement-state restriction is added only when no admission date is given. It starts the
    // clause or extends it, depending on whether Filtro produced one.
    if (filtro.SoRecolhimento && Datas::Vazia(filtro.Admissao))
        condicao += (condicao.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                    QStringLiteral("VINC.IC_ESTADO_MOVIMENTO IN (1, 2)");
    return condicao;
}

// Both the rescission hash and the bond loop build their keys here, so a lookup matches only when
// all five fields agree, with the date in the yyyyMMdd form.
QString ChaveTexto(const TChaveVinculo &c)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(c.TipoInscricao)
        .arg(c.Inscricao)
        .arg(c.PIS)
        .arg(c.Categoria)
        .arg(Datas::Formatar(c.DataAdmissao, QStringLiteral("yyyyMMdd")));
}

// Every rescission row of the chosen bonds, each as a one-row result its record can load, by key.
QHash<QString, TResultado> LerRescisoes(const TFiltroCalculo &filtro)
{
    // This object is used only for its Select and From texts. The filter has no prefix because it
    // applies to the rescission table's own columns.
    TRescisao modelo;
    const TResultadoPtr r =
        BancoDados()->OpenQuery(modelo.Select + QLatin1Char(' ') + modelo.From + Filtro(filtro, {}));
    QHash<QString, TResultado> linhas;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        // Each row is copied into a one-row result of its own, so a bond's rescission can later
        // take it as its whole data set. If two rows share a key, insert keeps the last one read.
        TResultado linha(r->Colunas());
        linha.AdicionarLinha(r->Linha());
        linhas.insert(ChaveTexto(TChaveVinculo::DaLinha(*r)), std::move(linha));
    }
    return linhas;
}

// The employers' calculation data, handed to the calculation, and their names.
QHash<QPair<int, qint64>, QString> LerEmpresas(TCalculo &calculo)
{
    // Every employer is read, whatever the filter, and each is registered with the calculation as
    // it is read.
    const TResultadoPtr r = BancoDados()->OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NU_SIMPLES, NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA"));
    QHash<QPair<int, qint64>, QString> nomes;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        const int tipo = static_cast<int>(r->Campo(0).AsInteger());
        const qint64 inscricao = r->Campo(1).AsInteger();
        const QString nome = r->Campo(4).AsString().trimmed();
        calculo.DefinirEmpresa(tipo, inscricao, r->Campo(2).AsString(), static_cast<int>(r->Campo(3).AsInteger()));
        nomes.insert({tipo, inscricao}, nome);
    }
    return nomes;
}

// Names are narrowed only by PIS; otherwise every worker's name is loaded.
QHash<qint64, QString> LerNomes(const TFiltroCalculo &filtro)
{
    QString condicao;
    if (filtro.PIS > 0)
        condicao = QStringLiteral(" WHERE NU_PIS = ") + U::SqlInteiroLongo(filtro.PIS);
    const TResultadoPtr r =
        BancoDados()->OpenQuery(QStringLiteral("SELECT NU_PIS, NO_EMPREGADO FROM SFGTBG03_EMPREGADO") + condicao);
    QHash<qint64, QString> nomes;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        nomes.insert(r->Campo(0).AsInteger(), r->Campo(1).AsString().trimmed());
    return nomes;
}

} // namespace

TCalculoRegistro TCalculoRegistro::Calcular(const TFiltroCalculo &filtro)
{
    TCalculoRegistro resultado;
    resultado.DataPagamento = TCalculo::LerDataPagamento();
    // Without a payment date nothing is calculated, and the result has an empty bond list.
    if (Datas::Vazia(resultado.DataPagamento))
        return resultado;

    // The bonds, their rescission data, the employers, the workers' names and the accounts'
    // credit dates: one query each, whatever the number of bonds.
    TVinculo vinculos;
    vinculos.Carregar = false;
    // A bond whose movement code is missing or unknown is listed as failed, not left out.
    vinculos.From = QStringLiteral("FROM SFGTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN SFGTBT07_TIPO_MOVIMENTACAO "
                                   "TIPMOV ON VINC.CO_MOVIMENTACAO = TIPMOV.CO_MOVIMENTACAO ");
    vinculos.DefinirDataSet(BancoDados()->OpenQuery(vinculos.Consulta(
        FiltroVinculos(filtro) + QStringLiteral(" ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, "
                                                "VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA"))));
    QHash<QString, TResultado> rescisoes = LerRescisoes(filtro);
    TCalculo calculo;
    calculo.RegistrarIndicesAusentes = false; // nothing is stored
    calculo.DefinirDataPagamento(resultado.DataPagamento);
    const QHash<QPair<int, qint64>, QString> empresas = LerEmpresas(calculo);
    const QHash<qint64, QString> nomes = LerNomes(filtro);
    calculo.CarregarCreditosJuros();

    for (vinculos.Primeiro(); !vinculos.Fim(); vinculos.Proximo()) {
        // The matching row is moved out of the hash into the rescission's data set. This is why
        // each key's row can be handed over only once.
        const auto linha = rescisoes.find(ChaveTexto(vinculos.Chave()));
        if (linha != rescisoes.end()) {
            TRescisao &rescisao = vinculos.Rescisao();
            rescisao.DefinirDataSet(std::make_unique<TResultado>(std::move(linha.value())));
            rescisao.Primeiro();
        }
        TVinculoCalculado v;
        // A bond whose calculation fails is still listed, with Ok false and the calculation's
        // Erro.
        v.Ok = calculo.Calcular(&vinculos);
        v.Chave = vinculos.Chave();
        // A PIS or employer missing from the lookups gives an empty name rather than an error.
        v.Nome = nomes.value(v.Chave.PIS);
        v.RazaoSocial = empresas.value({v.Chave.TipoInscricao, v.Chave.Inscricao});
        v.CodigoMovimentacao = vinculos.CodigoMovimentacao.trimmed();
        v.DataMovimentacao = vinculos.DataMovimentacao;
        v.Erro = calculo.Erro;
        v.Parcelas = calculo.Parcelas;
        v.BaseMulta = calculo.BaseMulta;
        v.JamSaldo = calculo.JamSaldo;
        v.Total = calculo.Total();
        resultado.Vinculos << v;
    }
    return resultado;
}

QString TCalculoRegistro::NomeParcela(int indice)
{
    static const char *const nomes[] = {"406", "407", "408", "400"};
    // Indices 0 to 3 map to the four codes in order; any other index returns an empty string.
    return indice >= 0 && indice < 4 ? QLatin1String(nomes[indice]) : QString();
}
