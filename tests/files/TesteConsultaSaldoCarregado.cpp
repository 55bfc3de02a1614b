// The loaded balances by employer and by worker, and their deletes: what each delete takes and
// keeps, what it undoes of the collection and of the pending name changes, and that a failure
// anywhere leaves everything as it was.
#include "ApoioSaldoCarregado.h"

#include "unArvore.h"

#include <memory>

using namespace ApoioSaldoCarregado;
namespace C = ConsultaSaldoCarregado;

namespace
{

class ConsultaSaldoCarregado : public TTesteSaldoCarregado
{
protected:
    // The register tree as the main window holds it.
    void SetUp() override
    {
        TTesteSaldoCarregado::SetUp();
        LerArvore();
    }
    // A tree object belongs to the database it was created on.
    void LerArvore()
    {
        m_arvore = std::make_unique<TArvore>();
        ASSERT_TRUE(m_arvore->Preencher());
    }
    const TRecArvore *Linha(qint64 pis, const QString &tipo = QStringLiteral("F"), qint64 cnpj = Cnpj)
    {
        return m_arvore->LocalizarChave(1, 1, tipo, Admissao, pis, cnpj) ? &m_arvore->Atual() : nullptr;
    }
    bool TemAlteracaoNaArvore(qint64 pis)
    {
        for (const TRecArvore &r : m_arvore->Registros())
            if (r.EhAlteracaoNome() && r.PIS == pis)
                return true;
        return false;
    }

    std::unique_ptr<TArvore> m_arvore;
};

QStringList Empresas()
{
    QList<TEmpresaSaldoCarregado> empresas;
    QString mensagem;
    EXPECT_TRUE(C::ListarEmpresas(empresas, mensagem)) << mensagem.toStdString();
    QStringList linhas;
    for (const TEmpresaSaldoCarregado &e : empresas)
        linhas << QStringLiteral("%1 %2").arg(e.Inscricao).arg(e.Saldo, 0, 'f', 2);
    return linhas;
}

TEST_F(ConsultaSaldoCarregado, ListagensPorEmpresaContaEPis)
{
    // The employers' sums count every account, PIS situation 2 too, closed bonds too.
    EXPECT_EQ(Empresas(),
              (QStringList{QStringLiteral("%1 200.00").arg(Cnpj), QStringLiteral("%1 40.00").arg(CnpjOutra)}));

    QList<TContaSaldoCarregada> contas;
    QString mensagem;
    ASSERT_TRUE(C::ListarContas(1, Cnpj, contas, mensagem, QLatin1String(C::OrdemSaldo), true));
    QStringList linhas;
    for (const TContaSaldoCarregada &c : contas)
        linhas << QStringLiteral("%1 %2 %3").arg(c.Nome).arg(c.NumeroEmpregadoNolva).arg(c.Saldo, 0, 'f', 2);
    EXPECT_EQ(linhas, (QStringList{"CARLOS ALVES 1 100.00", "ANA SOUZA 2 50.00", "BEATRIZ ROCHA 4 30.00",
                                   "ANA SOUZA LIMA 3 20.00"}));
    EXPECT_EQ(Datas::Formatar(contas.first().DataCreditoJuros, QStringLiteral("dd/MM/yyyy")),
              QStringLiteral("10/05/2024"));

    // An unknown order column falls back to the name; an account without account found is left out.
    InserirConta(Chave(PisC, Admissao), 44, 0.0, 0, 3, QStringLiteral("ZULMIRA"));
    ASSERT_TRUE(C::ListarContas(1, Cnpj, contas, mensagem, QStringLiteral("1; DROP TABLE X")));
    ASSERT_EQ(contas.size(), 4);
    EXPECT_EQ(contas.first().Nome, QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(contas.last().Nome, QStringLiteral("CARLOS ALVES"));

    // A PIS under two employers.
    GravarVinculoOutra(PisA);
    InserirConta(Chave(PisA, Admissao, CnpjOutra), 6, 7.0);
    ASSERT_TRUE(C::ListarContasPis(PisA, contas, mensagem));
    ASSERT_EQ(contas.size(), 2);
    EXPECT_EQ(contas[0].Chave.Inscricao, Cnpj);
    EXPECT_EQ(contas[1].Chave.Inscricao, CnpjOutra);
    ASSERT_TRUE(C::ListarContasPis(99999999999, contas, mensagem));
    EXPECT_TRUE(contas.isEmpty());
}

TEST_F(ConsultaSaldoCarregado, ExclusaoDaEmpresaGuardaAsContasDeVinculosFechados)
{
    struct TCaso {
        const char *nome;
        int estadoC; // the movement state of C, the only bond whose accounts can stay
        const char *mensagem;
        double saldo;
        bool semSaldo;
        int contasExcluidas;
    };
    const TCaso casos[] = {
        {"C fechado fica", EstadoMovimento::Fechado, "0362", 30.0, false, 3},
        {"C processado fica", EstadoMovimento::Processado, "0362", 30.0, false, 3},
        {"nada fica", EstadoMovimento::Fora, "0068", 0.0, true, 4},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TTesteSaldoCarregado::TearDown();
        TTesteSaldoCarregado::SetUp();
        AtualizarVinculo(PisC, QStringLiteral("IC_ESTADO_MOVIMENTO = %1").arg(caso.estadoC));
        LerArvore();
        ASSERT_TRUE(TemAlteracaoNaArvore(PisB));

        const TExclusaoSaldo e = C::ExcluirEmpresa(1, Cnpj);
        ASSERT_TRUE(e.Ok) << e.Mensagem.toStdString();
        EXPECT_EQ(e.Mensagem, QLatin1String(caso.mensagem));
        EXPECT_DOUBLE_EQ(e.SaldoEmpresa, caso.saldo);
        EXPECT_EQ(e.EmpresaSemSaldo, caso.semSaldo);
        EXPECT_EQ(e.ContasExcluidas, caso.contasExcluidas);
        EXPECT_FALSE(Banco().InTransaction());

        EXPECT_EQ(Contas(PisA), 0);
        EXPECT_EQ(Contas(PisB), 0);
        EXPECT_EQ(Contas(PisC), caso.semSaldo ? 0 : 1);
        EXPECT_EQ(Contas(PisD, CnpjOutra), 1); // another employer's
        EXPECT_EQ(Empresas(), caso.semSaldo ? QStringList{QStringLiteral("%1 40.00").arg(CnpjOutra)}
                                            : (QStringList{QStringLiteral("%1 30.00").arg(Cnpj),
                                                           QStringLiteral("%1 40.00").arg(CnpjOutra)}));
        // B's account with the other name is gone, and so is the name to confirm.
        EXPECT_EQ(Alteracoes(), 0);
        EXPECT_EQ(e.AlteracoesExcluidas, (QList<TChaveVinculo>{Chave(PisB, Admissao)}));
        // The balances refreshed from what is left; a closed bond's stays as it was.
        EXPECT_EQ(Rescisao(PisA), QStringLiteral("0.00 N"));
        EXPECT_EQ(Rescisao(PisB), QStringLiteral("0.00 N"));
        EXPECT_EQ(Rescisao(PisC), caso.semSaldo ? QStringLiteral("0.00 N") : QStringLiteral("30.00 C"));
        EXPECT_EQ(Rescisao(PisD, CnpjOutra), QStringLiteral("40.00 C"));
        // A took part: it leaves the collection; D, of another employer, stays.
        EXPECT_EQ(e.VinculosDesmarcados, (QList<TChaveVinculo>{Chave(PisA, Admissao)}));
        EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora);
        EXPECT_EQ(EstadoGravado(PisC), caso.estadoC);
        EXPECT_EQ(EstadoGravado(PisD, CnpjOutra), EstadoMovimento::Participando);

        // The tree shows it without being read again.
        C::AplicarNaArvore(*m_arvore, e);
        EXPECT_FALSE(TemAlteracaoNaArvore(PisB));
        ASSERT_NE(Linha(PisA), nullptr);
        EXPECT_EQ(Linha(PisA)->Estado, EstadoMovimento::Fora);
        EXPECT_EQ(Linha(PisA)->Icone, IconeArvore::Vinculo);
        ASSERT_TRUE(m_arvore->LocalizarEmpresa(1, Cnpj));
        EXPECT_EQ(m_arvore->Atual().Estado, EstadoMovimento::Fora);
        EXPECT_EQ(Linha(PisD, QStringLiteral("F"), CnpjOutra)->Estado, EstadoMovimento::Participando);
    }
}

TEST_F(ConsultaSaldoCarregado, ExclusaoDaEmpresaGuardaOSaldoInformadoPeloEmpregador)
{
    // C out of the collection, its balance typed by the employer: no account of C to delete.
    Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ") + Chave(PisC, Admissao).Condicao());
    AtualizarVinculo(PisC, QStringLiteral("IC_ESTADO_MOVIMENTO = 0"));
    AtualizarRescisao(PisC, QStringLiteral("VR_SALDO_RESCISORIO = 77, IC_ORIGEM_SALDO_RESCISORIO = 'E'"));
    ASSERT_TRUE(C::ExcluirEmpresa(1, Cnpj).Ok);
    EXPECT_EQ(Rescisao(PisC), QStringLiteral("77.00 E"));
}

TEST_F(ConsultaSaldoCarregado, ExclusaoDeUmaConta)
{
    struct TCaso {
        const char *nome;
        qint64 pis;
        qint64 nolva;
        bool ok;
        const char *mensagem;
        // After it: accounts left of the bond, pending changes left, the bond's balance, its
        // state, the employer's sum.
        int contasDoVinculo;
        int alteracoes;
        const char *rescisao;
        int estado;
        double saldoEmpresa;
    };
    const TCaso casos[] = {
        {"vinculo fechado recusado", PisC, NolvaC, false, "0231", 1, 1, "30.00 C", EstadoMovimento::Fechado, 0},
        {"conta desconhecida", PisA, 99, false, "0092", 1, 1, "100.00 C", EstadoMovimento::Participando, 0},
        // PIS situation 2: the name still to confirm goes with the account; the balance of the
        // bond counted only the other account, and stays.
        {"pis situacao 2", PisB, NolvaBOutroNome, true, "0068", 1, 0, "50.00 C", EstadoMovimento::Fora, 180.0},
        {"outra conta do mesmo vinculo", PisB, NolvaB, true, "0068", 1, 1, "0.00 C", EstadoMovimento::Fora, 150.0},
        // A takes part: its balance is gone, so it leaves the collection.
        {"vinculo participando", PisA, NolvaA, true, "0068", 0, 1, "0.00 N", EstadoMovimento::Fora, 100.0},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TTesteSaldoCarregado::TearDown();
        TTesteSaldoCarregado::SetUp();
        LerArvore();
        const QStringList antes = Retrato();

        const TExclusaoSaldo e = C::ExcluirConta(Chave(caso.pis, Admissao), caso.nolva);
        EXPECT_EQ(e.Ok, caso.ok);
        EXPECT_EQ(e.Mensagem, QLatin1String(caso.mensagem));
        EXPECT_FALSE(Banco().InTransaction());
        if (!caso.ok) {
            EXPECT_EQ(Retrato(), antes);
            continue;
        }
        EXPECT_EQ(e.ContasExcluidas, 1);
        EXPECT_EQ(Contas(caso.pis), caso.contasDoVinculo);
        EXPECT_EQ(Alteracoes(), caso.alteracoes);
        EXPECT_EQ(Rescisao(caso.pis), QLatin1String(caso.rescisao));
        EXPECT_EQ(EstadoGravado(caso.pis), caso.estado);
        EXPECT_DOUBLE_EQ(e.SaldoEmpresa, caso.saldoEmpresa);
        EXPECT_FALSE(e.EmpresaSemSaldo);
        EXPECT_EQ(e.VinculosDesmarcados.size(), caso.pis == PisA ? 1 : 0);

        C::AplicarNaArvore(*m_arvore, e);
        EXPECT_EQ(TemAlteracaoNaArvore(PisB), caso.alteracoes > 0);
        EXPECT_EQ(Linha(caso.pis)->Estado, caso.estado);
    }
}

TEST_F(ConsultaSaldoCarregado, UltimaContaDaEmpresaDeixaAEmpresaSemSaldo)
{
    const TExclusaoSaldo e = C::ExcluirConta(Chave(PisD, Admissao, CnpjOutra), NolvaD);
    ASSERT_TRUE(e.Ok);
    EXPECT_TRUE(e.EmpresaSemSaldo);
    EXPECT_EQ(Rescisao(PisD, CnpjOutra), QStringLiteral("0.00 N"));
    EXPECT_EQ(Empresas(), QStringList{QStringLiteral("%1 200.00").arg(Cnpj)});
}

TEST_F(ConsultaSaldoCarregado, FalhaDoBancoDesfazTudoEDizQueNaoExcluiu)
{
    // One table refuses its change: every earlier step of the delete is undone with it.
    struct TCaso {
        const char *tabela;
        const char *operacao;
        qint64 pis; // the account deleted; 0 deletes the employer's
        qint64 nolva;
    };
    const TCaso casos[] = {
        {"SFGTBG10_CONTA_EMPREGADO_FGTS", "DELETE", 0, 0},
        {"SFGTBG05_ALTERACAO_CADASTRAL", "DELETE", 0, 0},
        {"SFGTBG06_INFORMACAO_RESCISAO", "UPDATE", 0, 0},
        {"SFGTBG04_VINCULO_EMPREGATICIO", "UPDATE", 0, 0},
        {"SFGTBG10_CONTA_EMPREGADO_FGTS", "DELETE", PisA, NolvaA},
        {"SFGTBG06_INFORMACAO_RESCISAO", "UPDATE", PisA, NolvaA},
        {"SFGTBG04_VINCULO_EMPREGATICIO", "UPDATE", PisA, NolvaA},
        {"SFGTBG05_ALTERACAO_CADASTRAL", "DELETE", PisB, NolvaBOutroNome},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.tabela) + (caso.pis ? " conta" : " empresa"));
        TTesteSaldoCarregado::TearDown();
        TTesteSaldoCarregado::SetUp();
        Executar(QStringLiteral("CREATE EXCEPTION E_SALDO_RECUSADO 'recusado'"));
        Executar(QStringLiteral("CREATE TRIGGER T_SALDO_RECUSADO FOR %1 BEFORE %2 AS BEGIN EXCEPTION "
                                "E_SALDO_RECUSADO; END")
                     .arg(QLatin1String(caso.tabela), QLatin1String(caso.operacao)));
        const QStringList antes = Retrato();

        const TExclusaoSaldo e =
            caso.pis ? C::ExcluirConta(Chave(caso.pis, Admissao), caso.nolva) : C::ExcluirEmpresa(1, Cnpj);
        EXPECT_FALSE(e.Ok);
        EXPECT_EQ(e.Mensagem, QStringLiteral("0381"));
        EXPECT_TRUE(e.VinculosDesmarcados.isEmpty());
        EXPECT_TRUE(e.AlteracoesExcluidas.isEmpty());
        EXPECT_FALSE(Banco().InTransaction());
        EXPECT_EQ(Retrato(), antes);
    }
}

TEST(FormatosSaldoCarregado, SaldoEInscricao)
{
    EXPECT_EQ(C::FormatarSaldo(0.0), QString());
    EXPECT_EQ(C::FormatarSaldo(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(C::FormatarSaldo(0.01), QStringLiteral("0,01"));
    EXPECT_EQ(C::FormatarInscricao(1, 11222333000181), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(C::FormatarInscricao(1, 191), QStringLiteral("00.000.000/0001-91"));
    EXPECT_EQ(C::FormatarInscricao(2, 101234567899), QStringLiteral("101234567899"));
}

} // namespace
