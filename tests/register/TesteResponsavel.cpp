// The responsible party: its place in the employer table, how it replaces the previous one, the
// open collection's header row, and the all-or-nothing save.
#include "ApoioCadastro.h"

#include "unResponsavel.h"

using namespace ApoioCadastro;

namespace
{

class Responsavel : public TTesteCadastro
{
protected:
    bool Gravar(int tipo, qint64 inscricao, const QString &nome, const QString &contato = QStringLiteral("MARIA"))
    {
        TResponsavel responsavel;
        Preencher(responsavel, tipo, inscricao, nome);
        responsavel.Contato = contato;
        return responsavel.Gravar();
    }
    QString Estado(qint64 inscricao) const
    {
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(inscricao));
        return r->Vazio() ? QStringLiteral("-") : r->Campo(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
    }
    qint64 InscricaoDaAbertura() const
    {
        return Banco()
            .OpenQuery(QStringLiteral("SELECT NU_INSCRICAO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"))
            ->Campo(QStringLiteral("NU_INSCRICAO"))
            .AsInteger();
    }
    void AbrirRecolhimento(qint64 inscricao) const
    {
        Executar(QStringLiteral(
                     "INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
                     "VALUES (1, %1, '2026-12-10')")
                     .arg(inscricao));
    }
};

TEST_F(Responsavel, NovoFicaSoResponsavelECarregaContatoEEmail)
{
    ASSERT_TRUE(Gravar(1, CnpjA, QStringLiteral("CONTABIL D'OESTE"), QStringLiteral("JOSE")));
    EXPECT_EQ(Estado(CnpjA), QStringLiteral("R"));
    TResponsavel lido;
    ASSERT_TRUE(lido.CarregarResponsavel());
    EXPECT_EQ(lido.NumeroInscricao(), CnpjA);
    EXPECT_EQ(lido.RazaoSocial, QStringLiteral("CONTABIL D'OESTE"));
    EXPECT_EQ(lido.Contato, QStringLiteral("JOSE"));
    EXPECT_EQ(lido.Email, QStringLiteral("rh@empresa.com.br"));
    EXPECT_EQ(lido.Endereco().CEP, QStringLiteral("01310100"));
    EXPECT_EQ(lido.Estado, QStringLiteral("R"));
}

// Every way the responsible party can be replaced, and what happens to the previous one.
TEST_F(Responsavel, SubstituicaoMudaOsEstadosEAAbertura)
{
    struct TCaso {
        const char *nome;
        bool anteriorEmpresa; // the previous responsible party is also an employer ("A")
        bool novoEmpresa;     // the new one is already an employer ("E")
        const char *anteriorFica, *novoFica;
    };
    const TCaso casos[] = {
        {"R por inscricao nova", false, false, "-", "R"},
        {"R por empresa", false, true, "-", "A"},
        {"A por inscricao nova", true, false, "E", "R"},
        {"A por empresa", true, true, "E", "A"},
    };
    OuvirArvore();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA"));
        Executar(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
        if (caso.anteriorEmpresa)
            GravarEmpresa(1, CnpjA, QStringLiteral("ANTERIOR LTDA"));
        ASSERT_TRUE(Gravar(1, CnpjA, QStringLiteral("ANTERIOR LTDA")));
        ASSERT_EQ(Estado(CnpjA), caso.anteriorEmpresa ? QStringLiteral("A") : QStringLiteral("R"));
        AbrirRecolhimento(CnpjA);
        if (caso.novoEmpresa)
            GravarEmpresa(1, CnpjB, QStringLiteral("NOVO LTDA"));

        ASSERT_TRUE(Gravar(1, CnpjB, QStringLiteral("NOVO NOME LTDA"), QStringLiteral("ANA")));
        EXPECT_EQ(arvore.avisos.last(), QStringLiteral("1 %1 %2").arg(CnpjB).arg(QLatin1String(caso.novoFica)));
        EXPECT_EQ(Estado(CnpjA), QLatin1String(caso.anteriorFica));
        EXPECT_EQ(Estado(CnpjB), QLatin1String(caso.novoFica));
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')")), 1);
        EXPECT_EQ(
            Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1 AND NO_RAZAO_SOCIAL = 'NOVO NOME LTDA' "
                                  "AND NO_CONTATO = 'ANA'")
                       .arg(CnpjB)),
            1);
        EXPECT_EQ(InscricaoDaAbertura(), CnpjB);
        if (caso.novoEmpresa) { // an employer keeps its employer data
            EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1 AND NU_INSS = 515").arg(CnpjB)),
                      1);
        }
    }
}

TEST_F(Responsavel, MesmaInscricaoSoReescreveOsDados)
{
    OuvirArvore();
    GravarEmpresa(1, CnpjA, QStringLiteral("ALFA LTDA"));
    ASSERT_TRUE(Gravar(1, CnpjA, QStringLiteral("ALFA LTDA")));
    ASSERT_EQ(Estado(CnpjA), QStringLiteral("A"));
    // Filled from the screen, not loaded: the record and the tree still learn the row's state.
    TResponsavel responsavel;
    Preencher(responsavel, 1, CnpjA, QStringLiteral("ALFA CONTABIL"));
    responsavel.Contato = QStringLiteral("PEDRO");
    arvore.avisos.clear();
    ASSERT_TRUE(responsavel.Gravar());
    EXPECT_EQ(responsavel.Estado, QStringLiteral("A"));
    EXPECT_EQ(arvore.avisos, QStringList{QStringLiteral("1 %1 A").arg(CnpjA)});
    EXPECT_EQ(Estado(CnpjA), QStringLiteral("A"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'ALFA CONTABIL' AND NO_CONTATO = 'PEDRO' "
                                    "AND NU_INSS = 515")),
              1);
}

// An employer becomes the responsible party, but its new data cannot be written: the previous
// responsible party must not be lost half-way.
TEST_F(Responsavel, FalhaNoMeioDesfazTudo)
{
    ASSERT_TRUE(Gravar(1, CnpjA, QStringLiteral("ANTERIOR LTDA")));
    AbrirRecolhimento(CnpjA);
    GravarEmpresa(1, CnpjB, QStringLiteral("EMPRESA LTDA"));

    TResponsavel novo;
    Preencher(novo, 1, CnpjB, QStringLiteral("EMPRESA LTDA"));
    novo.Contato = QStringLiteral("ANA");
    novo.Endereco().UF = QStringLiteral("SPX"); // the last statement fails
    EXPECT_FALSE(novo.Gravar());
    EXPECT_TRUE(novo.Estado.isEmpty()); // nothing was saved: the record did not become "A"
    EXPECT_FALSE(Banco().InTransaction());
    EXPECT_EQ(Estado(CnpjA), QStringLiteral("R"));
    EXPECT_EQ(Estado(CnpjB), QStringLiteral("E"));
    EXPECT_EQ(InscricaoDaAbertura(), CnpjA);

    // A new inscription that cannot be inserted leaves everything as it was as well.
    TResponsavel outro;
    Preencher(outro, 1, CnpjC, QStringLiteral("OUTRO LTDA"));
    outro.Endereco().UF = QStringLiteral("SPX");
    EXPECT_FALSE(outro.Gravar());
    EXPECT_EQ(Estado(CnpjA), QStringLiteral("R"));
    EXPECT_EQ(Estado(CnpjC), QStringLiteral("-"));
}

TEST_F(Responsavel, DentroDaTransacaoDoChamadorNaoConfirmaSozinho)
{
    Banco().StartTransaction();
    ASSERT_TRUE(Gravar(1, CnpjA, QStringLiteral("ALFA LTDA")));
    EXPECT_TRUE(Banco().InTransaction());
    Banco().Rollback();
    EXPECT_EQ(Estado(CnpjA), QStringLiteral("-"));
}

TEST_F(Responsavel, DataDePagamentoCriaEDepoisAtualizaACabecalho)
{
    TResponsavel responsavel;
    Preencher(responsavel, 1, CnpjA, QStringLiteral("ALFA LTDA"));
    responsavel.DataPagamento = Datas::Codificar(2026, 12, 10);
    ASSERT_TRUE(responsavel.GravarDataPagamento());
    EXPECT_EQ(
        Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2026-12-10' AND NU_INSCRICAO = %1")
                   .arg(CnpjA)),
        1);

    Preencher(responsavel, 2, CeiA, QStringLiteral("BETA"));
    responsavel.DataPagamento = Datas::Codificar(2027, 1, 5);
    ASSERT_TRUE(responsavel.GravarDataPagamento());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
    EXPECT_EQ(Contar(QStringLiteral(
                         "SFGTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2027-01-05' AND NU_TIPO_INSO_EMPRA = 2 "
                         "AND NU_INSCRICAO = %1")
                         .arg(CeiA)),
              1);
}

TEST(ResponsavelRegras, Contato)
{
    ConferirTextos({{"JOSE DA SILVA", true},
                    {"maria", true},
                    {"JOSE ", true},
                    {"", false},
                    {"  ", false},
                    {" JOSE", false},
                    {"JOSE2", false},
                    {"JOSE  SILVA", false},
                    {"JOSÉ", false},
                    {"ANNNA", false}},
                   &TResponsavel::Contato, &TResponsavel::ValidarContato, "0097");
}

} // namespace
