// The collection windows: the opening editor in the main window's panel, the simulation started
// from the tree's menus, and the simulation window with its grids and the worker's details.
#include "../calc/TesteMovimentoApoio.h"
#include "ApoioModal.h"

#include "uAbreMovimento.h"
#include "uGradeConsulta.h"
#include "uPainelEditores.h"
#include "uPrincipal.h"
#include "uSimulaMovimento.h"
#include "unCsv.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace ApoioMovimento;

namespace
{

// ------------------------------------------------------------------------------ the simulation window alone

TVinculoSimulado Vinculo(int tipo, qint64 inscricao, qint64 pis, const QString &nome, double total)
{
    // Builds a simulated bond with only the first and the last parcel set. Multa is total minus
    // 1234.75, the first parcel's deposit plus Jam, so the parcels add up to the total. For a
    // total of 1500, the Multa is 265.25.
    TVinculoSimulado v;
    // The key is type, inscription, PIS, a fixed 1 and admission on 1 March 2010, which the grid
    // shows as "01/03/2010".
    v.Chave = {tipo, inscricao, pis, 1, Data(2010, 3, 1)};
    v.Nome = nome;
    v.DataMovimentacao = Data(2024, 6, 15);
    v.Total = total;
    v.Parcelas[0].Deposito = 1234.5;
    v.Parcelas[0].Jam = 0.25;
    v.Parcelas[0].DataDevida = Data(2024, 6, 7);
    v.Parcelas[3].Multa = total - 1234.75;
    v.Parcelas[3].ParcelaBase = 4321.0;
    return v;
}

TEST(JanelaSimulacao, GradesMostramEmpresasETrabalhadoresDaEmpresaSelecionada)
{
    TResultadoSimulacao r;
    r.DataPagamento = Data(2024, 7, 15);
    // Two employers and three bonds: two in CnpjA and one in CeiA.
    r.Empresas = {{1, ApoioCadastro::CnpjA, QStringLiteral("Padaria Pão Quente"), 1234567.891},
                  {2, ApoioCadastro::CeiA, QStringLiteral("obra da rua"), 0.5}};
    r.Vinculos = {Vinculo(1, ApoioCadastro::CnpjA, PisA, QStringLiteral("JOSE DA SILVA"), 1500.0),
                  Vinculo(2, ApoioCadastro::CeiA, PisB, QStringLiteral("MARIA SOUZA"), 0.5),
                  Vinculo(1, ApoioCadastro::CnpjA, PisC, QStringLiteral("ANA LIMA"), 1234566.39)};
    TfrmSimulaMovimento janela(r);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Simulação de Cálculo TORV"));

    const QTableWidget *empresas = janela.GradeEmpresa();
    ASSERT_EQ(empresas->rowCount(), 2);
    // The first employer is shown with its CNPJ mask, its name upper-cased, the payment date, and
    // its amount with a thousands dot and two decimals: 1234567.891 becomes "1.234.567,89".
    EXPECT_EQ(Celula(empresas, 0, 0), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(Celula(empresas, 0, 1), QStringLiteral("PADARIA PÃO QUENTE"));
    EXPECT_EQ(Celula(empresas, 0, 2), QStringLiteral("15/07/2024"));
    EXPECT_EQ(Celula(empresas, 0, 3), QStringLiteral("1.234.567,89"));
    // The type-2 inscription is shown as plain digits. The type itself is held in column 4, which
    // is hidden.
    EXPECT_EQ(Celula(empresas, 1, 0), QStringLiteral("101234567899"));
    EXPECT_EQ(Celula(empresas, 1, 3), QStringLiteral("0,50"));
    EXPECT_EQ(Celula(empresas, 1, 4), QStringLiteral("2"));
    EXPECT_TRUE(empresas->isColumnHidden(4));

    // The workers page shows the selected employer's workers only.
    janela.Paginas()->setCurrentIndex(1);
    const QTableWidget *trabalhadores = janela.GradeTrabalhador();
    // The first employer is selected by default, so its two bonds show in input order.
    ASSERT_EQ(trabalhadores->rowCount(), 2);
    EXPECT_EQ(Celula(trabalhadores, 0, 1), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(Celula(trabalhadores, 0, 2), QStringLiteral("01/03/2010"));
    EXPECT_EQ(Celula(trabalhadores, 0, 3), QStringLiteral("1.500,00"));
    EXPECT_EQ(Celula(trabalhadores, 1, 1), QStringLiteral("ANA LIMA"));
    janela.Paginas()->setCurrentIndex(0);
    // The employer is changed on the first page. Returning to the workers page refills the grid
    // with that employer's bond only.
    janela.GradeEmpresa()->selectRow(1);
    janela.Paginas()->setCurrentIndex(1);
    ASSERT_EQ(trabalhadores->rowCount(), 1);
    EXPECT_EQ(Celula(trabalhadores, 0, 1), QStringLiteral("MARIA SOUZA"));
}

TEST(JanelaSimulacao, GradeExportadaEmCsvComoEstaNaTela)
{
    TResultadoSimulacao r;
    r.DataPagamento = Data(2024, 7, 15);
    // A name with a semicolon and quotes checks the CSV quoting, and a negative amount checks the
    // sign.
    r.Empresas = {{1, ApoioCadastro::CnpjA, QStringLiteral("Pão; \"Quente\" Ltda"), 1234567.891},
                  {2, ApoioCadastro::CeiA, QStringLiteral("obra da rua"), -0.5}};
    TfrmSimulaMovimento janela(r);
    QTableWidget *empresas = janela.GradeEmpresa();
    const QList<QAction *> acoes = empresas->actions();
    // The grid's single action shows on right-click because the policy is ActionsContextMenu.
    ASSERT_EQ(acoes.size(), 1);
    EXPECT_EQ(acoes[0]->text(), QStringLiteral("Exportar CSV"));
    EXPECT_EQ(empresas->contextMenuPolicy(), Qt::ActionsContextMenu);

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("empresas.csv"));
    ASSERT_TRUE(GradeConsulta::CsvDaGrade(empresas).Gravar(arquivo));
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QByteArray bytes = lido.readAll();
    // The file starts with the UTF-8 byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The hidden column stays out; amounts are numbers with a decimal comma, not the shown text.
    EXPECT_EQ(
        TCsv::Ler(QString::fromUtf8(bytes)),
        (QList<QStringList>{{"Inscrição", "Razão Social", "Data Prevista Pgto", "Valor a Recolher"},
                            {"11.222.333/0001-81", QStringLiteral("PÃO; \"QUENTE\" LTDA"), "15/07/2024", "1234567,89"},
                            {"101234567899", "OBRA DA RUA", "15/07/2024", "-0,50"}}));
}

TEST(JanelaSimulacao, DetalhesMostramAsQuatroParcelasDoTrabalhadorSelecionado)
{
    TResultadoSimulacao r;
    r.DataPagamento = Data(2024, 7, 15);
    r.Empresas = {{1, ApoioCadastro::CnpjA, QStringLiteral("PADARIA"), 1500.0}};
    r.Vinculos = {Vinculo(1, ApoioCadastro::CnpjA, PisA, QStringLiteral("JOSE DA SILVA"), 1500.0)};
    TfrmSimulaMovimento janela(r);
    // No details window can be made before the workers page is shown. The caller owns the one
    // returned and deletes it.
    EXPECT_EQ(janela.CriarDetalhes(), nullptr); // no worker selected yet
    janela.Paginas()->setCurrentIndex(1);
    QDialog *detalhes = janela.CriarDetalhes();
    ASSERT_NE(detalhes, nullptr);
    EXPECT_EQ(detalhes->windowTitle(), QStringLiteral("Detalhes do Recolhimento por Empregado"));
    const auto *grade = detalhes->findChild<QTableWidget *>(QStringLiteral("strgrdDetalhes"));
    ASSERT_NE(grade, nullptr);
    // Four parcel rows and a total row.
    ASSERT_EQ(grade->rowCount(), 5);
    const QStringList parcelas = {Celula(grade, 0, 0), Celula(grade, 1, 0), Celula(grade, 2, 0), Celula(grade, 3, 0)};
    EXPECT_EQ(parcelas, (QStringList{QStringLiteral("406"), QStringLiteral("407"), QStringLiteral("408"),
                                     QStringLiteral("400")}));
    EXPECT_EQ(Celula(grade, 0, 2), QStringLiteral("07/06/2024"));
    EXPECT_EQ(Celula(grade, 0, 3), QStringLiteral("1.234,50"));
    // Column 8 is the row total: 1234.5 + 0.25 = 1234.75.
    EXPECT_EQ(Celula(grade, 0, 8), QStringLiteral("1.234,75"));
    // The second parcel has no DataDevida, so its date cell is empty.
    EXPECT_EQ(Celula(grade, 1, 2), QString()); // no due date
    EXPECT_EQ(Celula(grade, 3, 1), QStringLiteral("4.321,00"));
    // Column 5 of the last parcel is its Multa: 1500 − 1234.75 = 265.25.
    EXPECT_EQ(Celula(grade, 3, 5), QStringLiteral("265,25"));
    // The details add up to the worker's total.
    EXPECT_EQ(Celula(grade, 4, 8), QStringLiteral("1.500,00"));
    delete detalhes;
}

// The width the grid's delegate asks for the widest cell of a column, its title included.
int LarguraConteudo(const QTableWidget *grade, int coluna)
{
    QStyleOptionViewItem opcao;
    opcao.initFrom(grade);
    int largura = grade->horizontalHeader()->sectionSizeHint(coluna);
    for (int linha = 0; linha < grade->rowCount(); ++linha)
        largura = qMax(largura, grade->itemDelegate()->sizeHint(opcao, grade->model()->index(linha, coluna)).width());
    return largura;
}

TEST(JanelaSimulacao, ValoresGrandesNuncaSaoCortados)
{
    const double grande = 98765432109.87;
    const QString nomeLongo = QStringLiteral("INDUSTRIA E COMERCIO DE ARTEFATOS DE METAL E PLASTICO DO NORTE");
    TResultadoSimulacao r;
    r.DataPagamento = Data(2024, 7, 15);
    // Enough employers for the grid to scroll, the largest amount among them.
    for (int i = 0; i < 40; ++i)
        r.Empresas.append({1, ApoioCadastro::CnpjA + 1 + i, QStringLiteral("EMPRESA %1").arg(i), 1.5 * i});
    r.Empresas[20] = {1, ApoioCadastro::CnpjA, nomeLongo, grande};
    TVinculoSimulado v = Vinculo(1, ApoioCadastro::CnpjA, PisA, nomeLongo, grande);
    for (TParcela &p : v.Parcelas)
        p.Deposito = p.Jam = p.Multa = p.Contribuicao = p.MultaContribuicao = grande / 5;
    r.Vinculos = {v};
    // The window as it opens and as a user may narrow it.
    for (const int largura : {640, 420}) {
        SCOPED_TRACE(largura);
        TfrmSimulaMovimento janela(r);
        janela.resize(largura, 420);
        janela.show();
        janela.GradeEmpresa()->selectRow(20);
        janela.Paginas()->setCurrentIndex(1);
        std::unique_ptr<QDialog> detalhes(janela.CriarDetalhes());
        ASSERT_NE(detalhes, nullptr);
        detalhes->resize(largura, 260);
        detalhes->show();
        // Lets the layout and the resizes take effect before the column widths are read.
        QApplication::processEvents();

        const auto *gradeDetalhes = detalhes->findChild<QTableWidget *>(QStringLiteral("strgrdDetalhes"));
        ASSERT_NE(gradeDetalhes, nullptr);
        const struct {
            const QTableWidget *grade;
            QList<int> colunas;
        } casos[] = {
            {janela.GradeEmpresa(), {3}}, {janela.GradeTrabalhador(), {3}}, {gradeDetalhes, {1, 3, 4, 5, 6, 7, 8}}};
        for (const auto &caso : casos) {
            for (const int coluna : caso.colunas) {
                SCOPED_TRACE(caso.grade->objectName().toStdString() + " coluna " + std::to_string(coluna));
                EXPECT_GE(caso.grade->columnWidth(coluna), LarguraConteudo(caso.grade, coluna));
                const QTableWidgetItem *item = caso.grade->item(0, coluna);
                ASSERT_NE(item, nullptr);
                // Amounts are right-aligned in every column checked.
                EXPECT_EQ(item->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            }
        }
        EXPECT_EQ(Celula(janela.GradeEmpresa(), 20, 3), QStringLiteral("98.765.432.109,87"));
    }
}

// ------------------------------------------------------------------------------ in the main window

class JanelaMovimento : public TTesteMovimento
{
protected:
    void SetUp() override
    {
        // The data is prepared before the main window is built, and the window is then shown on
        // the collection tab.
        TTesteMovimento::SetUp();
        SoOPrimeiroParticipa();
        CarregarDataEdital();
        janela = std::make_unique<TfrmPrincipal>();
        janela->show();
        janela->Abas()->setCurrentIndex(static_cast<int>(TAba::Movimento));
    }
    void TearDown() override
    {
        // The window is destroyed before the payment date is reset and the base teardown runs.
        janela.reset();
        DataEdital = DataVazia;
        TTesteMovimento::TearDown();
    }

    void SelecionarRaiz()
    {
        // Moves to the tree's first record and selects its node, which brings the opening editor
        // into the panel.
        janela->Registros().Primeiro();
        janela->Selecionar(janela->Registros().Atual().No);
    }
    TfrmAbreMovimento *Abertura() const { return janela->Painel()->AbreMovimento(); }
    QPushButton *Botao(const char *nome) const { return Abertura()->findChild<QPushButton *>(QLatin1String(nome)); }

    // Triggers the simulation and reads the window it opens: the employer grid and, for the first
    // employer, the worker grid and the first worker's details, each row as its cells joined by "|".
    QStringList SimularPelaJanela()
    {
        QStringList linhas;
        // Runs inside the simulation window's exec. It reads the grids, then closes the window so
        // that trigger() returns. If no simulation window is modal, nothing is read and the list
        // stays empty.
        QTimer::singleShot(0, [&linhas] {
            auto *simulacao = qobject_cast<TfrmSimulaMovimento *>(QApplication::activeModalWidget());
            if (!simulacao)
                return;
            const auto ler = [&linhas](const QTableWidget *grade, int colunas) {
                for (int i = 0; i < grade->rowCount(); ++i) {
                    QStringList celulas;
                    for (int c = 0; c < colunas; ++c)
                        celulas << Celula(grade, i, c);
                    linhas << celulas.join(QLatin1Char('|'));
                }
            };
            ler(simulacao->GradeEmpresa(), 4);
            simulacao->Paginas()->setCurrentIndex(1);
            ler(simulacao->GradeTrabalhador(), 4);
            std::unique_ptr<QDialog> detalhes(simulacao->CriarDetalhes());
            // CriarDetalhes may return null, and then no details rows are added.
            if (detalhes)
                ler(detalhes->findChild<QTableWidget *>(QStringLiteral("strgrdDetalhes")), 9);
            simulacao->close();
        });
        // trigger() blocks while the simulation window is open, so the lines have been read when
        // it returns.
        janela->findChild<QAction *>(QStringLiteral("acaoSimulacao"))->trigger();
        return linhas;
    }

    std::unique_ptr<TfrmPrincipal> janela;
};

TEST_F(JanelaMovimento, RaizDoMovimentoMostraAAberturaComSimulacaoEFechamento)
{
    SelecionarRaiz();
    EXPECT_EQ(janela->Painel()->currentWidget(), Abertura());
    EXPECT_EQ(Abertura()->Data()->text(), QStringLiteral("15/07/2024"));
    EXPECT_TRUE(Abertura()->Data()->isReadOnly());
    EXPECT_TRUE(Botao("btnSimulacao")->isEnabled());
    EXPECT_TRUE(Botao("btnNovaAbertura")->isEnabled());
    EXPECT_TRUE(Botao("btnFechamento")->isEnabled());
    EXPECT_TRUE(Botao("btnSalvar")->isHidden());

    // Without an open collection the date is empty and there is nothing to simulate.
    Executar(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    janela->Recarregar();
    janela->Abas()->setCurrentIndex(static_cast<int>(TAba::Movimento));
    SelecionarRaiz();
    // An empty date shows only the mask's separators.
    EXPECT_EQ(Abertura()->Data()->text(), QStringLiteral("//"));
    EXPECT_FALSE(Botao("btnSimulacao")->isEnabled());
    EXPECT_FALSE(Botao("btnFechamento")->isEnabled());
}

TEST_F(JanelaMovimento, NovaAberturaRecusadaECanceladaVoltaADataAnterior)
{
    SelecionarRaiz();
    Botao("btnNovaAbertura")->click();
    EXPECT_FALSE(Botao("btnSalvar")->isHidden());
    EXPECT_TRUE(Botao("btnSimulacao")->isHidden());
    EXPECT_FALSE(janela->Arvore()->isEnabled());
    EXPECT_FALSE(Abertura()->Data()->isReadOnly());

    // The Saturday is refused with FE0397. The field is cleared and editing stays open.
    Abertura()->Data()->setText(QStringLiteral("13/07/2024")); // a Saturday
    Botao("btnSalvar")->click();
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("FE0397")});
    EXPECT_EQ(Abertura()->Data()->text(), QStringLiteral("//"));
    EXPECT_FALSE(Botao("btnSalvar")->isHidden());

    // Cancel restores the earlier date, leaves editing and enables the tree again. The payment
    // date in memory is unchanged.
    Botao("btnCancelar")->click();
    EXPECT_EQ(Abertura()->Data()->text(), QStringLiteral("15/07/2024"));
    EXPECT_TRUE(Botao("btnSalvar")->isHidden());
    EXPECT_TRUE(janela->Arvore()->isEnabled());
    EXPECT_EQ(DataPagamento, Pagamento);
}

TEST_F(JanelaMovimento, NovaAberturaGravadaPerguntaPeloComplemento)
{
    SelecionarRaiz();
    Botao("btnNovaAbertura")->click();
    Abertura()->Data()->setText(QStringLiteral("16/07/2024"));
    // A single Yes answers the complement question. The second message is the information shown
    // after saving.
    dialogos.respostas = {Resposta::Sim};
    Botao("btnSalvar")->click();
    EXPECT_EQ(DataPagamento, Data(2024, 7, 16));
    EXPECT_EQ(
        Valor(QStringLiteral("CAST(DT_PAGAMENTO AS VARCHAR(10))"), QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")),
        QStringLiteral("2024-07-16"));
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Deseja Incluir Complemento Saldo?"));
    EXPECT_EQ(dialogos.mensagens[1].tipo, TTipoDialogo::Informacao);
    EXPECT_TRUE(Botao("btnSalvar")->isHidden());
    EXPECT_TRUE(janela->Arvore()->isEnabled());
    EXPECT_EQ(Abertura()->Data()->text(), QStringLiteral("16/07/2024"));
}

TEST_F(JanelaMovimento, SimulacaoMostraOsMesmosValoresDoCalculo)
{
    // The expected values come straight from the calculation on a freshly filled tree, to compare
    // with what the window shows.
    TArvore arvore;
    ASSERT_TRUE(arvore.Preencher());
    TMovimento movimento;
    const TResultadoSimulacao esperado = movimento.Simular(arvore, TMovimento::EscopoTodos);
    ASSERT_TRUE(esperado.Exibir()) << esperado.Mensagem.toStdString();
    ASSERT_EQ(esperado.Vinculos.size(), 1);
    const TVinculoSimulado &a = esperado.Vinculos[0];
    const auto valor = [](double x) { return TfrmSimulaMovimento::Valor(x); };

    SelecionarRaiz();
    const QStringList linhas = SimularPelaJanela();
    // Seven lines: one employer, one worker, four parcels and the details total row.
    ASSERT_EQ(linhas.size(), 7) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("11.222.333/0001-81|EMPRESA 11222333000181|15/07/2024|") +
                             valor(esperado.Empresas[0].Total));
    EXPECT_EQ(linhas[1], QStringLiteral("123.45678.91-9|JOSE DA SILVA|01/03/2010|") + valor(a.Total));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TParcela &p = a.Parcelas[i];
        // Fields 3 to 7 of a parcel row hold Deposito, Jam, Multa, Contribuicao and
        // MultaContribuicao, in that order.
        EXPECT_EQ(linhas[2 + i].section(QLatin1Char('|'), 3, 7),
                  QStringList({valor(p.Deposito), valor(p.Jam), valor(p.Multa), valor(p.Contribuicao),
                               valor(p.MultaContribuicao)})
                      .join(QLatin1Char('|')));
    }
    EXPECT_EQ(linhas[6].section(QLatin1Char('|'), 8), valor(a.Total));
    EXPECT_EQ(valor(a.Total), QStringLiteral("672,00"));
}

TEST_F(JanelaMovimento, SimulacaoDeUmVinculoInconsistenteTiraOVinculoDaArvore)
{
    // A moved more than 30 days after the payment date: the participation check fails.
    AtualizarVinculo(PisA, QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-08-20'"));
    TArvore &arvore = janela->Registros();
    ASSERT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Admissao, PisA, Cnpj));
    janela->Selecionar(arvore.Atual().No);
    // The menu still offers the simulation on this bond, so the refusal comes from the check run
    // when simulating.
    EXPECT_TRUE(janela->AtualizarMenus().Simulacao);
    // No simulation window opens. FE0368 is shown instead, the bond goes back to the plain bond
    // icon, and its stored state becomes Fora.
    EXPECT_TRUE(SimularPelaJanela().isEmpty());
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("FE0368")});
    ASSERT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Admissao, PisA, Cnpj));
    EXPECT_EQ(arvore.Atual().Icone, IconeArvore::Vinculo);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora);
    // Nothing takes part any more: the simulation is not offered on the root.
    SelecionarRaiz();
    EXPECT_FALSE(janela->findChild<QAction *>(QStringLiteral("acaoSimulacao"))->isEnabled());
}

} // namespace

// ------------------------------------------------------------------------------ the closing

class JanelaFechamento : public JanelaMovimento
{
protected:
    void SetUp() override
    {
        JanelaMovimento::SetUp();
        // Sets address, phone and contact on every employer before the closing runs.
        Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET SG_UF = 'SP', DE_LOGRADOURO = 'RUA DAS FLORES 100', "
                                "NO_BAIRRO = 'CENTRO', NU_CEP = 1310100, NO_LOCALIDADE = 'SAO PAULO', NU_DDD = 11, "
                                "NU_TELEFONE = 33334444, NO_CONTATO = 'MARIA SOUZA'"));
        // The seal library is copied into the fixture folder and the default envelope is
        // installed. TearDown uninstalls it with nullptr before the base teardown.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORV_ZEVSELO), Pasta() + QStringLiteral("/libzevselo.so")));
        InstalarSelagem(&TSelagemEnvelope::Padrao());
        // The path that the stubbed save dialog returns.
        dialogos.arquivoSalvar = Pasta() + QStringLiteral("/GuiaTORV.KDF");
    }
    void TearDown() override
    {
        InstalarSelagem(nullptr);
        JanelaMovimento::TearDown();
    }

    // Scans the tree's records for the bond with this PIS and returns its state, or -1 when there
    // is none.
    int EstadoNaArvore(qint64 pis) const
    {
        for (const TRecArvore &r : janela->Registros().Registros())
            if (r.EhVinculo() && r.PIS == pis)
                return r.Estado;
        return -1;
    }
};

TEST_F(JanelaFechamento, FechamentoPelaJanelaGravaOArquivoEFechaOsVinculos)
{
    SelecionarRaiz();
    ASSERT_TRUE(Botao("btnFechamento")->isEnabled());
    // The progress window shows while the worker runs; its caption is read once it is up.
    QString tituloProgresso;
    // Polls every millisecond while the click blocks and keeps the title of the first modal window
    // seen.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&tituloProgresso] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && tituloProgresso.isEmpty())
            tituloProgresso = modal->windowTitle();
    });
    vigia.start(1);
    // The single Yes answers the confirmation, 990404, which comes first.
    dialogos.respostas = {Resposta::Sim};
    Botao("btnFechamento")->click();
    vigia.stop();

    const QStringList codigos = dialogos.Codigos();
    ASSERT_TRUE(codigos.contains(QStringLiteral("990245"))) << codigos.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(codigos.first(), QStringLiteral("990404")) << "the user confirms before anything is written";
    EXPECT_EQ(tituloProgresso, QStringLiteral("Geração de arquivo TORV"));
    EXPECT_EQ(dialogos.arquivosPedidos.size(), 1);
    EXPECT_TRUE(QFile::exists(dialogos.arquivoSalvar));
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    EXPECT_EQ(EstadoNaArvore(PisA), EstadoMovimento::Fechado) << "the tree shows the bond closed";
    EXPECT_TRUE(Datas::Vazia(DataPagamento));
    EXPECT_FALSE(Botao("btnFechamento")->isEnabled()) << "no collection is open any more";

    // Taking the closing back: answered No nothing changes, answered Yes the bond is out again.
    SelecionarRaiz();
    QAction *retirar = janela->findChild<QAction *>(QStringLiteral("acaoRetirarFechamento"));
    ASSERT_NE(retirar, nullptr);
    // No leaves the bond closed, and Yes then returns it to Fora, both in the database and in the
    // tree.
    dialogos.respostas = {Resposta::Nao};
    retirar->trigger();
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    dialogos.respostas = {Resposta::Sim};
    retirar->trigger();
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora);
    EXPECT_EQ(EstadoNaArvore(PisA), EstadoMovimento::Fora);
}

TEST_F(JanelaFechamento, FechamentoNaoConfirmadoNaoMudaNada)
{
    SelecionarRaiz();
    dialogos.respostas = {Resposta::Nao};
    Botao("btnFechamento")->click();
    // Refused at the confirmation: no file is asked for, the bond still takes part, and no archive
    // row is written.
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("990404")});
    EXPECT_TRUE(dialogos.arquivosPedidos.isEmpty());
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_ARQUIVO")), 0);
}
