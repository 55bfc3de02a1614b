// The open collection: its opening with the checks of the payment date, and the simulation of
// the bonds taking part, with the bonds that cannot be collected taken out and recorded.
#include "TesteMovimentoApoio.h"

#include "unBancoGravador.h"
#include "unExcecoes.h"
#include "unInconsistencia.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace ApoioMovimento;

namespace
{

// ------------------------------------------------------------------------------ opening

class AberturaMovimento : public TTesteMovimento
{
protected:
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        Executar(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
        DataPagamento = DataVazia;
        // Indices of the edict of July 2024 for the business days of its window, 10/07 to 09/08,
        // one of them (22/07) missing.
        for (const char *dia : {"2024-07-10", "2024-07-11", "2024-07-12", "2024-07-15", "2024-07-16", "2024-08-09"})
            Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                    "IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES ('2024-07-01', '%1', "
                                    "0.01, 0.02, 0.03)")
                         .arg(QLatin1String(dia)));
        CarregarDataEdital();
    }
    void TearDown() override
    {
        DataEdital = DataVazia;
        TTesteMovimento::TearDown();
    }
    QString DataGravada() const
    {
        return Valor(QStringLiteral("CAST(DT_PAGAMENTO AS VARCHAR(10))"),
                     QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"));
    }
};

TEST_F(AberturaMovimento, DataRecusadaComSeuCodigoENadaGravado)
{
    struct TCaso {
        const char *nome;
        TDateTime data;
        const char *codigo;
    };
    const TCaso casos[] = {
        {"data inválida", DataInvalida, "FE0063"},
        {"antes de 1900", Data(1899, 12, 31), "FE0063"},
        {"data vazia", DataVazia, "FE0062"},
        {"sábado dentro da janela", Data(2024, 7, 13), "FE0397"},
        {"domingo dentro da janela", Data(2024, 7, 14), "FE0397"},
        {"depois do dia 9 do mês seguinte", Data(2024, 8, 12), "FE0201"},
        {"antes do dia 10 do mês do edital", Data(2024, 7, 9), "FE0201"},
        {"dia útil dentro da janela sem índice", Data(2024, 7, 22), "FE0201"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        dialogos.mensagens.clear();
        TMovimento movimento;
        EXPECT_FALSE(movimento.SalvarAbertura(caso.data));
        EXPECT_EQ(movimento.Mensagem, QLatin1String(caso.codigo));
        EXPECT_EQ(dialogos.Codigos(), QStringList{QLatin1String(caso.codigo)});
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
        EXPECT_TRUE(Datas::Vazia(DataPagamento));
    }
}

TEST_F(AberturaMovimento, ForaDaJanelaMostraAJanelaDosIndices)
{
    TMovimento movimento;
    EXPECT_FALSE(movimento.SalvarAbertura(Data(2024, 8, 12)));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens[0].texto.endsWith(QStringLiteral("10/07/2024 à 09/08/2024")))
        << dialogos.mensagens[0].texto.toStdString();
}

TEST_F(AberturaMovimento, GravaAAberturaEDepoisAtualizaAMesmaLinha)
{
    TMovimento movimento;
    ASSERT_TRUE(movimento.SalvarAbertura(Data(2024, 7, 15))) << movimento.Mensagem.toStdString();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(DataPagamento, Data(2024, 7, 15));
    EXPECT_EQ(DataGravada(), QStringLiteral("2024-07-15"));
    EXPECT_EQ(Valor(QStringLiteral("NU_INSCRICAO"), QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")),
              QString::number(CnpjResponsavel));

    // The last day of the window is accepted and replaces the date of the one row.
    ASSERT_TRUE(movimento.SalvarAbertura(Data(2024, 8, 9)));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
    EXPECT_EQ(DataGravada(), QStringLiteral("2024-08-09"));
    EXPECT_EQ(DataPagamento, Data(2024, 8, 9));
}

TEST_F(AberturaMovimento, RecusaMantemARecolhimentoAberto)
{
    TMovimento movimento;
    ASSERT_TRUE(movimento.SalvarAbertura(Data(2024, 7, 15)));
    EXPECT_FALSE(movimento.SalvarAbertura(Data(2024, 7, 13)));
    EXPECT_EQ(DataPagamento, Data(2024, 7, 15));
    EXPECT_EQ(DataGravada(), QStringLiteral("2024-07-15"));
}

TEST_F(AberturaMovimento, NovaAberturaLembraADataQueOCancelarDevolve)
{
    TMovimento movimento;
    ASSERT_TRUE(movimento.SalvarAbertura(Data(2024, 7, 15)));
    movimento.NovaAbertura();
    EXPECT_FALSE(movimento.SalvarAbertura(Data(2024, 7, 13)));
    EXPECT_EQ(movimento.CancelarAbertura(), Data(2024, 7, 15));

    TMovimento semRecolhimento;
    DataPagamento = DataVazia;
    semRecolhimento.NovaAbertura();
    EXPECT_TRUE(Datas::Vazia(semRecolhimento.CancelarAbertura()));
}

TEST_F(AberturaMovimento, FalhaAoGravarMostra0144ERecarregaAArvore)
{
    // The database refuses to write the row.
    Executar(QStringLiteral("CREATE EXCEPTION E_ABERTURA_RECUSADA 'recusada'"));
    Executar(QStringLiteral("CREATE TRIGGER T_ABERTURA_RECUSADA FOR SFGTBG01_ABERTURA_RECOLHIMENTO BEFORE INSERT OR "
                            "UPDATE AS BEGIN EXCEPTION E_ABERTURA_RECUSADA; END"));
    TMovimento movimento;
    EXPECT_FALSE(movimento.SalvarAbertura(Data(2024, 7, 15)));
    EXPECT_EQ(movimento.Mensagem, QStringLiteral("FE0144"));
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("FE0144")});
    EXPECT_EQ(dialogos.arvoresRecarregadas.size(), 1);
    EXPECT_TRUE(Datas::Vazia(DataPagamento));
}

TEST_F(AberturaMovimento, SemResponsavelNaoAbre)
{
    Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'"));
    TMovimento movimento;
    EXPECT_THROW(movimento.SalvarAbertura(Data(2024, 7, 15)), ENegocio);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
}

// ------------------------------------------------------------------------------ simulation

class SimulacaoMovimento : public TTesteMovimento
{
protected:
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        // The tree binds to the database open at its creation.
        m_arvore = std::make_unique<TArvore>();
        ASSERT_TRUE(arvore().Preencher());
    }

    TResultadoSimulacao Simular(const QHash<qint64, TCasoCalculo> &casos, int escopo = TMovimento::EscopoTodos,
                                const TChaveVinculo &chave = {})
    {
        TMovimento movimento(Falso(casos));
        return movimento.Simular(arvore(), escopo, chave);
    }
    // One simulation through the recording database object, with what it sent.
    struct TGravada {
        TResultadoSimulacao resultado;
        QStringList consultas;
        QStringList comandos;
        qsizetype Contar(const char *trecho) const
        {
            return std::count_if(consultas.cbegin(), consultas.cend(),
                                 [trecho](const QString &c) { return c.contains(QLatin1String(trecho)); });
        }
    };
    TGravada SimularGravando(const QHash<qint64, TCasoCalculo> &casos)
    {
        TDBUtils *real = BancoDados();
        TBancoGravador gravador(*real);
        DefinirBancoDados(&gravador);
        TGravada gravada;
        try {
            gravada.resultado = Simular(casos);
        } catch (...) {
            DefinirBancoDados(real);
            throw;
        }
        DefinirBancoDados(real);
        gravada.consultas = gravador.Consultas;
        gravada.comandos = gravador.Comandos;
        return gravada;
    }
    int EstadoNaArvore(qint64 pis, qint64 cnpj = Cnpj)
    {
        EXPECT_TRUE(arvore().LocalizarChave(1, 1, QStringLiteral("F"), Admissao, pis, cnpj));
        return arvore().Atual().Estado;
    }

    TArvore &arvore() { return *m_arvore; }
    std::unique_ptr<TArvore> m_arvore;
};

TEST_F(SimulacaoMovimento, SomaPorEmpresaNaOrdemDaListagem)
{
    const TResultadoSimulacao r = Simular({{PisA, {.total = 100.10}}, {PisB, {.total = 200.20}}, {PisD, {.total = 5}}});
    EXPECT_TRUE(r.Exibir()) << r.Mensagem.toStdString();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(r.Listados, 4);
    EXPECT_EQ(r.DataPagamento, Pagamento);
    ASSERT_EQ(r.Empresas.size(), 2);
    EXPECT_EQ(r.Empresas[0].Inscricao, Cnpj);
    EXPECT_EQ(r.Empresas[0].RazaoSocial, QStringLiteral("EMPRESA %1").arg(Cnpj));
    EXPECT_NEAR(r.Empresas[0].Total, 100.10 + 200.20 + 100.0, 1e-9);
    EXPECT_EQ(r.Empresas[1].Inscricao, CnpjOutra);
    EXPECT_NEAR(r.Empresas[1].Total, 5.0, 1e-9);
    EXPECT_NEAR(r.Total(), 405.30, 1e-9);
    ASSERT_EQ(r.Vinculos.size(), 4);
    // Listed by employer and PIS.
    EXPECT_EQ(r.Vinculos[0].Chave.PIS, PisB);
    const TVinculoSimulado &a = r.Vinculos[1];
    EXPECT_EQ(a.Chave.PIS, PisA);
    EXPECT_EQ(a.Nome, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(a.DataMovimentacao, Data(2024, 6, 15));
    EXPECT_DOUBLE_EQ(a.Remuneracao406, 3000.0);
    EXPECT_DOUBLE_EQ(a.Remuneracao407, 3000.0);
    EXPECT_NEAR(a.Parcelas[0].Deposito, 100.10 / 4, 1e-9);
    EXPECT_EQ(r.VinculosEmpresa(1, CnpjOutra).size(), 1);
    // A simulation changes nobody's participation.
    for (const qint64 pis : {PisA, PisB, PisC})
        EXPECT_EQ(EstadoGravado(pis), EstadoMovimento::Participando);
}

TEST_F(SimulacaoMovimento, RescisoesLidasNumaConsultaSoParaTodosOsVinculos)
{
    const TGravada g = SimularGravando({});
    const TResultadoSimulacao &r = g.resultado;
    ASSERT_EQ(r.Vinculos.size(), 4);
    EXPECT_EQ(g.Contar("FROM SFGTBG06_INFORMACAO_RESCISAO"), 1) << g.consultas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g.Contar("WHERE VINC.IC_ESTADO_MOVIMENTO = 1"), 1);
    // The rescission checks take the movement from the bond at hand.
    EXPECT_EQ(g.Contar("IC_AVISO_PREVIO FROM SFGTBG04_VINCULO_EMPREGATICIO"), 0);
    // The names come from the tree.
    EXPECT_EQ(g.Contar("FROM SFGTBG03_EMPREGADO"), 0);
    // The remuneration of each bond is still the one stored for it.
    EXPECT_DOUBLE_EQ(r.Vinculos[1].Remuneracao406, 3000.0);
}

// Every bond goes through the checks of its three remunerations against the minimum pay and of
// the age of its bank balances: with two bonds or four, the run sends the same statements.
TEST_F(SimulacaoMovimento, ComandosNaoCrescemComOsVinculos)
{
    const TChaveVinculo chaves[] = {Chave(PisA), Chave(PisB), Chave(PisC), Chave(PisD, Admissao, CnpjOutra)};
    for (const TChaveVinculo &c : chaves) {
        AtualizarRescisao(c.PIS, QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = 'C'"), c.Inscricao);
        InserirConta(c, c.PIS % 1000, 0.0, 1, 1);
    }
    Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_GRAVACAO_ARQUIVO = '2024-07-10'"));
    const auto participarBeC = [this](int estado) {
        for (const qint64 pis : {PisB, PisC})
            AtualizarVinculo(pis, QStringLiteral("IC_ESTADO_MOVIMENTO = %1").arg(estado));
        ASSERT_TRUE(arvore().Preencher());
    };
    participarBeC(EstadoMovimento::Fora);
    const TGravada dois = SimularGravando({});
    participarBeC(EstadoMovimento::Participando);
    const TGravada quatro = SimularGravando({});

    ASSERT_TRUE(dois.resultado.Exibir()) << dois.resultado.Mensagem.toStdString();
    ASSERT_TRUE(quatro.resultado.Exibir()) << quatro.resultado.Mensagem.toStdString();
    EXPECT_EQ(dois.resultado.Vinculos.size(), 2);
    EXPECT_EQ(quatro.resultado.Vinculos.size(), 4);
    EXPECT_EQ(quatro.consultas.size(), dois.consultas.size()) << quatro.consultas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(quatro.comandos, dois.comandos);
    // The rate table and the accounts' load dates are read once for the whole run.
    EXPECT_EQ(quatro.Contar("FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO"), 1);
    EXPECT_EQ(quatro.Contar("SFGTBG10_CONTA_EMPREGADO_FGTS"), 1);
}

// The age of a bond's balances is the newest load of its accounts without a balance (situations
// 1 to 3), read at once for many bonds or by the bond alone: the same bonds leave with 0142.
TEST_F(SimulacaoMovimento, IdadeDosSaldosLidaDeUmaVezOuPorVinculo)
{
    struct TConta {
        int situacao;
        const char *gravacao;
    };
    struct TCaso {
        const char *nome;
        std::vector<TConta> contas;
        bool fora;
    };
    const TCaso casos[] = {
        {"sem contas", {}, false},
        {"carregada 16 dias antes", {{1, "2024-06-29"}}, true},
        {"carregada 15 dias antes", {{1, "2024-06-30"}}, false},
        {"a mais nova decide", {{2, "2024-06-01"}, {3, "2024-06-30"}}, false},
        {"as duas antigas", {{2, "2024-06-01"}, {3, "2024-06-29"}}, true},
        {"conta com saldo nao conta", {{0, "2024-06-01"}}, false},
    };
    for (const TCaso &caso : casos) {
        for (const int escopo : {TMovimento::EscopoTodos, TMovimento::EscopoVinculo}) {
            SCOPED_TRACE(std::string(caso.nome) + (escopo == TMovimento::EscopoTodos ? " todos" : " um vinculo"));
            TearDown();
            SetUp();
            AtualizarRescisao(PisA, QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = 'C'"));
            qint64 numero = 100;
            for (const TConta &conta : caso.contas) {
                InserirConta(Chave(PisA), ++numero, 0.0, 1, conta.situacao);
                Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_GRAVACAO_ARQUIVO = '%1' WHERE "
                                        "NU_EMPREGADO_NOLVA = %2")
                             .arg(QLatin1String(conta.gravacao))
                             .arg(numero));
            }
            const TResultadoSimulacao r = Simular({}, escopo, Chave(PisA));
            EXPECT_EQ(r.Mensagem, caso.fora ? QStringLiteral("FE0368") : QString());
            EXPECT_EQ(Inconsistencias().contains(QStringLiteral("%1:142").arg(PisA)), caso.fora);
            EXPECT_EQ(EstadoGravado(PisA), caso.fora ? EstadoMovimento::Fora : EstadoMovimento::Participando);
        }
    }
}

TEST_F(SimulacaoMovimento, EscoposDeEmpresaEDeVinculo)
{
    const TResultadoSimulacao empresa = Simular({}, TMovimento::EscopoEmpresa, {1, CnpjOutra, 0, 0, DataVazia});
    ASSERT_EQ(empresa.Vinculos.size(), 1);
    EXPECT_EQ(empresa.Vinculos[0].Chave.PIS, PisD);
    ASSERT_EQ(empresa.Empresas.size(), 1);
    EXPECT_EQ(empresa.Empresas[0].Inscricao, CnpjOutra);

    const TResultadoSimulacao vinculo = Simular({{PisB, {.total = 7.5}}}, TMovimento::EscopoVinculo, Chave(PisB));
    ASSERT_EQ(vinculo.Vinculos.size(), 1);
    EXPECT_EQ(vinculo.Vinculos[0].Chave.PIS, PisB);
    EXPECT_NEAR(vinculo.Total(), 7.5, 1e-9);
}

TEST_F(SimulacaoMovimento, NadaParticipandoNoEscopoMostraFE0108)
{
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE NU_INSCRICAO = %1")
                 .arg(CnpjOutra));
    AtualizarVinculo(PisC, QStringLiteral("IC_ESTADO_MOVIMENTO = 0"));
    ASSERT_TRUE(arvore().Preencher());
    struct TCaso {
        const char *nome;
        int escopo;
        TChaveVinculo chave;
    };
    const TCaso casos[] = {
        {"empresa fora", TMovimento::EscopoEmpresa, {1, CnpjOutra, 0, 0, DataVazia}},
        {"vínculo fora", TMovimento::EscopoVinculo, Chave(PisC)},
        {"vínculo inexistente", TMovimento::EscopoVinculo, Chave(PisC, Data(2011, 1, 1))},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        dialogos.mensagens.clear();
        const TResultadoSimulacao r = Simular({}, caso.escopo, caso.chave);
        EXPECT_EQ(r.Mensagem, QStringLiteral("FE0108"));
        EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("FE0108")});
        EXPECT_EQ(r.Listados, 0);
    }
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
    ASSERT_TRUE(arvore().Preencher());
    dialogos.mensagens.clear();
    EXPECT_EQ(Simular({}).Mensagem, QStringLiteral("FE0108"));
}

TEST_F(SimulacaoMovimento, SemRecolhimentoAbertoMostraFE0062UmaVez)
{
    DataPagamento = DataVazia;
    const TResultadoSimulacao r = Simular({});
    EXPECT_EQ(r.Mensagem, QStringLiteral("FE0062"));
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("FE0062")});
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando);
}

TEST_F(SimulacaoMovimento, ArvoreDesatualizadaSemVinculoListadoMostraFE0238)
{
    // The tree still shows the bonds taking part; the register no longer has any.
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
    const TResultadoSimulacao r = Simular({});
    EXPECT_EQ(r.Mensagem, QStringLiteral("FE0238"));
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("FE0238")});
}

TEST_F(SimulacaoMovimento, SegundoVinculoDoMesmoTrabalhadorNaEmpresaFicaParaOutroRecolhimento)
{
    // A also has an earlier bond with the employer, both taking part: the file carries a worker
    // once per employer, so the later bond leaves with 359.
    const TDateTime primeiraAdmissao = Data(2005, 1, 10);
    GravarVinculo(PisA, primeiraAdmissao, EstadoMovimento::Participando);
    ASSERT_TRUE(arvore().Preencher());
    const TResultadoSimulacao r = Simular({});
    EXPECT_EQ(r.Mensagem, QStringLiteral("FE0368"));
    EXPECT_EQ(Inconsistencias(), QStringList{QStringLiteral("%1:359").arg(PisA)});
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora) << "the later admission leaves";
    EXPECT_EQ(Valor(QStringLiteral("IC_ESTADO_MOVIMENTO"),
                    QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + Chave(PisA, primeiraAdmissao).Condicao()),
              QStringLiteral("1"));
    // Another employer's bond of another worker is not affected.
    EXPECT_EQ(EstadoGravado(PisD, CnpjOutra), EstadoMovimento::Participando);
}

TEST_F(SimulacaoMovimento, SegundoVinculoFicaQuandoOPrimeiroSai)
{
    // A's earlier bond, listed first, leaves for a fine base below the minimum balance (449) or a
    // failed calculation: the later bond is then the worker's only one and stays.
    Executar(QStringLiteral("UPDATE SFGTBT14_ALIQUOTA_CALCULO_DPSTO SET VR_SALDO_RESCISORIO_MINIMO = 500 WHERE "
                            "NU_CATEGORIA = 1"));
    const TDateTime primeiraAdmissao = Data(2005, 1, 10);
    GravarVinculo(PisA, primeiraAdmissao, EstadoMovimento::Participando);
    ASSERT_TRUE(arvore().Preencher());
    struct TCaso {
        const char *nome;
        TCasoCalculo primeiro;
        const char *codigo;
    };
    const TCaso casos[] = {{"saldo abaixo do mínimo", {.baseMulta = 499.99}, "449"},
                           {"cálculo sem índice", {.ok = false, .erro = 372}, "372"}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const TDateTime admissao : {primeiraAdmissao, Admissao})
            Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE %1")
                         .arg(Chave(PisA, admissao).Condicao()));
        ASSERT_TRUE(arvore().Preencher());
        TMovimento movimento(Falso({}, {{primeiraAdmissao, caso.primeiro}}));
        const TResultadoSimulacao r = movimento.Simular(arvore(), TMovimento::EscopoTodos);
        EXPECT_EQ(Inconsistencias(), QStringList{QStringLiteral("%1:%2").arg(PisA).arg(QLatin1String(caso.codigo))});
        EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando) << "the later bond stays";
        EXPECT_EQ(r.VinculosEmpresa(1, Cnpj).size(), 3);
    }
}

TEST_F(SimulacaoMovimento, VinculoQueNaoPodeSerRecolhidoSaiRegistradoESemSomar)
{
    // B fails its calculation for a missing index, C has a fine base below the category's minimum
    // balance, D fails its participation checks (moved more than 30 days after the payment).
    Executar(QStringLiteral("UPDATE SFGTBT14_ALIQUOTA_CALCULO_DPSTO SET VR_SALDO_RESCISORIO_MINIMO = 500 WHERE "
                            "NU_CATEGORIA = 1"));
    AtualizarVinculo(PisD, QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-08-20'"), CnpjOutra);
    // An inconsistency of an earlier run is replaced.
    TInconsistencia anterior;
    ASSERT_TRUE(anterior.RegistrarInconsistenciaCadastro(QStringLiteral("0139"), {}, {}, {}, {}, QStringLiteral("1"),
                                                         {}, {}, {}, {}, {}));

    const TResultadoSimulacao r = Simular({{PisA, {.total = 300.0, .baseMulta = 500.0}},
                                           {PisB, {.ok = false, .erro = 372, .total = 999.0}},
                                           {PisC, {.total = 50.0, .baseMulta = 499.99}},
                                           {PisD, {.total = 40.0}}});
    EXPECT_EQ(r.Mensagem, QStringLiteral("FE0368"));
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("FE0368")});
    EXPECT_EQ(r.Listados, 4);
    EXPECT_EQ(r.Retirados, 3);
    ASSERT_EQ(r.Vinculos.size(), 1);
    EXPECT_EQ(r.Vinculos[0].Chave.PIS, PisA);
    ASSERT_EQ(r.Empresas.size(), 2);
    EXPECT_NEAR(r.Empresas[0].Total, 300.0, 1e-9);
    EXPECT_NEAR(r.Empresas[1].Total, 0.0, 1e-9);

    EXPECT_EQ(Inconsistencias().join(QLatin1Char(' ')).toStdString(),
              QStringLiteral("%1:372 %2:223 %3:449").arg(PisB).arg(PisD).arg(PisC).toStdString());
    for (const qint64 pis : {PisB, PisC})
        EXPECT_EQ(EstadoGravado(pis), EstadoMovimento::Fora);
    EXPECT_EQ(EstadoGravado(PisD, CnpjOutra), EstadoMovimento::Fora);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando);
    // The tree follows: the bonds out, the second employer with nothing left in the collection.
    EXPECT_EQ(EstadoNaArvore(PisB), EstadoMovimento::Fora);
    EXPECT_EQ(EstadoNaArvore(PisD, CnpjOutra), EstadoMovimento::Fora);
    ASSERT_TRUE(arvore().LocalizarEmpresa(1, CnpjOutra));
    EXPECT_EQ(arvore().Atual().Icone, IconeArvore::Empresa);
    // The finding names the bond and the responsible party.
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"),
                    QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 449")),
              QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(Valor(QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCNA"),
                    QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 449")),
              QStringLiteral("ESCRITORIO RESPONSAVEL"));
}

TEST_F(SimulacaoMovimento, CalculoQueFalhaSemCodigoRegistraIndiceAusente)
{
    const TResultadoSimulacao r = Simular({{PisC, {.ok = false, .erro = 0}}});
    EXPECT_EQ(r.Mensagem, QStringLiteral("FE0368"));
    EXPECT_EQ(Inconsistencias(), QStringList{QStringLiteral("%1:372").arg(PisC)});
    EXPECT_EQ(r.Vinculos.size(), 3);
}

TEST_F(SimulacaoMovimento, TotalNegativoInterrompeComFE0372)
{
    const TResultadoSimulacao r = Simular({{PisA, {.total = -0.01}}});
    EXPECT_EQ(r.Mensagem, QStringLiteral("FE0372"));
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("FE0372")});
    // B was computed, A stopped the run, C and D were never reached.
    EXPECT_EQ(r.Listados, 2);
    EXPECT_EQ(r.Vinculos.size(), 1);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando);
}

// ------------------------------------------------------------------------------ with the calculation

class SimulacaoCalculada : public SimulacaoMovimento
{
protected:
    void SetUp() override
    {
        SimulacaoMovimento::SetUp();
        // One bond of each employer: A ends after the payment date, so every portion is on time
        // and needs no index; D ended in June, late, and the tables hold no index for it.
        AtualizarVinculo(PisA, QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-08-05'"));
        for (const qint64 pis : {PisB, PisC})
            AtualizarVinculo(pis, QStringLiteral("IC_ESTADO_MOVIMENTO = 0"));
        ASSERT_TRUE(arvore().Preencher());
    }
};

TEST_F(SimulacaoCalculada, FiguresDoCalculoEVinculoSemIndiceFora)
{
    TMovimento movimento;
    const TResultadoSimulacao r = movimento.Simular(arvore(), TMovimento::EscopoTodos);
    EXPECT_EQ(r.Mensagem, QStringLiteral("FE0368"));
    ASSERT_EQ(r.Vinculos.size(), 1);
    const TVinculoSimulado &a = r.Vinculos[0];
    // Deposits of 8% on 3,000.00 for the two months, none on the notice; the fine of 40% on
    // their sum, without the social contribution extinguished in 2020.
    EXPECT_NEAR(a.Parcelas[0].Deposito, 240.0, 1e-9);
    EXPECT_NEAR(a.Parcelas[1].Deposito, 240.0, 1e-9);
    EXPECT_NEAR(a.Parcelas[2].Deposito, 0.0, 1e-9);
    EXPECT_NEAR(a.Parcelas[3].Deposito, 192.0, 1e-9);
    EXPECT_NEAR(a.Total, 672.0, 1e-9);
    EXPECT_NEAR(r.Empresas[0].Total, 672.0, 1e-9);
    EXPECT_NEAR(r.Empresas[1].Total, 0.0, 1e-9);
    // The missing index is recorded once, by the simulation, not also by the calculation.
    EXPECT_EQ(Inconsistencias(), QStringList{QStringLiteral("%1:372").arg(PisD)});
    EXPECT_EQ(EstadoGravado(PisD, CnpjOutra), EstadoMovimento::Fora);
}

// A's portions are all on time; its bank balance was credited in May, so the fine base needs
// the interest index of April, which the tables lack.
TEST_F(SimulacaoCalculada, IndiceAusenteDoSaldoRegistradoUmaVez)
{
    AtualizarRescisao(PisA, QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = 'C', VR_SALDO_RESCISORIO = 1000"));
    InserirConta(Chave(PisA), 101, 1000.0);
    Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2024-05-10'"));
    for (const int escopo : {TMovimento::EscopoTodos, TMovimento::EscopoVinculo}) {
        SCOPED_TRACE(escopo);
        TMovimento movimento;
        const TResultadoSimulacao r = movimento.Simular(arvore(), escopo, Chave(PisA));
        EXPECT_EQ(r.Mensagem, QStringLiteral("FE0368"));
        QStringList esperadas = {QStringLiteral("%1:372").arg(PisA)};
        if (escopo == TMovimento::EscopoTodos)
            esperadas << QStringLiteral("%1:372").arg(PisD);
        EXPECT_EQ(Inconsistencias().join(QLatin1Char(' ')).toStdString(),
                  esperadas.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora);
        // The next run takes A again.
        AtualizarVinculo(PisA, QStringLiteral("IC_ESTADO_MOVIMENTO = 1"));
        AtualizarVinculo(PisD, QStringLiteral("IC_ESTADO_MOVIMENTO = 1"), CnpjOutra);
        ASSERT_TRUE(arvore().Preencher());
    }
}

TEST_F(SimulacaoCalculada, BaseDaMultaAbaixoDoSaldoMinimoRegistra449)
{
    Executar(QStringLiteral("UPDATE SFGTBT14_ALIQUOTA_CALCULO_DPSTO SET VR_SALDO_RESCISORIO_MINIMO = 480.01 WHERE "
                            "NU_CATEGORIA = 1"));
    TMovimento movimento;
    const TResultadoSimulacao r = movimento.Simular(arvore(), TMovimento::EscopoVinculo, Chave(PisA));
    EXPECT_EQ(r.Mensagem, QStringLiteral("FE0368"));
    EXPECT_EQ(Inconsistencias(), QStringList{QStringLiteral("%1:449").arg(PisA)});
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora);
}

} // namespace
