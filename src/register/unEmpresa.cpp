/*
 * TEmpresa extends TEstabelecimento with Simples, CNAE, FPAS and a loaded balance sum, all kept on
 * rows of SFGTBG02_EMPRESA. A row is a responsible party only ('R'), an employer only ('E') or
 * both ('A'), and every employer query keeps to 'E' and 'A'. Gravar inserts an 'E' row or turns an
 * 'R' row into 'A', and Excluir deletes an 'E' row or turns an 'A' row back into 'R'. The
 * validations leave a four-digit code in Mensagem and return whether it stayed empty. The queries
 * open a result through the inherited Abrir, and CarregarCampos reads its current row into the
 * fields.
 */
#include "unEmpresa.h"

#include "unDialogos.h"
#include "unExcecoes.h"
#include "unTrabalhador.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace
{

// Shared by three listings. Ties in name are broken by type and inscription, so the order is fully
// determined.
const QString kOrdemEmpresas =
    QStringLiteral(" ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO");

} // namespace

TEmpresa::TEmpresa()
{
    // Clears the inherited fields first, then the employer's own.
    TEmpresa::Inicializar();
}

QString TEmpresa::CondicaoEmpregador(const QString &prefixo)
{
    // 'R' rows, which are only a responsible party, are left out.
    return prefixo + QStringLiteral("IC_ESTADO_EMPRESA IN ('E', 'A')");
}

void TEmpresa::Inicializar()
{
    TEstabelecimento::Inicializar();
    Simples = 0;
    CNAE.clear();
    FPAS.clear();
    SaldoEmpresa = 0.0;
}

void TEmpresa::LiberarObjetos()
{
    TEstabelecimento::LiberarObjetos();
}

void TEmpresa::CarregarCampos()
{
    TEstabelecimento::CarregarCampos();
    Simples = Inteiro("SIMPLES");
    CNAE = NumeroComZeros(Campo(QStringLiteral("NU_IBGE")), 7);
    FPAS = NumeroComZeros(Campo(QStringLiteral("FPAS")), 3);
    // Only ListarComSaldo selects SALDO_EMPRESA; rows from the other queries leave the sum at 0.
    SaldoEmpresa = ExisteCampo(QStringLiteral("SALDO_EMPRESA")) ? Valor("SALDO_EMPRESA") : 0.0;
}

// ------------------------------------------------------------------------------ validations

bool TEmpresa::ValidarSimples()
{
    // The checks do not stop at the first failure, and each later one overwrites Mensagem.
    // Example: FPAS 868 with Simples 4 sets "0123", then "0126" because 868 is not 604, and the
    // last code stands.
    Mensagem.clear();
    const QString fpas = FPAS.trimmed();
    if (fpas == QStringLiteral("868") && Simples != 1)
        Mensagem = QStringLiteral("0123");
    if ((fpas == QStringLiteral("582") || fpas == QStringLiteral("639")) && Simples != 1 && Simples != 5)
        Mensagem = QStringLiteral("0124");
    if (!TUtilitarios::ExisteRegistro(QStringLiteral("NU_SIMPLES"), QStringLiteral("SFGTBT02_TIPO_OPCAO_SIMPLES"),
                                      QStringLiteral("NU_SIMPLES = ") + QString::number(Simples)))
        Mensagem = QStringLiteral("0213");
    if (Simples == 4 && (fpas != QStringLiteral("604") || TipoInscricao != 2))
        Mensagem = QStringLiteral("0126");
    return Mensagem.isEmpty();
}

bool TEmpresa::ValidarCNAE()
{
    Mensagem.clear();
    const QString cnae = CNAE.trimmed();
    if (cnae.isEmpty()) {
        Mensagem = QStringLiteral("0019");
        return false;
    }
    // Length and digits are checked before toLongLong, so the number fits in 64 bits. Thanks to
    // short-circuiting, text like "12a" gets "0140" without querying the table.
    if (cnae.size() > 9 || !TUtilitarios::SomenteNumeros(cnae) ||
        !TUtilitarios::ExisteRegistro(QStringLiteral("NU_IBGE"), QStringLiteral("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5"),
                                      QStringLiteral("NU_IBGE = ") + QString::number(cnae.toLongLong())))
        Mensagem = QStringLiteral("0140");
    return Mensagem.isEmpty();
}

bool TEmpresa::ValidarFPAS()
{
    Mensagem.clear();
    const QString fpas = FPAS.trimmed();
    if (fpas.isEmpty()) {
        Mensagem = QStringLiteral("0070");
        return false;
    }
    // Non-digit text stops here, before the lookup query could use it.
    if (!TUtilitarios::SomenteNumeros(fpas)) {
        Mensagem = QStringLiteral("0244");
        return false;
    }
    // A text longer than any FPAS would overflow the numeric column in the comparison.
    if (fpas.size() > 9 || !TUtilitarios::ExisteRegistro(QStringLiteral("NU_INSS"), QStringLiteral("SFGTBT01_FPAS"),
                                                         QStringLiteral("NU_INSS = ") + TUtilitarios::SqlTexto(fpas)))
        Mensagem = QStringLiteral("0244");
    // An employer that is not domestic yet has domestic bonds fails at once with "0429". A
    // domestic one collects "0226" when its type is not 2, and "0432", which overwrites it, when
    // it has bonds of other categories.
    const bool domestico = fpas == QStringLiteral("868");
    if (domestico && TipoInscricao != 2)
        Mensagem = QStringLiteral("0226");
    if (!domestico && ContarVinculos(TipoInscricao, CategoriaDomestico, true, NumeroInscricao()) > 0) {
        Mensagem = QStringLiteral("0429");
        return false;
    }
    if (domestico && ContarVinculos(TipoInscricao, CategoriaDomestico, false, NumeroInscricao()) > 0)
        Mensagem = QStringLiteral("0432");
    return Mensagem.isEmpty();
}

// ------------------------------------------------------------------------------ queries

bool TEmpresa::LocalizarEmpresa(int tipo, qint64 inscricao)
{
    // Only EBancoDados becomes "0144", and Abrir's own result is ignored. True means the query
    // ran; whether a row was found is read from the result.
    Mensagem.clear();
    try {
        Abrir(Consulta(QStringLiteral("WHERE ") + CondicaoEmpregador() + QStringLiteral(" AND ") +
                       CondicaoInscricao(tipo, inscricao, QStringLiteral("EMP."))));
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
    }
    return Mensagem.isEmpty();
}

bool TEmpresa::ListarEmpresas()
{
    // Abrir's result is returned as it is. An EBancoDados is not caught here and reaches the
    // caller.
    return Abrir(Consulta(QStringLiteral("WHERE ") + CondicaoEmpregador() + kOrdemEmpresas));
}

bool TEmpresa::ListarComVinculos()
{
    // Only employers with at least one bond of any category.
    return Abrir(Consulta(QStringLiteral("WHERE ") + CondicaoEmpregador() +
                          QStringLiteral(" AND EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC"
                                         " WHERE VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA"
                                         " AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO)") +
                          kOrdemEmpresas));
}

bool TEmpresa::LocalizarPorNome(const QString &parte)
{
    // The text is wrapped in '%' on both sides, so it matches anywhere in the name. Any '%' or '_'
    // inside parte also acts as a LIKE wildcard.
    const QString padrao = QLatin1Char('%') + parte + QLatin1Char('%');
    return Abrir(Consulta(QStringLiteral("WHERE ") + CondicaoEmpregador() +
                          QStringLiteral(" AND EMP.NO_RAZAO_SOCIAL LIKE ") + TUtilitarios::SqlTexto(padrao) +
                          kOrdemEmpresas));
}

bool TEmpresa::ListarComSaldo(int tipo, bool todos, const QString &ordem, qint64 pis, qint64 inscricao)
{
    Mensagem.clear();
    // Despite the LEFT JOIN, the WHERE test on TRAB drops employers with no account row, because
    // null <> 3 is not true. Only employers with at least one account outside situation 3 remain.
    QString sql =
        Select + QStringLiteral(", COALESCE(SUM(TRAB.VR_SALDO_RESCISORIO), 0) AS SALDO_EMPRESA ") + From +
        QStringLiteral(
            " LEFT JOIN SFGTBG10_CONTA_EMPREGADO_FGTS TRAB ON EMP.NU_TIPO_INSO_EMPRA = TRAB.NU_TIPO_INSO_EMPRA"
            " AND EMP.NU_INSCRICAO = TRAB.NU_INSCRICAO WHERE ") +
        CondicaoEmpregador() + QStringLiteral(" AND TRAB.NU_SITUACAO_CONTA_EMPREGADO <> 3");
    if (!todos) {
        if (tipo > 0)
            sql += QStringLiteral(" AND EMP.NU_TIPO_INSO_EMPRA = ") + QString::number(tipo);
        if (inscricao > 0)
            sql += QStringLiteral(" AND EMP.NU_INSCRICAO = ") + QString::number(inscricao);
        if (pis > 0)
            sql += QStringLiteral(" AND TRAB.NU_PIS = ") + QString::number(pis);
    }
    // The GROUP BY has to name every EMP column the select list reads. HAVING drops any employer
    // whose sum is negative.
    sql += QStringLiteral(
        " GROUP BY EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL, EMP.NU_SIMPLES, EMP.SG_UF,"
        " EMP.NU_IBGE, EMP.NU_INSS, EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE,"
        " EMP.NU_DDD, EMP.NU_TELEFONE, EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, EMP.CO_ENDERECO_VIRTUAL_CONTATO"
        " HAVING SUM(TRAB.VR_SALDO_RESCISORIO) >= 0");
    // ordem is appended as given; a blank text leaves the rows unordered.
    if (!ordem.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    try {
        Abrir(sql);
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
    }
    return Mensagem.isEmpty();
}

bool TEmpresa::PosicionarInscricao(const QString &inscricao)
{
    // Scans the open result comparing only NU_INSCRICAO, not the type. The first match is loaded
    // and the cursor stays there; with no match the cursor ends past the last row.
    const QString alvo = inscricao.trimmed();
    if (alvo.isEmpty())
        return false;
    const qint64 numero = TUtilitarios::TextoParaInteiroLongo(alvo);
    TResultado &r = DataSet();
    for (r.Primeiro(); !r.Fim(); r.Proximo()) {
        if (r.Campo(QStringLiteral("NU_INSCRICAO")).AsInteger() == numero) {
            CarregarCampos();
            return true;
        }
    }
    return false;
}

qint64 TEmpresa::ContarVinculos(int tipo, int categoria, bool igual, qint64 inscricao)
{
    // With a known register and the domestic category, the counts come from memory. value()
    // returns a default-built entry for an employer absent from it. Other categories always query
    // the database.
    if (m_cadastroConhecido && categoria == CategoriaDomestico) {
        const TCadastroConhecido::TVinculosEmpresa vinculos =
            m_cadastroConhecido->VinculosEmpresa.value({tipo, inscricao});
        return igual ? vinculos.domesticos : vinculos.outros;
    }
    const QString sql =
        QStringLiteral("SELECT COUNT(NU_TIPO_INSO_EMPRA) AS CONTA FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") +
        CondicaoInscricao(tipo, inscricao) + QStringLiteral(" AND NU_CATEGORIA ") +
        (igual ? QStringLiteral("= ") : QStringLiteral("<> ")) + QString::number(categoria);
    return Banco().OpenQuery(sql)->Campo(QStringLiteral("CONTA")).AsInteger();
}

qint64 TEmpresa::QuantidadeVinculos()
{
    // Counts every bond of this employer, whatever its category.
    return Banco()
        .OpenQuery(QStringLiteral("SELECT COUNT(*) AS CONTA FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") +
                   CondicaoInscricao(TipoInscricao, NumeroInscricao()))
        ->Campo(QStringLiteral("CONTA"))
        .AsInteger();
}

// ------------------------------------------------------------------------------ writing

bool TEmpresa::Gravar()
{
    // Three outcomes: no row inserts an 'E' row, an 'R' row is promoted to 'A', and an 'E' or 'A'
    // row is refused with "0207". The INSERT runs outside any transaction of its own.
    Mensagem.clear();
    const qint64 inscricao = NumeroInscricao();
    const TResultadoPtr existente =
        Banco().OpenQuery(QStringLiteral("SELECT EMP.IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA EMP WHERE ") +
                          CondicaoInscricao(TipoInscricao, inscricao, QStringLiteral("EMP.")));
    if (existente->Vazio()) {
        TEndereco &e = Endereco();
        Banco().ExecSql(
            QStringLiteral(
                "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, NU_IBGE, NU_INSS, "
                "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, "
                "CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES (") +
            QStringList{QString::number(TipoInscricao), QString::number(inscricao), TUtilitarios::SqlInteiro(Simples),
                        TUtilitarios::SqlTexto(e.UF), SqlNumero(CNAE), SqlNumero(FPAS),
                        TUtilitarios::SqlTexto(RazaoSocial), TUtilitarios::SqlTexto(e.Logradouro),
                        TUtilitarios::SqlTexto(e.Bairro), SqlNumero(e.CEP), TUtilitarios::SqlTexto(e.Localidade),
                        SqlNumero(DDD), SqlNumero(Telefone), QStringLiteral("Null"), TUtilitarios::SqlTexto(Email),
                        QStringLiteral("'E'")}
                .join(QStringLiteral(", ")) +
            QLatin1Char(')'));
        Estado = QStringLiteral("E");
        return true;
    }
    const QString estado = existente->Campo(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
    if (estado != QStringLiteral("R")) {
        Mensagem = QStringLiteral("0207");
        return false;
    }
    // The responsible party's own inscription: the row keeps it and becomes an employer too. The
    // employer data and the new state go together: a row left "R" with employer columns would be
    // neither party.
    TTransacaoPropria transacao(Banco());
    // Returning here leaves the transaction unconfirmed, with Alterar's "0144" in Mensagem.
    if (!Alterar())
        return false;
    // Because of the 'R' test, a row whose state changed since it was read is left as it is.
    Banco().ExecSql(
        QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE IC_ESTADO_EMPRESA = 'R' AND ") +
        CondicaoInscricao(TipoInscricao, inscricao));
    transacao.Confirmar();
    Estado = QStringLiteral("A");
    return true;
}

bool TEmpresa::Alterar()
{
    Mensagem.clear();
    TEndereco &e = Endereco();
    // The multi-argument arg replaces %1 to %9 in one pass, so a "%2" typed into a name is not
    // replaced again. The contact, the email and the state are not updated here.
    const QString sql =
        QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_SIMPLES = %1, SG_UF = %2, NU_IBGE = %3, NU_INSS = %4, "
                       "NO_RAZAO_SOCIAL = %5, DE_LOGRADOURO = %6, NO_BAIRRO = %7, NU_CEP = %8, NO_LOCALIDADE = %9, ")
            .arg(TUtilitarios::SqlInteiro(Simples), TUtilitarios::SqlTexto(e.UF), SqlNumero(CNAE), SqlNumero(FPAS),
                 TUtilitarios::SqlTexto(RazaoSocial), TUtilitarios::SqlTexto(e.Logradouro),
                 TUtilitarios::SqlTexto(e.Bairro), SqlNumero(e.CEP), TUtilitarios::SqlTexto(e.Localidade)) +
        QStringLiteral("NU_DDD = %1, NU_TELEFONE = %2 WHERE ").arg(SqlNumero(DDD), SqlNumero(Telefone)) +
        CondicaoInscricao(TipoInscricao, NumeroInscricao());
    try {
        // No row changed: the employer is not stored (any more), which is no success.
        if (Banco().ExecSql(sql) == 0)
            Mensagem = QStringLiteral("0144");
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
    }
    return Mensagem.isEmpty();
}

bool TEmpresa::Excluir()
{
    Mensagem.clear();
    const qint64 inscricao = NumeroInscricao();
    const QString condicao = QStringLiteral(" WHERE ") + CondicaoInscricao(TipoInscricao, inscricao);
    try {
        // Bonds go first, then workers left with no bond at all, then the row itself, all in one
        // transaction.
        TTransacaoPropria transacao(Banco());
        TTrabalhador::ExcluirVinculos(Banco(), CondicaoInscricao(TipoInscricao, inscricao));
        TTrabalhador::ExcluirTrabalhadoresSemVinculo(Banco());
        const TResultadoPtr linha =
            Banco().OpenQuery(QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA") + condicao);
        const QString estado =
            linha->Vazio() ? QString() : linha->Campo(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
        // An 'E' row is deleted. An 'A' row loses its employer columns and goes back to 'R'. Any
        // other state, or no row, removes only the bonds.
        if (estado == QStringLiteral("E")) {
            Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA") + condicao +
                            QStringLiteral(" AND IC_ESTADO_EMPRESA = 'E'"));
        } else if (estado == QStringLiteral("A")) {
            // Still the responsible party: only the employer side goes.
            Banco().ExecSql(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'R', NU_SIMPLES = NULL, "
                                           "NU_IBGE = NULL, NU_INSS = NULL") +
                            condicao + QStringLiteral(" AND IC_ESTADO_EMPRESA = 'A'"));
            // The dialogs are told of the new state before the transaction is confirmed.
            Dialogos().EstadoResponsavelAlterado(TipoInscricao, inscricao, QStringLiteral("R"));
        }
        transacao.Confirmar();
        // Estado becomes "R" after a downgrade and empty otherwise.
        Estado = estado == QStringLiteral("A") ? QStringLiteral("R") : QString();
    } catch (const EBancoDados &) {
        // Sets "0144" and rethrows, so Excluir either returns true or throws, and never returns
        // false.
        Mensagem = QStringLiteral("0144");
        throw;
    }
    return true;
}
