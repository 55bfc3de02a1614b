#include "unSaldoVinculo.h"

#include "unExcecoes.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTDBUtils.h"

namespace SaldoVinculo
{
namespace
{

qint64 Centavos(double valor)
{
    return qRound64(valor * 100.0);
}

} // namespace

bool EntraNoSaldo(const TContaSaldoCarregada &conta)
{
    return conta.SituacaoPIS == 1;
}

double Soma(const QList<TContaSaldoCarregada> &contas, const QList<bool> &escolhidas)
{
    qint64 centavos = 0;
    for (qsizetype i = 0; i < contas.size(); ++i)
        if (escolhidas.isEmpty() || (i < escolhidas.size() && escolhidas.at(i)))
            centavos += Centavos(contas.at(i).Saldo);
    return static_cast<double>(centavos) / 100.0;
}

bool DifereDasContas(double saldo, const TChaveVinculo &chave)
{
    TContaSaldoTrabalhador contas;
    contas.Carregar = false;
    contas.DefinirChave(chave);
    return Centavos(saldo) != Centavos(contas.SomaSaldo());
}

QHash<int, QString> SituacoesContaEmpresa()
{
    QHash<int, QString> situacoes;
    TDBUtils *banco = BancoDados();
    if (!banco)
        return situacoes;
    try {
        const TResultadoPtr r = banco->OpenQuery(QStringLiteral(
            "SELECT NU_SITUACAO_CONTA_EMPRESA, DE_SITUACAO_CONTA_EMPRESA FROM SFGTBT19_TPO_STCO_CONTA_EMPRESA"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            situacoes.insert(static_cast<int>(r->Campo(QStringLiteral("NU_SITUACAO_CONTA_EMPRESA")).AsInteger()),
                             r->Campo(QStringLiteral("DE_SITUACAO_CONTA_EMPRESA")).AsString().trimmed());
    } catch (const EErro &) {
        // Without the descriptions the code itself is shown.
    }
    return situacoes;
}

QString Ocorrencia(const TContaSaldoCarregada &conta, const QHash<int, QString> &situacoesEmpresa)
{
    if (conta.SituacaoConta == 3)
        return QStringLiteral("Conta não localizada na NOLVA");
    QStringList achados;
    if (conta.SituacaoContaEmpresa != 0)
        achados << situacoesEmpresa.value(
            conta.SituacaoContaEmpresa,
            QStringLiteral("Situação da conta da empresa %1").arg(conta.SituacaoContaEmpresa));
    if (conta.SituacaoConta != 0)
        achados << QStringLiteral("Conta sem saldo (situação %1)").arg(conta.SituacaoConta);
    if (conta.SituacaoPIS == 2)
        achados << QStringLiteral("Nome diverge do cadastro: saldo fora do valor base");
    return achados.isEmpty() ? QStringLiteral("Conta regular") : achados.join(QStringLiteral("; "));
}

QString Competencia(const TContaSaldoCarregada &conta)
{
    if (conta.AnoMaiorCompetencia <= 0 || conta.MesMaiorCompetencia <= 0)
        return QString();
    return QStringLiteral("%1/%2")
        .arg(conta.MesMaiorCompetencia, 2, 10, QLatin1Char('0'))
        .arg(conta.AnoMaiorCompetencia, 4, 10, QLatin1Char('0'));
}

} // namespace SaldoVinculo
