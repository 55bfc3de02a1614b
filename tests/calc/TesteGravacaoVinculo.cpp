// Storing a bond or a complement typed by hand: a write whose row is not stored changes nothing
// and says so.
#include "../register/ApoioVinculo.h"

#include "unGravacaoComplemento.h"
#include "unGravacaoVinculo.h"
#include "unRescisao.h"
#include "unTComplementoSaldo.h"
#include "unTrabalhador.h"
#include "unVinculo.h"

using namespace ApoioVinculo;

namespace
{

// Fixture for the table-driven write tests. RegravarVinculo deletes the rescission, bond and
// worker rows in that order, then stores PisA's bond again, so every case starts from the same
// single stored bond whatever the previous case changed.
class GravacaoVinculoTeste : public TTesteVinculo
{
protected:
    void RegravarVinculo() const
    {
        for (const char *tabela :
             {"SFGTBG06_INFORMACAO_RESCISAO", "SFGTBG04_VINCULO_EMPREGATICIO", "SFGTBG03_EMPREGADO"})
            Executar(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        GravarVinculo(PisA);
    }
    // With only one worker row left by RegravarVinculo, this reads that row's stored name.
    QString NomeGravado() const { return Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO")); }
};

TEST_F(GravacaoVinculoTeste, AlteracaoSemLinhaGravadaFalhaSemMudarNada)
{
    // gravou is both the expected result of Alterar and the switch for which message and stored
    // name are expected.
    struct TCaso {
        const char *nome;
        bool apagarRescisao;
        TDateTime admissao;
        bool gravou;
    };
    // The second case removes the rescission row. The third asks for admission 2010-04-01 instead
    // of the stored 2010-03-01, so its key finds no stored bond.
    const TCaso casos[] = {
        {"tudo gravado", false, Data(2010, 3, 1), true},
        {"rescisao apagada", true, Data(2010, 3, 1), false},
        {"chave de outro vinculo", false, Data(2010, 4, 1), false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Rebuilt each pass because the first case succeeds and renames the worker.
        RegravarVinculo();
        if (caso.apagarRescisao)
            Executar(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO"));
        TTrabalhador t;
        Preencher(t);
        t.Vinculo().DataAdmissao = caso.admissao;
        t.Nome = QStringLiteral("JOSE DE SOUZA");
        EXPECT_EQ(GravacaoVinculo::Alterar(t, false), caso.gravou);
        // Success leaves the message empty; both failures report "0144".
        EXPECT_EQ(t.Mensagem, caso.gravou ? QString() : QStringLiteral("0144"));
        EXPECT_EQ(NomeGravado(), caso.gravou ? QStringLiteral("JOSE DE SOUZA") : QStringLiteral("JOSE DA SILVA"))
            << "the worker's row stands or falls with the bond's";
    }
}

// Excluir for competence 05/2015 fails because nothing is stored for it. After the rescission row
// is deleted, Incluir also fails with "0144" and the complement table stays empty.
TEST_F(GravacaoVinculoTeste, ComplementoSemLinhaGravadaFalhaSemMudarNada)
{
    GravarVinculo(PisA);
    EditalComplementos();
    TComplementoSaldo complemento;
    complemento.DefinirChave(Chave());
    complemento.NumeroComplemento = QStringLiteral("1");
    complemento.Mes = QStringLiteral("5");
    complemento.Ano = QStringLiteral("2015");
    complemento.Remuneracao = 1000.0;
    EXPECT_FALSE(GravacaoComplemento::Excluir(complemento)) << "nothing of that competence is stored";
    EXPECT_EQ(complemento.Mensagem, QStringLiteral("0144"));

    Executar(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO"));
    EXPECT_FALSE(GravacaoComplemento::Incluir(complemento)) << "no rescission row takes the total";
    EXPECT_EQ(complemento.Mensagem, QStringLiteral("0144"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO")), 0);
}

} // namespace
