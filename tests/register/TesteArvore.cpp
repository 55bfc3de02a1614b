// The register tree: its lines as the register holds them, the view that mirrors them, and the
// participation of bonds in the open collection with its checks in both modes.
#include "ApoioCli.h"
#include "ApoioVinculo.h"

#include "unAlteracaoCadastral.h"
#include "unArvore.h"
#include "unBancoGravador.h"
#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unSistema.h"
#include "unTarefa.h"

#include <QMap>

using namespace ApoioVinculo;

namespace
{

// A view that keeps what it was told, so the records can be compared with it.
struct TVisaoGravada : TVisaoArvore {
    struct TNoVisao {
        TIdNo pai = 0;
        QString texto;
        int icone = -1;
    };
    QMap<TIdNo, TNoVisao> nos;
    int cargas = 0;

    void TerminarCarga() override { ++cargas; }
    void Limpar() override { nos.clear(); }
    void Adicionar(TIdNo no, TIdNo pai, const QString &texto, int icone) override { nos[no] = {pai, texto, icone}; }
    void DefinirIcone(TIdNo no, int icone) override { nos[no].icone = icone; }
    void DefinirTexto(TIdNo no, const QString &texto) override { nos[no].texto = texto; }
    void Remover(TIdNo no) override
    {
        const QList<TIdNo> filhos = Filhos(no);
        for (TIdNo filho : filhos)
            Remover(filho);
        nos.remove(no);
    }
    void Expandir(TIdNo) override {}
    QList<TIdNo> Filhos(TIdNo no) const
    {
        QList<TIdNo> filhos;
        for (auto i = nos.cbegin(); i != nos.cend(); ++i)
            if (i->pai == no)
                filhos << i.key();
        return filhos;
    }
};

const TDateTime Admissao = Data(2010, 3, 1);
const TDateTime Pagamento = Data(2024, 7, 1);

class Arvore : public TTesteVinculo
{
protected:
    void SetUp() override
    {
        TTesteVinculo::SetUp();
        Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'ESCRITORIO RESPONSAVEL', 'R')")
                     .arg(CnpjOutra));
        arvore = std::make_unique<TArvore>();
        arvore->DefinirVisao(&visao);
    }

    // Every record has its line in the view, under the line of its parent record.
    void ConferirEspelho() const
    {
        ASSERT_EQ(visao.nos.size(), arvore->Quantidade());
        QList<TIdNo> pais; // the last line seen at each level
        for (const TRecArvore &r : arvore->Registros()) {
            SCOPED_TRACE(r.Texto.toStdString());
            ASSERT_TRUE(visao.nos.contains(r.No));
            const TVisaoGravada::TNoVisao &no = visao.nos[r.No];
            EXPECT_EQ(no.texto, r.Texto);
            EXPECT_EQ(no.icone, r.Icone);
            EXPECT_EQ(no.pai, r.Nivel == 0 ? 0 : pais.value(r.Nivel - 1));
            pais = pais.mid(0, r.Nivel);
            pais << r.No;
        }
    }

    const TRecArvore &Linha(qint64 pis, const char *tipo = "F")
    {
        EXPECT_TRUE(arvore->LocalizarChave(1, 1, QLatin1String(tipo), Admissao, pis, Cnpj));
        return arvore->Atual();
    }
    const TRecArvore &LinhaEmpresa()
    {
        EXPECT_TRUE(arvore->LocalizarEmpresa(1, Cnpj));
        return arvore->Atual();
    }

    int EstadoGravado(qint64 pis) const
    {
        return Valor(QStringLiteral("IC_ESTADO_MOVIMENTO"),
                     QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + Chave(pis).Condicao())
            .toInt();
    }
    QList<int> Inconsistencias() const
    {
        QList<int> codigos;
        const TResultadoPtr r = Banco().OpenQuery(QStringLiteral(
            "SELECT NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 ORDER BY NU_MENSAGEM"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            codigos << static_cast<int>(r->Campo(0).AsInteger());
        return codigos;
    }
    void Atualizar(const QString &tabela, const QString &atribuicao, qint64 pis = PisA) const
    {
        Executar(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela, atribuicao, Chave(pis).Condicao()));
    }

    TVisaoGravada visao;
    // A record takes the database open when it is made: one per SetUp.
    std::unique_ptr<TArvore> arvore;
};

TEST_F(Arvore, LinhasDoCadastroEspelhadasNaVisao)
{
    GravarVinculo(PisA);
    GravarVinculo(PisB, Admissao, EstadoMovimento::Processado);
    // Two accounts of one bond, the second carrying another name still to confirm.
    InserirConta(Chave(PisA), 111, 100.0);
    InserirConta(Chave(PisA), 222, 50.0, 1, 1, QStringLiteral("JOSE DA SILVA SOUZA"));
    TAlteracaoCadastral alteracao;
    ASSERT_TRUE(
        alteracao.RegistrarNomeConta(1, Cnpj, PisA, 1, Admissao, QStringLiteral("JOSE DA SILVA SOUZA"), 9, 222));

    ASSERT_TRUE(arvore->Preencher());
    ConferirEspelho();
    EXPECT_EQ(visao.cargas, 1);
    QStringList linhas;
    for (const TRecArvore &r : arvore->Registros())
        linhas << QStringLiteral("%1%2 %3 %4").arg(QString(r.Nivel, QLatin1Char('.')), r.Tipo, r.Texto).arg(r.Icone);
    EXPECT_EQ(linhas,
              (QStringList{QStringLiteral("R ESCRITORIO RESPONSAVEL 0"), QStringLiteral(".E EMPRESA %1 1").arg(Cnpj),
                           QStringLiteral("..F JOSE DA SILVA 25"), QStringLiteral("..F JOSE DA SILVA 3"),
                           QStringLiteral("...C JOSE DA SILVA SOUZA 16")}));
    EXPECT_EQ(Linha(PisA).SituacaoConta, 0);
}

TEST_F(Arvore, EstadoDaEmpresaVemDosVinculos)
{
    struct TCaso {
        QList<int> estados;
        int icone;
    };
    const TCaso casos[] = {{{}, IconeArvore::Empresa},
                           {{0, 2}, IconeArvore::Empresa},
                           {{2, 1}, IconeArvore::EmpresaMarcada},
                           {{2, 3}, IconeArvore::EmpresaFechada}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.icone);
        Executar(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO"));
        Executar(QStringLiteral("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO"));
        const qint64 pis[] = {PisA, PisB};
        for (int i = 0; i < caso.estados.size(); ++i)
            InserirVinculo(1, Cnpj, pis[i], 1, QStringLiteral("2010-03-01"), caso.estados[i]);
        ASSERT_TRUE(arvore->Preencher());
        EXPECT_EQ(LinhaEmpresa().Icone, caso.icone);
    }
}

TEST_F(Arvore, SemResponsavelNaoHaArvore)
{
    Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'"));
    EXPECT_THROW(arvore->Preencher(), ENegocio);
    EXPECT_THROW(arvore->Primeiro(), ENegocio);
}

TEST_F(Arvore, ResponsavelQueTambemEmpresaEhRaizELinhaDeEmpresa)
{
    Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'"));
    Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A'"));
    GravarVinculo(PisA);
    ASSERT_TRUE(arvore->Preencher());
    ASSERT_EQ(arvore->Quantidade(), 3);
    EXPECT_EQ(arvore->Registros()[0].Tipo, QStringLiteral("A"));
    EXPECT_EQ(arvore->Registros()[1].Tipo, QStringLiteral("A"));
    EXPECT_EQ(arvore->Registros()[1].Nivel, 1);
}

// One bond, marked alone: each failed check shows its code and leaves the bond out.
TEST_F(Arvore, MarcarUmVinculoMostraAPrimeiraFalha)
{
    struct TCaso {
        const char *nome;
        std::function<void()> preparar;
        const char *codigo; // "" when the bond takes part
    };
    const std::vector<TCaso> casos = {
        {"valido", [] {}, ""},
        {"sem recolhimento aberto", [] { DataPagamento = DataVazia; }, "FE0062"},
        {"admitido depois do pagamento", [] { DataPagamento = Data(2009, 1, 5); }, "FE0141"},
        {"movimentado mais de 30 dias depois", [] { DataPagamento = Data(2024, 5, 15); }, "FE0223"},
        {"movimentado 30 dias depois", [] { DataPagamento = Data(2024, 5, 16); }, ""},
        {"dissidio depois do pagamento",
         [this] {
             Atualizar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
                       QStringLiteral("DT_DISSIDIO = '2024-07-02', VR_DISSIDIO = 100, VR_REMUNERACAO_ANTERIOR_RSCSO = "
                                      "0, VR_REMUNERACAO_RESCISAO = 0"));
         },
         "FE0420"},
        {"saldo carregado 16 dias antes",
         [this] {
             InserirConta(Chave(), 111, 0.0, 1, 1);
             Atualizar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"),
                       QStringLiteral("DT_GRAVACAO_ARQUIVO = '2024-06-15'"));
         },
         "FE0142"},
        {"saldo carregado 15 dias antes",
         [this] {
             InserirConta(Chave(), 111, 0.0, 1, 1);
             Atualizar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"),
                       QStringLiteral("DT_GRAVACAO_ARQUIVO = '2024-06-16'"));
         },
         ""},
        {"nada a recolher",
         [this] {
             Atualizar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
                       QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO = 0, VR_REMUNERACAO_RESCISAO = 0"));
         },
         "FE0225"},
        {"outro vinculo do trabalhador na empresa participa",
         [this] { GravarVinculo(PisA, Data(2005, 1, 10), EstadoMovimento::Participando); }, "FE0359"},
        {"nome a confirmar",
         [this] {
             InserirConta(Chave(), 222, 0.0, 1, 1, QStringLiteral("JOSE SILVA"));
             TAlteracaoCadastral alteracao;
             alteracao.RegistrarNomeConta(1, Cnpj, PisA, 1, Admissao, QStringLiteral("JOSE SILVA"), 9, 222);
         },
         "FE0139"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TearDown();
        SetUp();
        dialogos.mensagens.clear();
        GravarVinculo();
        DataPagamento = Pagamento;
        caso.preparar();
        ASSERT_TRUE(arvore->Preencher());
        const TIdNo no = Linha(PisA).No;
        const bool esperado = *caso.codigo == '\0';
        EXPECT_EQ(arvore->MarcarVinculo(no, true), esperado);
        EXPECT_EQ(dialogos.Codigos(), esperado ? QStringList() : QStringList{QLatin1String(caso.codigo)});
        EXPECT_EQ(EstadoGravado(PisA), esperado ? 1 : 0);
        EXPECT_EQ(Linha(PisA).Icone, esperado ? IconeArvore::VinculoMarcado : IconeArvore::Vinculo);
        // The worker's other bond keeps the employer in the collection.
        const bool empresaMarcada = esperado || QLatin1String(caso.codigo) == QLatin1String("FE0359");
        EXPECT_EQ(LinhaEmpresa().Icone, empresaMarcada ? IconeArvore::EmpresaMarcada : IconeArvore::Empresa);
        EXPECT_TRUE(Inconsistencias().isEmpty());
    }
}

TEST_F(Arvore, MarcarNaoConfirmadoNaoMudaNada)
{
    GravarVinculo();
    DataPagamento = Pagamento;
    ASSERT_TRUE(arvore->Preencher());
    EXPECT_TRUE(arvore->MarcarVinculo(Linha(PisA).No, false));
    EXPECT_EQ(EstadoGravado(PisA), 0);
}

// Marking an employer records every failure of every bond and marks the others.
TEST_F(Arvore, MarcarEmpresaRegistraCadaFalhaEMarcaOsDemais)
{
    GravarVinculo(PisA);
    GravarVinculo(PisB);
    GravarVinculo(PisC);
    // Moved more than 30 days after the payment date, with a collective agreement after it too:
    // both findings are recorded.
    Atualizar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-08-05'"),
              PisB);
    Atualizar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), QStringLiteral("DT_DISSIDIO = '2024-07-25'"), PisB);
    // The bank's balances do not add up to the bond's rescission balance.
    InserirConta(Chave(PisC), 333, 900.0);
    DataPagamento = Pagamento;
    ASSERT_TRUE(arvore->Preencher());

    EXPECT_FALSE(arvore->MarcarEmpresa(LinhaEmpresa().No, true));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // An agreement dated on or before the movement also fails the rescission data's own check (0409).
    EXPECT_EQ(Inconsistencias(), (QList<int>{223, 409, 420, 454}));
    EXPECT_EQ(EstadoGravado(PisA), 1);
    EXPECT_EQ(EstadoGravado(PisB), 0);
    EXPECT_EQ(EstadoGravado(PisC), 0);
    EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::EmpresaMarcada);
    ConferirEspelho();
}

// Marking many records what no collection can carry: a bond with nothing to collect, and a second
// bond of a worker under the same employer; the worker's first bond that passes is marked.
TEST_F(Arvore, MarcarMuitosRecusaNadaARecolherESegundoVinculoDoTrabalhador)
{
    const TDateTime outraAdmissao = Data(2005, 1, 10);
    GravarVinculo(PisA);
    GravarVinculo(PisA, outraAdmissao);
    GravarVinculo(PisB);
    Atualizar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
              QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO = 0, VR_REMUNERACAO_RESCISAO = 0"), PisB);
    DataPagamento = Pagamento;
    ASSERT_TRUE(arvore->Preencher());

    EXPECT_FALSE(arvore->MarcarTodos(true));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(Inconsistencias(), (QList<int>{225, 359}));
    EXPECT_EQ(EstadoGravado(PisA) +
                  Valor(QStringLiteral("IC_ESTADO_MOVIMENTO"),
                        QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + Chave(PisA, outraAdmissao).Condicao())
                      .toInt(),
              1)
        << "one bond of the worker takes part";
    EXPECT_EQ(EstadoGravado(PisB), 0);
    ConferirEspelho();
}

// A job that the user cancels once it has gone through some bonds.
struct TCancelaDepois : TAcompanhamento {
    int passos = 0;
    int ate = 0;
    void Avancar(bool) override { ++passos; }
    bool Cancelado() const override { return passos >= ate; }
};

// Cancelling a marking half way leaves every bond, every line and the last marking's findings as
// they were.
TEST_F(Arvore, MarcacaoCanceladaDeixaTudoComoEstava)
{
    GravarVinculo(PisA);
    GravarVinculo(PisB, Admissao, EstadoMovimento::Participando);
    GravarVinculo(PisC);
    Atualizar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-08-05'"),
              PisB);
    DataPagamento = Pagamento;
    ASSERT_TRUE(arvore->Preencher());
    TInconsistencia anterior;
    ASSERT_TRUE(anterior.RegistrarInconsistenciaCadastro(QStringLiteral("0139"), {}, {}, {}, {}, QStringLiteral("1"),
                                                         {}, {}, {}, {}, {}));
    const QMap<TIdNo, TVisaoGravada::TNoVisao> vista = visao.nos;
    for (const int ate : {1, 2}) {
        SCOPED_TRACE(ate);
        TCancelaDepois cancela;
        cancela.ate = ate;
        bool todos = false;
        EXPECT_FALSE(arvore->MarcarMuitos(LinhaEmpresa().No, true, cancela, todos));
        arvore->MostrarEstados();
        EXPECT_EQ(cancela.passos, ate);
        EXPECT_EQ(EstadoGravado(PisA), 0);
        EXPECT_EQ(EstadoGravado(PisB), 1);
        EXPECT_EQ(EstadoGravado(PisC), 0);
        EXPECT_EQ(Inconsistencias(), QList<int>{139});
        EXPECT_EQ(Linha(PisA).Estado, 0);
        EXPECT_EQ(Linha(PisB).Estado, 1);
        EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::EmpresaMarcada);
        ConferirEspelho();
        for (auto i = vista.cbegin(); i != vista.cend(); ++i)
            EXPECT_EQ(visao.nos.value(i.key()).icone, i->icone);
    }
    // Not cancelled, the same run marks A and C and takes B out.
    TCancelaDepois nunca;
    nunca.ate = 100;
    bool todos = true;
    EXPECT_TRUE(arvore->MarcarMuitos(LinhaEmpresa().No, true, nunca, todos));
    EXPECT_FALSE(todos);
    EXPECT_EQ(Linha(PisB).Icone, IconeArvore::Vinculo) << "the view waits for MostrarEstados";
    EXPECT_EQ(visao.nos.value(Linha(PisB).No).icone, IconeArvore::VinculoMarcado);
    arvore->MostrarEstados();
    ConferirEspelho();
    EXPECT_EQ(EstadoGravado(PisA) + EstadoGravado(PisC), 2);
    EXPECT_EQ(EstadoGravado(PisB), 0);
    EXPECT_EQ(Inconsistencias(), QList<int>{223});
}

// Marking many reads what the checks need once for all the bonds: with two bonds or three, the
// same queries go to the database, the balances of the bank included.
TEST_F(Arvore, MarcarMuitosLeUmaVezParaTodosOsVinculos)
{
    const auto gravar = [this](qint64 pis) {
        GravarVinculo(pis);
        Atualizar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
                  QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = 'C', VR_SALDO_RESCISORIO = 500"), pis);
        InserirConta(Chave(pis), pis % 1000, 500.0, 1, 0);
        Atualizar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"), QStringLiteral("DT_GRAVACAO_ARQUIVO = '2024-06-25'"),
                  pis);
    };
    const auto marcar = [this] {
        Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
        EXPECT_TRUE(arvore->Preencher());
        TDBUtils *real = BancoDados();
        TBancoGravador gravador(*real);
        DefinirBancoDados(&gravador);
        // The tree took the database it was made with: a new one sends through the recorder.
        TArvore gravada;
        gravada.Preencher();
        const qsizetype lidas = gravador.Consultas.size();
        const bool todos = gravada.MarcarTodos(true);
        DefinirBancoDados(real);
        EXPECT_TRUE(todos) << Inconsistencias().size();
        return gravador.Consultas.mid(lidas);
    };
    gravar(PisA);
    gravar(PisB);
    DataPagamento = Pagamento;
    const QStringList dois = marcar();
    gravar(PisC);
    const QStringList tres = marcar();
    EXPECT_EQ(tres.size(), dois.size()) << tres.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(EstadoGravado(PisC), 1);
}

TEST_F(Arvore, SaldoDivergenteSoRecusaQuemMarcaMuitos)
{
    GravarVinculo();
    InserirConta(Chave(), 111, 900.0);
    DataPagamento = Pagamento;
    ASSERT_TRUE(arvore->Preencher());
    EXPECT_EQ(arvore->AvisoParticipacao(Linha(PisA).No, 2), QStringLiteral("0435"));
    EXPECT_TRUE(arvore->MarcarVinculo(Linha(PisA).No, true));
    EXPECT_EQ(EstadoGravado(PisA), 1);
}

TEST_F(Arvore, MarcarTodosDeixaFechadosEProcessados)
{
    GravarVinculo(PisA);
    GravarVinculo(PisB, Admissao, EstadoMovimento::Fechado);
    GravarVinculo(PisC, Admissao, EstadoMovimento::Processado);
    DataPagamento = Pagamento;
    ASSERT_TRUE(arvore->Preencher());
    EXPECT_TRUE(arvore->MarcarTodos(true));
    EXPECT_EQ(EstadoGravado(PisA), 1);
    EXPECT_EQ(EstadoGravado(PisB), 2);
    EXPECT_EQ(EstadoGravado(PisC), 3);
    // Nor does marking one of them move it.
    EXPECT_TRUE(arvore->MarcarVinculo(Linha(PisB).No, true));
    EXPECT_EQ(EstadoGravado(PisB), 2);
}

TEST_F(Arvore, SemContaNaNolvaAvisaEPulaQuemNaoConfirmou)
{
    GravarVinculo(PisA);
    GravarVinculo(PisB);
    InserirConta(Chave(PisA), 111, 0.0, 0, 3);
    Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET NU_SITUACAO_CONTA_EMPRESA = 0"));
    DataPagamento = Pagamento;
    ASSERT_TRUE(arvore->Preencher());
    EXPECT_EQ(arvore->AvisoParticipacao(Linha(PisA).No, 2), QStringLiteral("0418"));
    EXPECT_EQ(arvore->AvisoParticipacao(Linha(PisB).No, 2), QString());
    EXPECT_EQ(arvore->AvisoParticipacao(LinhaEmpresa().No, 1), QStringLiteral("0417"));
    EXPECT_EQ(arvore->AvisoParticipacao(arvore->Registros().first().No, 0), QStringLiteral("0416"));

    EXPECT_TRUE(arvore->MarcarEmpresa(LinhaEmpresa().No, false));
    EXPECT_EQ(EstadoGravado(PisA), 0);
    EXPECT_EQ(EstadoGravado(PisB), 1);
}

TEST_F(Arvore, DesmarcarRecalculaAEmpresa)
{
    GravarVinculo(PisA, Admissao, EstadoMovimento::Participando);
    GravarVinculo(PisB, Admissao, EstadoMovimento::Fechado);
    ASSERT_TRUE(arvore->Preencher());
    EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::EmpresaMarcada);

    arvore->FecharVinculo(Linha(PisA).No);
    arvore->RecalcularEmpresa(Linha(PisA).No);
    EXPECT_EQ(EstadoGravado(PisA), 2);
    EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::EmpresaFechada);

    arvore->DesmarcarVinculo(Linha(PisA).No);
    EXPECT_EQ(EstadoGravado(PisA), 0);
    EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::Empresa);

    // Unmarking what is closed and processed brings every bond back.
    arvore->Desmarcar({EstadoMovimento::Fechado, EstadoMovimento::Processado});
    EXPECT_EQ(EstadoGravado(PisB), 0);
    EXPECT_EQ(Linha(PisB).Icone, IconeArvore::Vinculo);
    ConferirEspelho();
}

TEST_F(Arvore, DesmarcarEmpresaSoTocaOsEstadosPedidos)
{
    GravarVinculo(PisA, Admissao, EstadoMovimento::Participando);
    GravarVinculo(PisB, Admissao, EstadoMovimento::Fechado);
    ASSERT_TRUE(arvore->Preencher());
    arvore->DesmarcarEmpresa(LinhaEmpresa().No, {EstadoMovimento::Participando});
    EXPECT_EQ(EstadoGravado(PisA), 0);
    EXPECT_EQ(EstadoGravado(PisB), 2);
    EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::Empresa);
    EXPECT_EQ(Linha(PisB).Icone, IconeArvore::VinculoFechado);
}

TEST_F(Arvore, LinhasAcompanhamOCadastro)
{
    GravarVinculo(PisA);
    ASSERT_TRUE(arvore->Preencher());
    arvore->IncluirVinculo(Chave(PisB), QStringLiteral("MARIA SOUZA"), EstadoMovimento::Fechado);
    EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::Empresa);
    arvore->AlterarTrabalhador(PisA, QStringLiteral("JOSE DA SILVA FILHO"));
    EXPECT_EQ(Linha(PisA).Texto, QStringLiteral("JOSE DA SILVA FILHO"));
    ConferirEspelho();

    arvore->RemoverVinculo(Chave(PisA));
    EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::EmpresaFechada);
    arvore->IncluirEmpresa(1, ApoioCadastro::CnpjC, QStringLiteral("OUTRA EMPRESA"));
    arvore->RemoverEmpresa(1, Cnpj);
    EXPECT_EQ(arvore->Quantidade(), 2);
    EXPECT_FALSE(arvore->LocalizarChave(1, 1, QStringLiteral("F"), Admissao, PisB, Cnpj));
    ConferirEspelho();
}

TEST_F(Arvore, AlteracaoDeNomeResolvida)
{
    struct TCaso {
        bool nomeDoBanco;
        const char *nomeConta;
        const char *nomeCadastro; // after
        const char *recusa;
    };
    const TCaso casos[] = {{true, "JOSE DA SILVA SOUZA", "JOSE DA SILVA SOUZA", ""},
                           {false, "JOSE DA SILVA SOUZA", "JOSE DA SILVA", ""},
                           {true, "JOSE DA S1LVA", "JOSE DA SILVA", "0093"}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nomeConta);
        TearDown();
        SetUp();
        GravarVinculo();
        InserirConta(Chave(), 222, 10.0, 1, 0, QLatin1String(caso.nomeConta));
        TAlteracaoCadastral alteracao;
        ASSERT_TRUE(alteracao.RegistrarNomeConta(1, Cnpj, PisA, 1, Admissao, QLatin1String(caso.nomeConta), 9, 222));
        ASSERT_TRUE(arvore->Preencher());
        QString recusa;
        const bool resolvido = arvore->ResolverAlteracaoNome(Linha(PisA, "C").No, caso.nomeDoBanco, recusa);
        EXPECT_EQ(resolvido, *caso.recusa == '\0');
        EXPECT_EQ(recusa, QLatin1String(caso.recusa));
        EXPECT_EQ(
            Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA)),
            QLatin1String(caso.nomeCadastro));
        EXPECT_EQ(Linha(PisA).Texto, QLatin1String(caso.nomeCadastro));
        EXPECT_EQ(arvore->LocalizarChave(1, 1, QStringLiteral("C"), Admissao, PisA, Cnpj), !resolvido);
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL WHERE IC_CONFIRMACAO = 'N'")), resolvido ? 0 : 1);
        ConferirEspelho();
    }
}

TEST_F(Arvore, ValidarParticipacaoSemVinculo)
{
    EXPECT_THROW(arvore->ValidarParticipacao(1, nullptr, QLatin1String(OrigemParticipar), nullptr), ENegocio);
}

} // namespace

namespace
{

// Marking the whole tree again takes out a bond that took part and no longer passes, and its
// finding carries the responsible party.
TEST_F(Arvore, MarcadoQueNaoPassaMaisSaiDoRecolhimento)
{
    GravarVinculo(PisA, Admissao, EstadoMovimento::Participando);
    DataPagamento = Data(2009, 1, 5); // before the admission
    ASSERT_TRUE(arvore->Preencher());
    EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::EmpresaMarcada);
    EXPECT_FALSE(arvore->MarcarTodos(true));
    EXPECT_EQ(EstadoGravado(PisA), 0);
    EXPECT_EQ(Linha(PisA).Icone, IconeArvore::Vinculo);
    EXPECT_EQ(LinhaEmpresa().Icone, IconeArvore::Empresa);
    // Every failing check is recorded, not only the first.
    EXPECT_EQ(Inconsistencias(), (QList<int>{141, 223}));
    EXPECT_EQ(Valor(QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCNA"), QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")),
              QStringLiteral("ESCRITORIO RESPONSAVEL"));
}

} // namespace

namespace
{

// torvcli shows the same tree and changes participation as the window does.
TEST_F(Arvore, LinhaDeComando)
{
    GravarVinculo(PisA);
    GravarVinculo(PisB, Admissao, EstadoMovimento::Fechado);
    Sistema::FecharBaseDados(); // each command opens the database itself
    const QString cnpj = TUtilitarios::FormatarInscricao(1, Cnpj);
    struct TCaso {
        QStringList argumentos;
        const char *antes; // a statement run first, or ""
        int saida;
        QStringList saidaContem;
        QString erroContem;
        int estadoPisA;
    };
    const QString abrir =
        QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                       "DT_PAGAMENTO) VALUES (1, %1, '2024-07-01')")
            .arg(CnpjOutra);
    const TCaso casos[] = {
        {{QStringLiteral("arvore")},
         "",
         0,
         {QStringLiteral("ESCRITORIO RESPONSAVEL\tCNPJ %1\tresponsável\n")
              .arg(TUtilitarios::FormatarInscricao(1, CnpjOutra)),
          QStringLiteral("  EMPRESA %1\tCNPJ %2\tfora do recolhimento\n").arg(Cnpj).arg(cnpj),
          QStringLiteral("    JOSE DA SILVA\tPIS %1\tfora do recolhimento\n").arg(PisA),
          QStringLiteral("    JOSE DA SILVA\tPIS %1\tfechado\n").arg(PisB, 11, 10, QLatin1Char('0'))},
         QString(),
         0},
        {{QStringLiteral("participacao"), QStringLiteral("marcar")}, "", 1, {}, QStringLiteral("FE0062"), 0},
        {{QStringLiteral("arvore"), QStringLiteral("--x")}, "", 2, {}, QStringLiteral("Uso:"), 0},
        {{QStringLiteral("participacao"), QStringLiteral("marcar"), QStringLiteral("--empresa"), cnpj,
          QStringLiteral("--pis"), QString::number(PisB)},
         "abrir",
         1,
         {},
         QStringLiteral("não pode ser modificado"),
         0},
        {{QStringLiteral("participacao"), QStringLiteral("marcar"), QStringLiteral("--empresa"), cnpj,
          QStringLiteral("--pis"), QString::number(PisA)},
         "",
         0,
         {},
         QString(),
         1},
        {{QStringLiteral("arvore"), QStringLiteral("--movimento")},
         "",
         0,
         {QStringLiteral("\trecolhimento aberto, pagamento em 01/07/2024\n"),
          QStringLiteral("  EMPRESA %1\tCNPJ %2\tparticipando\n").arg(Cnpj).arg(cnpj)},
         QString(),
         1},
        {{QStringLiteral("participacao"), QStringLiteral("desmarcar")}, "", 0, {}, QString(), 0},
    };
    for (const TCaso &caso : casos) {
        const QString nome = caso.argumentos.join(QLatin1Char(' '));
        SCOPED_TRACE(nome.toStdString());
        if (*caso.antes) {
            ASSERT_TRUE(Sistema::AbrirBaseDados());
            Executar(abrir);
            Sistema::FecharBaseDados();
        }
        const TSaidaTorvcli execucao = RodarTorvcli(Pasta(), caso.argumentos);
        ASSERT_TRUE(execucao.terminou);
        const QString &saida = execucao.saida;
        const QString &erro = execucao.erro;
        EXPECT_EQ(execucao.codigo, caso.saida) << erro.toStdString();
        for (const QString &texto : caso.saidaContem)
            EXPECT_TRUE(saida.contains(texto)) << texto.toStdString() << "\n" << saida.toStdString();
        EXPECT_TRUE(erro.contains(caso.erroContem)) << erro.toStdString();
        ASSERT_TRUE(Sistema::AbrirBaseDados());
        EXPECT_EQ(EstadoGravado(PisA), caso.estadoPisA);
        Sistema::FecharBaseDados();
    }
}

} // namespace
