/*
 * Lists employers and worker accounts with loaded balances and deletes them. The listings fill
 * plain structs from a TEmpresa or TContaSaldoTrabalhador result set, and all three account
 * listings share LerContas. Each delete runs inside one TTransacao. It builds its SQL conditions
 * with CondicaoEmpresa, VinculoAberto and TChaveVinculo, and counts the accounts before and after
 * to report how many went. It also collects the bond keys it touched. Any EErro inside the try
 * becomes "0381" with Confirmar never reached. AplicarNaArvore then replays the keys of a
 * successful result on the register tree.
 */
#include "unConsultaSaldoCarregado.h"

#include "unAlteracaoCadastral.h"
#include "unArvore.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTDBUtils.h"
#include "unTrabalhador.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

#include <QLocale>

using U = TUtilitarios;

namespace ConsultaSaldoCarregado
{
namespace
{

// kErroBanco is what ListarEmpresas reports when the employer query failed without a message of
// its own. kFalhaExclusao is what either delete reports when its try ended in an EErro.
const QString kErroBanco = QStringLiteral("0144");
const QString kFalhaExclusao = QStringLiteral("0381");

// Raises instead of returning null, so every caller here dereferences the result without a check.
TDBUtils &Banco()
{
    TDBUtils *banco = BancoDados();
    if (!banco)
        throw EBancoDados(QStringLiteral("Base de dados não inicializada."));
    return *banco;
}

// A step of a delete that failed: raised so that the transaction's guard rolls it back.
void Exigir(bool ok)
{
    if (!ok)
        throw ENegocio(QStringLiteral("Um passo da exclusão de saldo falhou."));
}

// A failed result: Ok false, zero counts, empty key lists, and only the code set.
TExclusaoSaldo Falha(const QString &codigo)
{
    TExclusaoSaldo resultado;
    resultado.Mensagem = codigo;
    return resultado;
}

// With an empty prefix the columns come out unqualified, which is how step 5 of ExcluirEmpresa
// uses them against the unaliased vinculo table.
QString CondicaoEmpresa(int tipo, qint64 inscricao, const QString &prefixo)
{
    return QStringLiteral("%1NU_TIPO_INSO_EMPRA = %2 AND %1NU_INSCRICAO = %3")
        .arg(prefixo, U::SqlInteiro(tipo), U::SqlInteiroLongo(inscricao));
}

// The bond of the row is neither closed nor processed (its accounts may be deleted).
QString VinculoAberto(const QString &prefixo)
{
    // The subquery joins the bond to the row through the key columns under the given prefix. A
    // bond whose state is null counts as 0 and so is open.
    return QStringLiteral("EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE ") +
           TChaveVinculo::Juncao(QStringLiteral("VINC."), prefixo) +
           QStringLiteral(" AND COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) NOT IN (2,3))");
}

// The SQL must select the key columns that TChaveVinculo::DaLinha reads. Rows come back in query
// order, one key per row, duplicates included.
QList<TChaveVinculo> Chaves(const QString &sql)
{
    QList<TChaveVinculo> chaves;
    const TResultadoPtr r = Banco().OpenQuery(sql);
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        chaves << TChaveVinculo::DaLinha(*r);
    return chaves;
}

// Counts every situation, 3 included. The deletes call it before and after Excluir so that the
// difference is exactly what Excluir removed.
int ContarContas(const QString &condicao)
{
    const TResultadoPtr r = Banco().OpenQuery(
        QStringLiteral("SELECT COUNT(*) AS TOTAL FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTA WHERE ") + condicao);
    return static_cast<int>(r->Campo(QStringLiteral("TOTAL")).AsInteger());
}

// What is left of the employer's loaded accounts (every account but "no account").
std::pair<int, double> Restantes(int tipo, qint64 inscricao)
{
    // Situation 3 is left out. With no row left, COALESCE makes the sum 0, so the result is (0,
    // 0.0) and the employer counts as having nothing left.
    const TResultadoPtr r = Banco().OpenQuery(
        QStringLiteral("SELECT COUNT(*) AS TOTAL, COALESCE(SUM(CTA.VR_SALDO_RESCISORIO), 0) AS SOMA FROM "
                       "SFGTBG10_CONTA_EMPREGADO_FGTS CTA WHERE ") +
        CondicaoEmpresa(tipo, inscricao, QStringLiteral("CTA.")) +
        QStringLiteral(" AND CTA.NU_SITUACAO_CONTA_EMPREGADO <> 3"));
    return {static_cast<int>(r->Campo(QStringLiteral("TOTAL")).AsInteger()),
            r->Campo(QStringLiteral("SOMA")).AsFloat()};
}

// Reads from the dataset the listing call left open on contas. The list is cleared first, so a
// caller's old rows never mix in.
void LerContas(TContaSaldoTrabalhador &contas, QList<TContaSaldoCarregada> &lista)
{
    lista.clear();
    TResultado &r = contas.DataSet();
    lista.reserve(r.Quantidade());
    for (r.Primeiro(); !r.Fim(); r.Proximo()) {
        TContaSaldoCarregada c;
        c.Chave = TChaveVinculo::DaLinha(r);
        c.Nome = r.Campo(QStringLiteral("NO_EMPREGADO")).AsString().trimmed();
        c.NumeroEmpregadoNolva = r.Campo(QStringLiteral("NU_EMPREGADO_NOLVA")).AsInteger();
        c.SituacaoPIS = static_cast<int>(r.Campo(QStringLiteral("NU_SITUACAO_PIS")).AsInteger());
        c.DataCreditoJuros = r.Campo(QStringLiteral("DT_CREDITO_JUROS")).AsDateTime();
        c.Saldo = r.Campo(QStringLiteral("VR_SALDO_RESCISORIO")).AsFloat();
        c.SituacaoConta = static_cast<int>(r.Campo(QStringLiteral("NU_SITUACAO_CONTA_EMPREGADO")).AsInteger());
        c.SituacaoContaEmpresa = static_cast<int>(r.Campo(QStringLiteral("NU_SITUACAO_CONTA_EMPRESA")).AsInteger());
        c.AnoMaiorCompetencia = static_cast<int>(r.Campo(QStringLiteral("AA_MAIOR_COMPETENCIA")).AsInteger());
        c.MesMaiorCompetencia = static_cast<int>(r.Campo(QStringLiteral("MM_MAIOR_COMPETENCIA")).AsInteger());
        c.DataGravacao = r.Campo(QStringLiteral("DT_GRAVACAO_ARQUIVO")).AsDateTime();
        lista << c;
    }
}

// Only the six known column names reach the ORDER BY text built in ListarContas. Anything else, an
// empty text included, falls back to OrdemNome.
QString ColunaOrdem(const QString &coluna)
{
    for (const char *conhecida : {OrdemPis, OrdemNome, OrdemAdmissao, OrdemCategoria, OrdemCreditoJuros, OrdemSaldo})
        if (coluna == QLatin1String(conhecida))
            return coluna;
    return QLatin1String(OrdemNome);
}

} // namespace

// ------------------------------------------------------------------------------ listings

bool ListarEmpresas(QList<TEmpresaSaldoCarregado> &empresas, QString &mensagem)
{
    empresas.clear();
    mensagem.clear();
    TEmpresa empresa;
    if (!empresa.ListarComSaldo(
            0, true, QStringLiteral("EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO"), 0, 0)) {
        mensagem = empresa.Mensagem.isEmpty() ? kErroBanco : empresa.Mensagem;
        return false;
    }
    TResultado &r = empresa.DataSet();
    empresas.reserve(r.Quantidade());
    for (r.Primeiro(); !r.Fim(); r.Proximo()) {
        TEmpresaSaldoCarregado e;
        e.TipoInscricao = static_cast<int>(r.Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger());
        e.Inscricao = r.Campo(QStringLiteral("NU_INSCRICAO")).AsInteger();
        e.RazaoSocial = r.Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed().toUpper();
        e.Saldo = r.Campo(QStringLiteral("SALDO_EMPRESA")).AsFloat();
        empresas << e;
    }
    return true;
}

bool ListarContas(int tipo, qint64 inscricao, QList<TContaSaldoCarregada> &contas, QString &mensagem,
                  const QString &coluna, bool decrescente)
{
    contas.clear();
    mensagem.clear();
    TContaSaldoTrabalhador conta;
    conta.Carregar = false;
    conta.TipoInscricao = tipo;
    conta.Inscricao = inscricao;
    // Equal values go by PIS, admission and bank number, in the same direction, as the grid
    // sorts them.
    const QString sentido = decrescente ? QStringLiteral(" DESC ") : QStringLiteral(" ASC ");
    QStringList colunas;
    // Example: OrdemSaldo ascending gives "CTAEPR.VR_SALDO_RESCISORIO  ASC , CTAEPR.NU_PIS  ASC ,
    // CTAEPR.DT_ADMISSAO_VINCULO  ASC , CTAEPR.NU_EMPREGADO_NOLVA  ASC ". Sorting by PIS simply
    // repeats that column.
    for (const QString &c : {ColunaOrdem(coluna), QStringLiteral("NU_PIS"), QStringLiteral("DT_ADMISSAO_VINCULO"),
                             QStringLiteral("NU_EMPREGADO_NOLVA")})
        colunas << QStringLiteral("CTAEPR.") + c + sentido;
    const QString ordem = colunas.join(QStringLiteral(", "));
    if (!conta.ListarPorEmpresa(ordem)) {
        mensagem = conta.Mensagem;
        return false;
    }
    LerContas(conta, contas);
    return true;
}

bool ListarContasPis(qint64 pis, QList<TContaSaldoCarregada> &contas, QString &mensagem)
{
    contas.clear();
    mensagem.clear();
    TContaSaldoTrabalhador conta;
    conta.Carregar = false;
    // Ordered by employer type and inscription, then admission and bank number, so each employer's
    // accounts stay together.
    if (!conta.ListarPorPis(pis, QStringLiteral("CTAEPR.NU_TIPO_INSO_EMPRA, CTAEPR.NU_INSCRICAO, "
                                                "CTAEPR.DT_ADMISSAO_VINCULO, CTAEPR.NU_EMPREGADO_NOLVA"))) {
        mensagem = conta.Mensagem;
        return false;
    }
    LerContas(conta, contas);
    return true;
}

bool ListarContasVinculo(const TChaveVinculo &chave, bool semConta, QList<TContaSaldoCarregada> &contas,
                         QString &mensagem)
{
    contas.clear();
    mensagem.clear();
    TContaSaldoTrabalhador conta;
    conta.Carregar = false;
    conta.DefinirChave(chave);
    // Situations 0 to 3 are passed only when semConta is set. Otherwise ListarPorVinculo gets an
    // empty list.
    if (!conta.ListarPorVinculo(semConta ? QList<int>{0, 1, 2, 3} : QList<int>{})) {
        mensagem = conta.Mensagem;
        return false;
    }
    LerContas(conta, contas);
    return true;
}

// ------------------------------------------------------------------------------ deletes

TExclusaoSaldo ExcluirEmpresa(int tipo, qint64 inscricao)
{
    TExclusaoSaldo resultado;
    const QString daEmpresa = CondicaoEmpresa(tipo, inscricao, QStringLiteral("CTA."));
    try {
        // Opened before the first count, so the counts and every step below share one transaction.
        // A throw out of the try leaves it unconfirmed.
        TTransacao transacao(Banco());
        const int antes = ContarContas(daEmpresa);

        // 1. The accounts of the bonds neither closed nor processed.
        TContaSaldoTrabalhador contas;
        contas.Carregar = false;
        contas.TipoInscricao = tipo;
        contas.Inscricao = inscricao;
        // A false return raises, so the later steps never run and Confirmar is never reached.
        Exigir(contas.Excluir(true, false, true));
        resultado.ContasExcluidas = antes - ContarContas(daEmpresa);

        // 2. The name changes of those bonds: the accounts they were about are gone. A closed or
        // processed bond keeps its accounts and so its changes.
        const QString alteracoes = CondicaoEmpresa(tipo, inscricao, QStringLiteral("ALT.")) + QStringLiteral(" AND ") +
                                   VinculoAberto(QStringLiteral("ALT."));
        // Read before the DELETE below, which uses the same condition and would leave nothing to
        // select. DISTINCT gives one key per bond however many changes it had. Only bonds with an
        // unconfirmed change ('N') are reported, though the DELETE removes every change of the
        // open bonds.
        resultado.AlteracoesExcluidas =
            Chaves(QStringLiteral("SELECT DISTINCT ALT.NU_TIPO_INSO_EMPRA, ALT.NU_INSCRICAO, ALT.NU_PIS, "
                                  "ALT.NU_CATEGORIA, ALT.DT_ADMISSAO_VINCULO FROM SFGTBG05_ALTERACAO_CADASTRAL ALT "
                                  "WHERE ") +
                   alteracoes + QStringLiteral(" AND ALT.IC_CONFIRMACAO = 'N'"));
        Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL ALT WHERE ") + alteracoes);

        // 3. The rescission balances of the employer's bonds, from what is left.
        TTrabalhador trabalhador;
        // Runs after steps 1 and 2, so the balances are computed from the accounts that remain.
        Exigir(trabalhador.AtualizarSaldosRescisorios(tipo, inscricao));

        // 4. What is left: accounts of closed or processed bonds.
        const auto [restantes, soma] = Restantes(tipo, inscricao);
        resultado.SaldoEmpresa = soma;
        resultado.EmpresaSemSaldo = restantes == 0;

        // 5. The bonds taking part leave the collection: their balance changed.
        const QString participando = CondicaoEmpresa(tipo, inscricao, QString()) +
                                     QStringLiteral(" AND IC_ESTADO_MOVIMENTO = ") +
                                     EstadoMovimento::Sql(EstadoMovimento::Participando);
        // The keys are read before the UPDATE, since afterwards no bond matches the condition.
        resultado.VinculosDesmarcados =
            Chaves(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                                  "DT_ADMISSAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") +
                   participando);
        if (!resultado.VinculosDesmarcados.isEmpty())
            Banco().ExecSql(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ") +
                            EstadoMovimento::Sql(EstadoMovimento::Fora) + QStringLiteral(" WHERE ") + participando);

        transacao.Confirmar();
    } catch (const EErro &) {
        return Falha(kFalhaExclusao);
    }
    resultado.Ok = true;
    // "0068" when the employer has no account left, "0362" when the accounts of closed or
    // processed bonds remain.
    resultado.Mensagem = resultado.EmpresaSemSaldo ? QStringLiteral("0068") : QStringLiteral("0362");
    return resultado;
}

TExclusaoSaldo ExcluirConta(const TChaveVinculo &chave, qint64 numeroEmpregadoNolva)
{
    TExclusaoSaldo resultado;
    // Covers every situation of this bank number under the bond. Step 1 narrows it to situation
    // other than 3, while the counts in step 2 use it as it is.
    const QString daConta = chave.Condicao(QStringLiteral("CTA.")) + QStringLiteral(" AND CTA.NU_EMPREGADO_NOLVA = ") +
                            U::SqlInteiroLongo(numeroEmpregadoNolva);
    try {
        TTransacao transacao(Banco());
        // 1. The account, with its bond's state and where the bond's balance came from.
        const TResultadoPtr conta = Banco().OpenQuery(
            QStringLiteral("SELECT CTA.NU_SITUACAO_PIS, COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS ESTADO, "
                           "RESC.IC_ORIGEM_SALDO_RESCISORIO AS ORIGEM FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTA "
                           "JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC ON ") +
            TChaveVinculo::Juncao(QStringLiteral("VINC."), QStringLiteral("CTA.")) +
            QStringLiteral(" LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO RESC ON ") +
            TChaveVinculo::Juncao(QStringLiteral("RESC."), QStringLiteral("CTA.")) + QStringLiteral(" WHERE ") +
            daConta + QStringLiteral(" AND CTA.NU_SITUACAO_CONTA_EMPREGADO <> 3"));
        // An account the bank reported only as "no account" (situation 3) is not found here and
        // gives "0092". The return leaves the transaction unconfirmed before anything has changed.
        if (conta->Vazio())
            return Falha(QStringLiteral("0092"));
        const int estado = static_cast<int>(conta->Campo(QStringLiteral("ESTADO")).AsInteger());
        // Closed and processed bonds are refused before any row changes.
        if (estado == EstadoMovimento::Fechado || estado == EstadoMovimento::Processado)
            return Falha(QStringLiteral("0231"));
        // The LEFT JOIN yields a null origin when the bond has no rescission row. That reads as
        // not "C", so step 4 then leaves the balance alone.
        const bool doBanco = conta->Campo(QStringLiteral("ORIGEM")).AsString().trimmed() == QLatin1String("C");

        // 2. The account's rows.
        const int antes = ContarContas(daConta);
        TContaSaldoTrabalhador contas;
        contas.Carregar = false;
        contas.DefinirChave(chave);
        contas.NumeroEmpregadoNolva = numeroEmpregadoNolva;
        Exigir(contas.Excluir(false, true, true));
        resultado.ContasExcluidas = antes - ContarContas(daConta);

        // 3. The pending name change that this account carried: it has nothing left to confirm.
        const int alteracoes =
            Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL ALT WHERE ") +
                            chave.Condicao(QStringLiteral("ALT.")) + QStringLiteral(" AND ALT.NU_TIPO_ALTERACAO = ") +
                            U::SqlInteiro(TAlteracaoCadastral::NomeDiferente) +
                            QStringLiteral(" AND ALT.IC_CONFIRMACAO = 'N' AND "
                                           "ALT.NU_EMPREGADO_NOLVA_ALT_CDSTL = ") +
                            U::SqlInteiroLongo(numeroEmpregadoNolva));
        if (alteracoes > 0)
            resultado.AlteracoesExcluidas << chave;

        // 4. The bond's balance, when it was the accounts': an employer-informed one stays.
        if (doBanco) {
            TTrabalhador trabalhador;
            Exigir(trabalhador.AtualizarSaldoRescisorio(chave.TipoInscricao, chave.Categoria, chave.DataAdmissao,
                                                        chave.PIS, chave.Inscricao));
        }

        // 5. A bond taking part leaves the collection.
        if (estado == EstadoMovimento::Participando) {
            // Only stores the state. The tree's picture is updated later by AplicarNaArvore
            // through VinculosDesmarcados.
            TArvore estados;
            estados.AtualizarEstado(chave.TipoInscricao, EstadoMovimento::Fora, chave.DataAdmissao, chave.Categoria,
                                    chave.PIS, chave.Inscricao);
            resultado.VinculosDesmarcados << chave;
        }
        // Read after the refresh, so SaldoEmpresa is the employer's sum as it now stands.
        const auto [restantes, soma] = Restantes(chave.TipoInscricao, chave.Inscricao);
        resultado.SaldoEmpresa = soma;
        resultado.EmpresaSemSaldo = restantes == 0;

        transacao.Confirmar();
    } catch (const EErro &) {
        return Falha(kFalhaExclusao);
    }
    resultado.Ok = true;
    // Always "0068" here, even when other accounts of the employer remain; EmpresaSemSaldo tells
    // the two cases apart.
    resultado.Mensagem = QStringLiteral("0068");
    return resultado;
}

void AplicarNaArvore(TArvore &arvore, const TExclusaoSaldo &exclusao)
{
    // A failed delete changed nothing, so nothing is replayed.
    if (!exclusao.Ok)
        return;
    for (const TChaveVinculo &chave : exclusao.AlteracoesExcluidas)
        arvore.RemoverAlteracoesNome(chave);
    for (const TChaveVinculo &chave : exclusao.VinculosDesmarcados) {
        // A bond with no line in the tree is skipped. Only lines still showing Participando are
        // unmarked, so a line already out is not handled twice.
        if (!arvore.LocalizarChave(chave.TipoInscricao, chave.Categoria, QStringLiteral("F"), chave.DataAdmissao,
                                   chave.PIS, chave.Inscricao))
            continue;
        const TRecArvore &linha = arvore.Atual();
        if (linha.Estado != EstadoMovimento::Participando)
            continue;
        // Caught per line, so one failing redraw does not stop the remaining keys.
        try {
            // Stores state 0 again (already committed) and redraws the line and its employer.
            arvore.DesmarcarVinculo(linha.No);
        } catch (const EErro &) {
            // The register holds the change; only the line's picture stays behind.
        }
    }
}

// ------------------------------------------------------------------------------ formats

QString FormatarSaldo(double valor)
{
    // ",##0.00;0;": negative amounts (none are loaded) as whole numbers, zero as nothing.
    if (valor == 0.0)
        return QString();
    // Example: -12.6 gives qRound64(12.6) = 13, shown as "13" without the minus sign.
    if (valor < 0)
        return QString::number(qRound64(-valor));
    return U::FormatarMoeda(valor);
}

QString FormatarInscricao(int tipo, qint64 inscricao)
{
    // Type 1 goes through FormatarCNPJ. Any other type is shown as plain digits, and
    // QString::number drops any leading zeros.
    return tipo == 1 ? U::FormatarCNPJ(QString::number(inscricao)) : QString::number(inscricao);
}

} // namespace ConsultaSaldoCarregado
