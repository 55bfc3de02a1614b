// Register changes: a bank account whose worker name differs from the register is kept until the
// user answers, and the answer renames the worker or confirms one account.
#include "ApoioVinculo.h"

#include "unAlteracaoCadastral.h"

using namespace ApoioVinculo;

namespace
{

class AlteracaoCadastral : public TTesteVinculo
{
protected:
    void SetUp() override
    {
        TTesteVinculo::SetUp();
        GravarVinculo(PisA);
        GravarVinculo(PisA, Data(2015, 8, 3));
    }
    bool Registrar(qint64 numeroNolva, const QString &nome, TDateTime admissao = Data(2010, 3, 1))
    {
        TAlteracaoCadastral a;
        return a.RegistrarNomeConta(1, Cnpj, PisA, 1, admissao, nome, 55, numeroNolva);
    }
    QString Nome() const
    {
        return Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA));
    }
    qint64 Pendentes(const QString &condicao = QStringLiteral("IC_CONFIRMACAO = 'N'")) const
    {
        return Contar(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL WHERE ") + condicao);
    }
};

TEST_F(AlteracaoCadastral, NomeIgualAMenosDaCaixaNaoRegistraNada)
{
    TAlteracaoCadastral a;
    EXPECT_TRUE(a.MesmoNome(QStringLiteral("jose da silva"), QString::number(PisA)));
    EXPECT_FALSE(a.MesmoNome(QStringLiteral("JOSE DA SILVA"), QString::number(PisB)));
    ASSERT_TRUE(Registrar(10, QStringLiteral("Jose da Silva")));
    EXPECT_EQ(Pendentes(QStringLiteral("1 = 1")), 0);
}

TEST_F(AlteracaoCadastral, SegundaCargaComAMesmaDiferencaAtualizaALinhaPendente)
{
    ASSERT_TRUE(Registrar(10, QStringLiteral("JOSE DA SILVA SAURO")));
    ASSERT_TRUE(Registrar(10, QStringLiteral("JOSE D'SILVA")));
    EXPECT_EQ(Pendentes(), 1);
    EXPECT_EQ(Valor(QStringLiteral("DE_CONTEUDO_ANTERIOR"), QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL")),
              QStringLiteral("JOSE D'SILVA"));
    ASSERT_TRUE(Registrar(11, QStringLiteral("J SILVA")));
    EXPECT_EQ(Pendentes(), 2);

    // The rows read back through the record's own query.
    TAlteracaoCadastral a;
    a.DefinirDataSet(
        Banco().OpenQuery(a.Select + a.From + QStringLiteral(" ORDER BY ALTCAD.NU_EMPREGADO_NOLVA_ALT_CDSTL")));
    a.Primeiro();
    EXPECT_EQ(a.Quantidade(), 2);
    EXPECT_EQ(a.NumeroEmpregadoNolva, QStringLiteral("10"));
    EXPECT_EQ(a.TipoAlteracao, QStringLiteral("406"));
    EXPECT_EQ(a.Confirmacao, QStringLiteral("N"));
    EXPECT_EQ(a.NumeroEmpresaNolva, QStringLiteral("55"));
    EXPECT_EQ(a.DataAdmissao, Data(2010, 3, 1));
    EXPECT_EQ(a.Trabalhador().Nome, QStringLiteral("JOSE DA SILVA"));
}

TEST_F(AlteracaoCadastral, RespostaNRenomeiaEApagaAsAlteracoesDoVinculo)
{
    ASSERT_TRUE(Registrar(10, QStringLiteral("JOANA D'ARC")));
    ASSERT_TRUE(Registrar(11, QStringLiteral("OUTRO NOME")));
    ASSERT_TRUE(Registrar(12, QStringLiteral("NOME DO OUTRO VINCULO"), Data(2015, 8, 3)));

    TAlteracaoCadastral a;
    ASSERT_TRUE(
        a.ResolverAlteracao(1, 1, QStringLiteral("N"), QStringLiteral("JOANA D'ARC"), Data(2010, 3, 1), PisA, Cnpj));
    EXPECT_EQ(Nome(), QStringLiteral("JOANA D'ARC"));
    EXPECT_EQ(Pendentes(QStringLiteral("DT_ADMISSAO_VINCULO = '2010-03-01'")), 0);
    EXPECT_EQ(Pendentes(QStringLiteral("DT_ADMISSAO_VINCULO = '2015-08-03'")), 1);
}

TEST_F(AlteracaoCadastral, OutraRespostaConfirmaAContaDoNomeEApagaAsOutras)
{
    InserirConta(Chave(), 10, 100.0, 1, 0, QStringLiteral("JOSE D'SILVA"));
    InserirConta(Chave(), 11, 50.0, 1, 0, QStringLiteral("JOSE SILVA"));
    ASSERT_TRUE(Registrar(10, QStringLiteral("JOSE D'SILVA")));
    ASSERT_TRUE(Registrar(11, QStringLiteral("JOSE SILVA")));

    TAlteracaoCadastral a;
    // No account of the bond carries that name: nothing is lost.
    EXPECT_FALSE(
        a.ResolverAlteracao(1, 1, QStringLiteral("S"), QStringLiteral("NINGUEM"), Data(2010, 3, 1), PisA, Cnpj));
    EXPECT_EQ(Pendentes(), 2);

    ASSERT_TRUE(
        a.ResolverAlteracao(1, 1, QStringLiteral("S"), QStringLiteral("JOSE D'SILVA"), Data(2010, 3, 1), PisA, Cnpj));
    EXPECT_EQ(Pendentes(QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(Pendentes(QStringLiteral("IC_CONFIRMACAO = 'S' AND NU_EMPREGADO_NOLVA_ALT_CDSTL = 10")), 1);
    EXPECT_EQ(Nome(), QStringLiteral("JOSE DA SILVA"));
}

TEST_F(AlteracaoCadastral, ExcluirPelosCamposPreenchidos)
{
    ASSERT_TRUE(Registrar(10, QStringLiteral("NOME A")));
    ASSERT_TRUE(Registrar(12, QStringLiteral("NOME B"), Data(2015, 8, 3)));

    TAlteracaoCadastral a;
    a.TipoInscricao = QStringLiteral("1");
    a.Inscricao = QString::number(Cnpj);
    a.PIS = QString::number(PisA);
    a.DataAdmissao = Data(2015, 8, 3);
    ASSERT_TRUE(a.Excluir(false));
    EXPECT_EQ(Pendentes(), 1);
    a.Categoria = QStringLiteral("1");
    EXPECT_FALSE(a.ExisteAlteracaoNome());
    a.DataAdmissao = Data(2010, 3, 1);
    EXPECT_TRUE(a.ExisteAlteracaoNome());
    a.NumeroEmpregadoNolva = QStringLiteral("99");
    EXPECT_FALSE(a.ExisteAlteracaoNome());

    a.DataAdmissao = DataVazia;
    a.PIS = QStringLiteral("1' OR '1'='1");
    EXPECT_TRUE(a.Excluir(false)); // only the digits of a number field reach the statement
    EXPECT_EQ(Pendentes(), 1);

    ASSERT_TRUE(a.Excluir(true));
    EXPECT_EQ(Pendentes(QStringLiteral("1 = 1")), 0);
}

} // namespace
