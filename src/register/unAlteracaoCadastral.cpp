#include "unAlteracaoCadastral.h"

#include "unChaveVinculo.h"
#include "unExcecoes.h"
#include "unRelacionado.h"
#include "unTrabalhador.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

using U = TUtilitarios;

namespace
{

// A numeric column from one of the text fields: the number, or Null when blank.
QString Numero(const QString &texto)
{
    return U::Vazio(texto) ? QStringLiteral("Null")
                           : QString::number(U::TextoParaInteiroLongo(U::ExtrairDigitos(texto)));
}

TChaveVinculo Chave(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao)
{
    return {tipo, inscricao, pis, categoria, admissao};
}

} // namespace

TAlteracaoCadastral::TAlteracaoCadastral()
{
    Inicializar();
}

TAlteracaoCadastral::~TAlteracaoCadastral() = default;

void TAlteracaoCadastral::Inicializar()
{
    Confirmacao.clear();
    PIS.clear();
    ConteudoAnterior.clear();
    Inscricao.clear();
    TipoAlteracao.clear();
    Categoria.clear();
    TipoInscricao.clear();
    DataAdmissao = DataVazia;
    NumeroEmpregadoNolva.clear();
    NumeroEmpresaNolva.clear();
    Select = QStringLiteral(
        "SELECT ALTCAD.NU_TIPO_INSO_EMPRA,        ALTCAD.NU_INSCRICAO,        ALTCAD.NU_PIS,        "
        "ALTCAD.NU_CATEGORIA,        ALTCAD.DT_ADMISSAO_VINCULO,        ALTCAD.NU_TIPO_ALTERACAO,        "
        "ALTCAD.DE_CONTEUDO_ANTERIOR,        ALTCAD.IC_CONFIRMACAO,        "
        "ALTCAD.NU_EMPRESA_NOLVA_ALT_CADASTRAL,        ALTCAD.NU_EMPREGADO_NOLVA_ALT_CDSTL ");
    From = QStringLiteral("FROM SFGTBG05_ALTERACAO_CADASTRAL ALTCAD ");
}

void TAlteracaoCadastral::LiberarObjetos()
{
    m_trabalhador.reset();
}

void TAlteracaoCadastral::CarregarCampos()
{
    TNegocio::CarregarCampos();
    TipoInscricao = Texto("NU_TIPO_INSO_EMPRA");
    Inscricao = Texto("NU_INSCRICAO");
    PIS = Texto("NU_PIS");
    Categoria = Texto("NU_CATEGORIA");
    DataAdmissao = Data("DT_ADMISSAO_VINCULO");
    TipoAlteracao = Texto("NU_TIPO_ALTERACAO");
    ConteudoAnterior = Texto("DE_CONTEUDO_ANTERIOR");
    Confirmacao = Texto("IC_CONFIRMACAO");
    NumeroEmpresaNolva = Texto("NU_EMPRESA_NOLVA_ALT_CADASTRAL");
    NumeroEmpregadoNolva = Texto("NU_EMPREGADO_NOLVA_ALT_CDSTL");
}

TTrabalhador &TAlteracaoCadastral::Trabalhador()
{
    return Relacionado(m_trabalhador, Carregar, [this](TTrabalhador &t) { t.LocalizarPIS(PIS); });
}

QString TAlteracaoCadastral::CondicaoChave() const
{
    return Chave(U::TextoParaInteiro(TipoInscricao), U::TextoParaInteiroLongo(Inscricao), U::TextoParaInteiroLongo(PIS),
                 U::TextoParaInteiro(Categoria), DataAdmissao)
        .Condicao();
}

bool TAlteracaoCadastral::Incluir()
{
    try {
        Banco().ExecSql(
            QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL( NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                           "IC_CONFIRMACAO, NU_EMPRESA_NOLVA_ALT_CADASTRAL, NU_EMPREGADO_NOLVA_ALT_CDSTL) "
                           "VALUES (") +
            QStringList{Numero(TipoInscricao), Numero(Inscricao), Numero(PIS), Numero(Categoria),
                        U::SqlData(DataAdmissao), Numero(TipoAlteracao), U::SqlTexto(ConteudoAnterior),
                        U::SqlTexto(Confirmacao), Numero(NumeroEmpresaNolva), Numero(NumeroEmpregadoNolva)}
                .join(QStringLiteral(", ")) +
            QLatin1Char(')'));
        return true;
    } catch (const EErro &) {
        return false;
    }
}

bool TAlteracaoCadastral::Alterar()
{
    try {
        Banco().ExecSql(QStringLiteral("UPDATE SFGTBG05_ALTERACAO_CADASTRAL SET DE_CONTEUDO_ANTERIOR = %1, "
                                       "IC_CONFIRMACAO = %2, NU_EMPRESA_NOLVA_ALT_CADASTRAL = %3, "
                                       "NU_EMPREGADO_NOLVA_ALT_CDSTL = %4 WHERE ")
                            .arg(U::SqlTexto(ConteudoAnterior), U::SqlTexto(Confirmacao), Numero(NumeroEmpresaNolva),
                                 Numero(NumeroEmpregadoNolva)) +
                        CondicaoChave() +
                        QStringLiteral(" AND NU_TIPO_ALTERACAO = %1 AND NU_EMPREGADO_NOLVA_ALT_CDSTL = %2")
                            .arg(Numero(TipoAlteracao), Numero(NumeroEmpregadoNolva)));
        return true;
    } catch (const EErro &) {
        return false;
    }
}

bool TAlteracaoCadastral::Excluir(bool todos)
{
    QString sql = QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL ");
    if (!todos) {
        sql += QStringLiteral("WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                   .arg(Numero(TipoInscricao), Numero(Inscricao));
        if (!U::Vazio(PIS))
            sql += QStringLiteral(" AND NU_PIS = ") + Numero(PIS);
        if (!U::Vazio(Categoria))
            sql += QStringLiteral(" AND NU_CATEGORIA = ") + Numero(Categoria);
        if (DataAdmissao > 0)
            sql += QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") + U::SqlData(DataAdmissao);
        if (!U::Vazio(TipoAlteracao))
            sql += QStringLiteral(" AND NU_TIPO_ALTERACAO = ") + Numero(TipoAlteracao);
    }
    try {
        Banco().ExecSql(sql);
        return true;
    } catch (const EErro &) {
        return false;
    }
}

bool TAlteracaoCadastral::MesmoNome(const QString &nome, const QString &pis)
{
    const TResultadoPtr r =
        Banco().OpenQuery(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Numero(pis));
    return !r->Vazio() &&
           r->Campo(QStringLiteral("NO_EMPREGADO")).AsString().trimmed().toUpper() == nome.trimmed().toUpper();
}

bool TAlteracaoCadastral::ExisteAlteracaoNome()
{
    QString sql = QStringLiteral("SELECT NU_TIPO_INSO_EMPRA FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE ") +
                  CondicaoChave() + QStringLiteral(" AND NU_TIPO_ALTERACAO = ") + QString::number(NomeDiferente);
    if (!U::Vazio(NumeroEmpregadoNolva))
        sql += QStringLiteral(" AND NU_EMPREGADO_NOLVA_ALT_CDSTL = ") + Numero(NumeroEmpregadoNolva);
    return !Banco().OpenQuery(sql)->Vazio();
}

bool TAlteracaoCadastral::RegistrarNomeConta(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                                             const QString &nomeConta, qint64 empresaNolva, qint64 empregadoNolva)
{
    try {
        if (MesmoNome(nomeConta, QString::number(pis)))
            return true;
        TipoInscricao = QString::number(tipo);
        Inscricao = QString::number(inscricao);
        PIS = QString::number(pis);
        Categoria = QString::number(categoria);
        DataAdmissao = admissao;
        TipoAlteracao = QString::number(NomeDiferente);
        ConteudoAnterior = nomeConta;
        Confirmacao = QStringLiteral("N");
        NumeroEmpresaNolva = QString::number(empresaNolva);
        NumeroEmpregadoNolva = QString::number(empregadoNolva);
        return ExisteAlteracaoNome() ? Alterar() : Incluir();
    } catch (const EErro &) {
        return false;
    }
}

bool TAlteracaoCadastral::ResolverAlteracao(int tipo, int categoria, const QString &resposta, const QString &nome,
                                            TDateTime admissao, qint64 pis, qint64 inscricao)
{
    const QString condicao = QStringLiteral(" WHERE ") + Chave(tipo, inscricao, pis, categoria, admissao).Condicao();
    TTransacaoPropria transacao(Banco());
    if (resposta.trimmed().toUpper() == QLatin1String("N")) {
        Banco().ExecSql(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = %1 WHERE NU_PIS = %2")
                            .arg(U::SqlTexto(nome), U::SqlInteiroLongo(pis)));
        Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL") + condicao);
    } else {
        const TResultadoPtr conta =
            Banco().OpenQuery(QStringLiteral("SELECT NU_EMPREGADO_NOLVA FROM SFGTBG10_CONTA_EMPREGADO_FGTS") +
                              condicao + QStringLiteral(" AND NO_EMPREGADO = ") + U::SqlTexto(nome));
        // Without the account the answer points at, deleting the candidates would lose them all.
        if (conta->Vazio())
            return false;
        Banco().ExecSql(QStringLiteral("UPDATE SFGTBG05_ALTERACAO_CADASTRAL SET IC_CONFIRMACAO = 'S'") + condicao +
                        QStringLiteral(" AND NU_EMPREGADO_NOLVA_ALT_CDSTL = ") +
                        QString::number(conta->Campo(QStringLiteral("NU_EMPREGADO_NOLVA")).AsInteger()));
        Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL") + condicao +
                        QStringLiteral(" AND IC_CONFIRMACAO = 'N'"));
    }
    transacao.Confirmar();
    return true;
}
