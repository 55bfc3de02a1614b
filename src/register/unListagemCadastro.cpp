#include "unListagemCadastro.h"

#include "unExcecoes.h"
#include "unResultado.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"

using U = TUtilitarios;

namespace ListagemCadastro
{
namespace
{

TResultadoPtr Consultar(const QString &sql)
{
    TDBUtils *banco = BancoDados();
    if (!banco)
        throw EBancoDados(QStringLiteral("Base de dados não inicializada."));
    return banco->OpenQuery(sql);
}

int Inteiro(const TResultado &r, const char *coluna)
{
    return static_cast<int>(r.Campo(QLatin1String(coluna)).AsInteger());
}

QString Texto(const TResultado &r, const char *coluna)
{
    return r.Campo(QLatin1String(coluna)).AsString().trimmed();
}

// The employer's name beside a row of one of its bonds.
const QString kJuncaoEmpresa = QStringLiteral(" LEFT JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = "
                                              "%1.NU_TIPO_INSO_EMPRA AND EMP.NU_INSCRICAO = %1.NU_INSCRICAO");

QString OrdemEmpresa(const QString &prefixo)
{
    return QStringLiteral(" ORDER BY EMP.NO_RAZAO_SOCIAL, %1.NU_TIPO_INSO_EMPRA, %1.NU_INSCRICAO").arg(prefixo);
}

QString CondicaoEmpresas(const QList<TEmpresaSelecionada> &empresas)
{
    if (empresas.isEmpty())
        return QString();
    QStringList condicoes;
    for (const TEmpresaSelecionada &e : empresas)
        condicoes << QStringLiteral("(VINC.NU_TIPO_INSO_EMPRA = %1 AND VINC.NU_INSCRICAO = %2)")
                         .arg(U::SqlInteiro(e.TipoInscricao), U::SqlInteiroLongo(e.Inscricao));
    return QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" OR "));
}

} // namespace

QList<TEmpresaListada> Empresas()
{
    const TResultadoPtr r = Consultar(QStringLiteral(
        "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL, EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, "
        "EMP.NO_LOCALIDADE, EMP.SG_UF, EMP.NU_CEP, EMP.NU_DDD, EMP.NU_TELEFONE, EMP.NO_CONTATO, "
        "(SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE VINC.NU_TIPO_INSO_EMPRA = "
        "EMP.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO) AS QT_VINCULOS "
        "FROM SFGTBG02_EMPRESA EMP WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A') "
        "ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO"));
    QList<TEmpresaListada> empresas;
    empresas.reserve(r->Quantidade());
    for (; !r->Fim(); r->Proximo()) {
        TEmpresaListada e;
        e.TipoInscricao = Inteiro(*r, "NU_TIPO_INSO_EMPRA");
        e.Inscricao = r->Campo(QLatin1String("NU_INSCRICAO")).AsInteger();
        e.RazaoSocial = Texto(*r, "NO_RAZAO_SOCIAL");
        e.Logradouro = Texto(*r, "DE_LOGRADOURO");
        e.Bairro = Texto(*r, "NO_BAIRRO");
        e.Localidade = Texto(*r, "NO_LOCALIDADE");
        e.UF = Texto(*r, "SG_UF");
        e.CEP = r->Campo(QLatin1String("NU_CEP")).AsInteger();
        e.DDD = Inteiro(*r, "NU_DDD");
        e.Telefone = r->Campo(QLatin1String("NU_TELEFONE")).AsInteger();
        e.Contato = Texto(*r, "NO_CONTATO");
        e.Vinculos = Inteiro(*r, "QT_VINCULOS");
        empresas << e;
    }
    return empresas;
}

QList<TVinculoListado> Vinculos(const QList<TEmpresaSelecionada> &empresas)
{
    const TResultadoPtr r =
        Consultar(QStringLiteral("SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
                                 "VINC.DT_ADMISSAO_VINCULO, VINC.CO_MOVIMENTACAO, VINC.DT_MOVIMENTACAO_VINCULO, "
                                 "COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO, EMPG.NO_EMPREGADO, "
                                 "EMP.NO_RAZAO_SOCIAL, RESC.VR_SALDO_RESCISORIO "
                                 "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                                 "LEFT JOIN SFGTBG03_EMPREGADO EMPG ON EMPG.NU_PIS = VINC.NU_PIS") +
                  kJuncaoEmpresa.arg(QStringLiteral("VINC")) +
                  QStringLiteral(" LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO RESC ON ") +
                  TChaveVinculo::Juncao(QStringLiteral("RESC."), QStringLiteral("VINC.")) + CondicaoEmpresas(empresas) +
                  OrdemEmpresa(QStringLiteral("VINC")) +
                  QStringLiteral(", EMPG.NO_EMPREGADO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA"));
    QList<TVinculoListado> vinculos;
    vinculos.reserve(r->Quantidade());
    for (; !r->Fim(); r->Proximo()) {
        TVinculoListado v;
        v.Chave = TChaveVinculo::DaLinha(*r);
        v.RazaoSocial = Texto(*r, "NO_RAZAO_SOCIAL");
        v.Nome = Texto(*r, "NO_EMPREGADO");
        v.CodigoMovimentacao = Texto(*r, "CO_MOVIMENTACAO");
        v.DataMovimentacao = r->Campo(QLatin1String("DT_MOVIMENTACAO_VINCULO")).AsDateTime();
        v.EstadoMovimento = Inteiro(*r, "IC_ESTADO_MOVIMENTO");
        v.SaldoRescisorio = r->Campo(QLatin1String("VR_SALDO_RESCISORIO")).AsFloat();
        vinculos << v;
    }
    return vinculos;
}

QList<TAlteracaoListada> Alteracoes()
{
    const TResultadoPtr r = Consultar(
        QStringLiteral("SELECT ALT.NU_TIPO_INSO_EMPRA, ALT.NU_INSCRICAO, ALT.NU_PIS, ALT.NU_CATEGORIA, "
                       "ALT.DT_ADMISSAO_VINCULO, ALT.NU_TIPO_ALTERACAO, ALT.DE_CONTEUDO_ANTERIOR, ALT.IC_CONFIRMACAO, "
                       "ALT.NU_EMPREGADO_NOLVA_ALT_CDSTL, EMPG.NO_EMPREGADO, EMP.NO_RAZAO_SOCIAL "
                       "FROM SFGTBG05_ALTERACAO_CADASTRAL ALT "
                       "LEFT JOIN SFGTBG03_EMPREGADO EMPG ON EMPG.NU_PIS = ALT.NU_PIS") +
        kJuncaoEmpresa.arg(QStringLiteral("ALT")) + OrdemEmpresa(QStringLiteral("ALT")) +
        QStringLiteral(", EMPG.NO_EMPREGADO, ALT.NU_PIS, ALT.DT_ADMISSAO_VINCULO, ALT.NU_EMPREGADO_NOLVA_ALT_CDSTL"));
    QList<TAlteracaoListada> alteracoes;
    alteracoes.reserve(r->Quantidade());
    for (; !r->Fim(); r->Proximo()) {
        TAlteracaoListada a;
        a.Chave = TChaveVinculo::DaLinha(*r);
        a.RazaoSocial = Texto(*r, "NO_RAZAO_SOCIAL");
        a.NomeCadastro = Texto(*r, "NO_EMPREGADO");
        a.NomeNolva = Texto(*r, "DE_CONTEUDO_ANTERIOR");
        a.TipoAlteracao = Inteiro(*r, "NU_TIPO_ALTERACAO");
        a.Confirmada = Texto(*r, "IC_CONFIRMACAO").toUpper() == QLatin1String("S");
        a.EmpregadoNolva = r->Campo(QLatin1String("NU_EMPREGADO_NOLVA_ALT_CDSTL")).AsInteger();
        alteracoes << a;
    }
    return alteracoes;
}

QList<TOcorrenciaSaldo> OcorrenciasSaldo()
{
    const TResultadoPtr r = Consultar(
        QStringLiteral("SELECT CTA.NU_TIPO_INSO_EMPRA, CTA.NU_INSCRICAO, CTA.NU_PIS, CTA.NU_CATEGORIA, "
                       "CTA.DT_ADMISSAO_VINCULO, CTA.NU_EMPREGADO_NOLVA, CTA.NU_SITUACAO_CONTA_EMPREGADO, "
                       "CTA.NU_SITUACAO_PIS, CTA.NU_SITUACAO_CONTA_EMPRESA, SIT.DE_SITUACAO_CONTA_EMPRESA, "
                       "CTA.VR_SALDO_RESCISORIO, CTA.DT_GRAVACAO_ARQUIVO, "
                       "COALESCE(EMPG.NO_EMPREGADO, CTA.NO_EMPREGADO) AS NO_EMPREGADO, EMP.NO_RAZAO_SOCIAL "
                       "FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTA "
                       "LEFT JOIN SFGTBG03_EMPREGADO EMPG ON EMPG.NU_PIS = CTA.NU_PIS "
                       "LEFT JOIN SFGTBT19_TPO_STCO_CONTA_EMPRESA SIT ON "
                       "SIT.NU_SITUACAO_CONTA_EMPRESA = CTA.NU_SITUACAO_CONTA_EMPRESA") +
        kJuncaoEmpresa.arg(QStringLiteral("CTA")) +
        QStringLiteral(" WHERE COALESCE(CTA.NU_SITUACAO_CONTA_EMPREGADO, 0) <> 0 OR COALESCE(CTA.NU_SITUACAO_PIS, 0) "
                       "<> 1 OR COALESCE(CTA.NU_SITUACAO_CONTA_EMPRESA, 0) <> 0") +
        OrdemEmpresa(QStringLiteral("CTA")) +
        QStringLiteral(", NO_EMPREGADO, CTA.NU_PIS, CTA.DT_ADMISSAO_VINCULO, CTA.NU_EMPREGADO_NOLVA"));
    QList<TOcorrenciaSaldo> ocorrencias;
    ocorrencias.reserve(r->Quantidade());
    for (; !r->Fim(); r->Proximo()) {
        TOcorrenciaSaldo o;
        o.Chave = TChaveVinculo::DaLinha(*r);
        o.RazaoSocial = Texto(*r, "NO_RAZAO_SOCIAL");
        o.Nome = Texto(*r, "NO_EMPREGADO");
        o.EmpregadoNolva = r->Campo(QLatin1String("NU_EMPREGADO_NOLVA")).AsInteger();
        o.SituacaoConta = Inteiro(*r, "NU_SITUACAO_CONTA_EMPREGADO");
        o.SituacaoPIS = Inteiro(*r, "NU_SITUACAO_PIS");
        o.SituacaoEmpresa = Inteiro(*r, "NU_SITUACAO_CONTA_EMPRESA");
        o.DescricaoSituacaoEmpresa = Texto(*r, "DE_SITUACAO_CONTA_EMPRESA");
        o.DataArquivo = r->Campo(QLatin1String("DT_GRAVACAO_ARQUIVO")).AsDateTime();
        o.Saldo = r->Campo(QLatin1String("VR_SALDO_RESCISORIO")).AsFloat();
        ocorrencias << o;
    }
    return ocorrencias;
}

QString TextoOcorrencia(const TOcorrenciaSaldo &o)
{
    QStringList partes;
    if (o.SituacaoEmpresa != 0)
        partes << (o.DescricaoSituacaoEmpresa.isEmpty()
                       ? QStringLiteral("Situação da conta da empresa: %1").arg(o.SituacaoEmpresa)
                       : o.DescricaoSituacaoEmpresa);
    if (o.SituacaoConta == 3)
        partes << QStringLiteral("Conta do trabalhador não localizada na NOLVA");
    else if (o.SituacaoConta != 0)
        partes << QStringLiteral("Conta sem saldo disponível (situação %1)").arg(o.SituacaoConta);
    // Only the accounts of PIS situation 1 make the bond's rescission balance.
    if (o.SituacaoConta != 3 && o.SituacaoPIS == 2)
        partes << QStringLiteral("Situação do PIS/PASEP 2: saldo fora do saldo rescisório");
    else if (o.SituacaoConta != 3 && o.SituacaoPIS != 1)
        partes << QStringLiteral("Situação do PIS/PASEP: %1").arg(o.SituacaoPIS);
    return partes.join(QStringLiteral("; "));
}

} // namespace ListagemCadastro
