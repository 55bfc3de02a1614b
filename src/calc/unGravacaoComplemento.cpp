/*
 * Checks and stores a balance complement typed by hand. Permissao and Conferir run the dialog's
 * checks in order and return the first failing code. Incluir and Excluir write the complement and
 * the bond's total inside one transaction, and any EErro becomes "0144".
 */
#include "unGravacaoComplemento.h"

#include "unExcecoes.h"
#include "unTComplementoSaldo.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

namespace GravacaoComplemento
{

using U = TUtilitarios;

QString Permissao(TComplementoSaldo &complemento)
{
    // With no open collection the payment date is empty. This is checked before the record's own
    // permission rules.
    if (Datas::Vazia(DataPagamento))
        return QStringLiteral("0062");
    return complemento.ValidarPermissao() ? QString() : complemento.Mensagem;
}

bool CompetenciaGravada(const TComplementoSaldo &c)
{
    // The bond's key condition, narrowed by the complement number and competence, converted from
    // the record's texts to numbers.
    return U::ExisteRegistro(QStringLiteral("NU_INSCRICAO"), QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"),
                             c.Chave().Condicao() + QStringLiteral(" AND NU_COMPLEMENTO = %1 AND AA_COMPETENCIA = %2 "
                                                                   "AND MM_COMPETENCIA = %3")
                                                        .arg(U::SqlInteiro(U::TextoParaInteiro(c.NumeroComplemento)),
                                                             U::SqlInteiro(U::TextoParaInteiro(c.Ano)),
                                                             U::SqlInteiro(U::TextoParaInteiro(c.Mes))));
}

TFalhaCadastro Conferir(TComplementoSaldo &c, const QString &mes, const QString &ano, const QString &remuneracao)
{
    // The record takes the trimmed month, year and remuneration before any check, so a refused
    // entry still leaves them on it.
    c.Mes = mes.trimmed();
    c.Ano = ano.trimmed();
    c.Remuneracao = 0.0;
    // Remuneration is read first, but a failed read is reported only after the month and year
    // checks.
    const bool valorLido = U::LerValorDigitado(remuneracao, c.Remuneracao);
    if (c.Mes.isEmpty())
        return {QStringLiteral("0278"), QStringLiteral("cmbMes")};
    if (c.Ano.isEmpty())
        return {QStringLiteral("0279"), QStringLiteral("cmbAno")};
    if (!valorLido)
        return {QString::fromLatin1(ConferenciaCadastro::ValorInvalido), QStringLiteral("edtRemuneracao")};
    if (c.Remuneracao == 0.0)
        return {QStringLiteral("0274"), QStringLiteral("edtRemuneracao")};
    // The competence's own message is padded to four digits, so "73" becomes "0073".
    if (!c.ValidarCompetencia(true))
        return {c.Mensagem.rightJustified(4, QLatin1Char('0')), QStringLiteral("cmbMes")};
    // Last, because it queries the database.
    if (CompetenciaGravada(c))
        return {QStringLiteral("0292"), QStringLiteral("cmbMes")};
    return {};
}

bool Incluir(TComplementoSaldo &c)
{
    try {
        TTransacao transacao(*BancoDados());
        // Returns false before Confirmar is reached; Mensagem is left untouched here.
        if (!c.Gravar())
            return false;
        // No rescission row took the total: the bond is not stored (any more).
        if (c.AtualizarTotal() == 0)
            throw EBancoDados(QStringLiteral("vínculo não cadastrado"));
        transacao.Confirmar();
    } catch (const EErro &) {
        // Every EErro ends here, including the one raised when the total update touched no row.
        c.Mensagem = QStringLiteral("0144");
        return false;
    }
    return true;
}

bool Excluir(TComplementoSaldo &c)
{
    try {
        TTransacao transacao(*BancoDados());
        // Deleting no row counts as a failure, so it takes the same "0144" path.
        if (c.Excluir(false, true) == 0)
            throw EBancoDados(QStringLiteral("complemento não cadastrado"));
        transacao.Confirmar();
    } catch (const EErro &) {
        c.Mensagem = QStringLiteral("0144");
        return false;
    }
    return true;
}

} // namespace GravacaoComplemento
