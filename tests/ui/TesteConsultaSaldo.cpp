// The loaded balances window driven as the user would: its grids and pages, the searches, the
// deletes asked and answered, the printed reports in the grid's order (also as PDF text), and the
// main window's command.
#include "../files/ApoioSaldoCarregado.h"
#include "../reports/ApoioRelatorio.h"
#include "ApoioModal.h"

#include "uConsultaSaldoCarregadoIS.h"
#include "uPrincipal.h"
#include "unDesenhoRelatorio.h"
#include "unRelatorioSaldoCarregado.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace ApoioSaldoCarregado;

namespace
{

// Fixture for the loaded-balances window: each test gets a new window, shown before the test body
// runs, on the data that the base fixture prepares.
class JanelaConsultaSaldo : public TTesteSaldoCarregado
{
protected:
    void SetUp() override
    {
        // The base set up runs first, so whatever it records is in place before the window is
        // constructed.
        TTesteSaldoCarregado::SetUp();
        m_janela = std::make_unique<TfrmConsultaSaldoCarregadoIS>();
        m_janela->show();
    }
    void TearDown() override
    {
        // The window goes before the active tree is cleared. ExclusaoDeContasPelaJanela points the
        // active tree at a local TArvore, and clearing it here keeps later tests from reaching
        // that object after it is gone.
        m_janela.reset();
        DefinirArvoreAtiva(nullptr);
        TTesteSaldoCarregado::TearDown();
    }

    // The worker page of the employer in that row of the employer grid.
    void AbrirTrabalhadores(qint64 cnpj = Cnpj)
    {
        // The "INSCRICAO-" criterion selects the employer's row in the employer grid. Switching to
        // page 1 only works with a row selected; otherwise the window stays on page 0 and shows
        // SR0214. The ASSERT then stops this helper, and the gtest failure marks the test.
        m_janela->Localizar(QStringLiteral("INSCRICAO-%1").arg(cnpj));
        m_janela->Paginas()->setCurrentIndex(1);
        ASSERT_EQ(m_janela->Paginas()->currentIndex(), 1);
    }
    // Row of the first selected row, or -1 when nothing is selected. The tests use it to check
    // where a search or a click left the cursor.
    int LinhaSelecionada(const QTableWidget *grade) const
    {
        const QModelIndexList linhas = grade->selectionModel()->selectedRows();
        return linhas.isEmpty() ? -1 : linhas.first().row();
    }

    // Owned by the fixture. ComandoDaJanelaPrincipal resets it early so that only the window
    // opened by the main window's command is alive.
    std::unique_ptr<TfrmConsultaSaldoCarregadoIS> m_janela;
};

TEST_F(JanelaConsultaSaldo, EmpresasETrabalhadoresComSeusFormatos)
{
    // On a failed load the window's message is printed with the assertion.
    ASSERT_TRUE(m_janela->Carregar()) << m_janela->Mensagem.toStdString();
    EXPECT_EQ(m_janela->windowTitle(), QStringLiteral("Consulta Saldo Rescisório"));
    EXPECT_EQ(m_janela->Paginas()->tabText(0), QStringLiteral("Empresa"));
    EXPECT_EQ(m_janela->Paginas()->tabText(1), QStringLiteral("Trabalhador"));
    for (QPushButton *b :
         {m_janela->BotaoLocalizar(), m_janela->BotaoImprimir(), m_janela->BotaoExcluir(), m_janela->BotaoFechar()})
        EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(m_janela->BotaoExcluir()->text(), QStringLiteral("Excl&uir"));

    // Column 2 holds each employer's balance total, and column 3 is kept hidden.
    const QTableWidget *empresas = m_janela->GradeEmpresa();
    ASSERT_EQ(empresas->rowCount(), 2);
    EXPECT_EQ(Coluna(empresas, 0), (QStringList{"11.222.333/0001-81", "12.345.678/0001-95"}));
    EXPECT_EQ(Coluna(empresas, 2), (QStringList{"200,00", "40,00"}));
    EXPECT_TRUE(empresas->isColumnHidden(3));
    EXPECT_EQ(empresas->columnWidth(2), 136);

    // The worker page asks for an employer first.
    m_janela->GradeEmpresa()->clearSelection();
    // With the selection cleared the page change is refused. The index snaps back to 0 and a
    // single SR0214 is recorded.
    m_janela->Paginas()->setCurrentIndex(1);
    EXPECT_EQ(m_janela->Paginas()->currentIndex(), 0);
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("SR0214")});

    AbrirTrabalhadores();
    EXPECT_EQ(m_janela->EdtInscricao()->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(m_janela->EdtRazaoSocial()->text(), QStringLiteral("EMPRESA 11222333000181"));
    EXPECT_TRUE(m_janela->EdtRazaoSocial()->isReadOnly());
    // Rows come in name order. The same PIS appears on two rows with different names, so PIS is
    // not a row key here.
    const QTableWidget *trabalhadores = m_janela->GradeTrabalhador();
    ASSERT_EQ(trabalhadores->rowCount(), 4);
    EXPECT_EQ(Coluna(trabalhadores, 1), (QStringList{"ANA SOUZA", "ANA SOUZA LIMA", "BEATRIZ ROCHA", "CARLOS ALVES"}));
    EXPECT_EQ(Coluna(trabalhadores, 0),
              (QStringList{"100.00000.01-6", "100.00000.01-6", "249.99999.99-8", "123.45678.91-9"}));
    EXPECT_EQ(Coluna(trabalhadores, 2), QStringList(4, QStringLiteral("01/03/2010")));
    EXPECT_EQ(Coluna(trabalhadores, 3), QStringList(4, QStringLiteral("01")));
    EXPECT_EQ(Coluna(trabalhadores, 4), (QStringList{"", "", "", "10/05/2024"}));
    // The worker balances add up to the employer's total: 50 + 20 + 30 + 100 = 200,00, the figure
    // shown in the employer grid.
    EXPECT_EQ(Coluna(trabalhadores, 5), (QStringList{"50,00", "20,00", "30,00", "100,00"}));
    EXPECT_EQ(Coluna(trabalhadores, 8), (QStringList{"2", "3", "4", "1"}));
    for (int oculta = 6; oculta <= 8; ++oculta)
        EXPECT_TRUE(trabalhadores->isColumnHidden(oculta));
    // Still only the earlier SR0214, so opening the page with an employer selected asked nothing.
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("SR0214")});
}

TEST_F(JanelaConsultaSaldo, ExclusaoRespondidaNaoNadaMuda)
{
    ASSERT_TRUE(m_janela->Carregar());
    const QStringList antes = Retrato();
    // One "no" for the delete on the employer page and one for the delete on the worker page. Each
    // click consumes one answer.
    dialogos.respostas = {Resposta::Nao, Resposta::Nao};
    m_janela->BotaoExcluir()->click();
    AbrirTrabalhadores();
    m_janela->BotaoExcluir()->click();

    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0036")}));
    EXPECT_EQ(dialogos.mensagens.first().tipo, TTipoDialogo::Confirmacao);
    // Retrato is a snapshot of the stored data. An unchanged snapshot, four worker rows and
    // Excluiu false together show that a refused confirmation touches nothing.
    EXPECT_EQ(Retrato(), antes);
    EXPECT_EQ(m_janela->GradeTrabalhador()->rowCount(), 4);
    EXPECT_FALSE(m_janela->Excluiu());
}

TEST_F(JanelaConsultaSaldo, ExclusaoDeContasPelaJanela)
{
    // The main window's tree, which the deletes keep in step.
    TArvore arvore;
    ASSERT_TRUE(arvore.Preencher());
    DefinirArvoreAtiva(&arvore);
    // True while any tree record is a name change. The test uses it to see the deletes remove the
    // name to confirm.
    const auto alteracaoNaArvore = [&arvore] {
        for (const TRecArvore &r : arvore.Registros())
            if (r.EhAlteracaoNome())
                return true;
        return false;
    };
    // Precondition: the data starts with a name to confirm, so the later false result shows a real
    // change.
    ASSERT_TRUE(alteracaoNaArvore());

    ASSERT_TRUE(m_janela->Carregar());
    AbrirTrabalhadores();
    QTableWidget *trabalhadores = m_janela->GradeTrabalhador();

    // A closed bond's account is refused.
    m_janela->Localizar(QStringLiteral("NOME-BEATRIZ"));
    // The user confirms (SR0036), and the window still refuses with SR0231, leaving all four rows.
    dialogos.respostas = {Resposta::Sim};
    m_janela->BotaoExcluir()->click();
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0231")}));
    EXPECT_EQ(trabalhadores->rowCount(), 4);

    // B's account of the other name: the row goes, the sum drops, the name to confirm leaves the tree.
    dialogos.mensagens.clear();
    m_janela->Localizar(QStringLiteral("NOME-ANA SOUZA LIMA"));
    ASSERT_EQ(Celula(trabalhadores, LinhaSelecionada(trabalhadores), 1), QStringLiteral("ANA SOUZA LIMA"));
    dialogos.respostas = {Resposta::Sim};
    m_janela->BotaoExcluir()->click();
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0068")}));
    EXPECT_EQ(Coluna(trabalhadores, 1), (QStringList{"ANA SOUZA", "BEATRIZ ROCHA", "CARLOS ALVES"}));
    // The employer total drops by the deleted row's balance: 200,00 - 20,00 = 180,00.
    EXPECT_EQ(Celula(m_janela->GradeEmpresa(), 0, 2), QStringLiteral("180,00"));
    EXPECT_FALSE(alteracaoNaArvore());
    EXPECT_TRUE(m_janela->Excluiu());

    // A takes part: out of the collection in the register and in the tree.
    dialogos.mensagens.clear();
    // On the worker page a PIS search only positions the grid.
    m_janela->Localizar(QStringLiteral("PIS/PASEP-%1").arg(PisA));
    dialogos.respostas = {Resposta::Sim};
    m_janela->BotaoExcluir()->click();
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0068")}));
    // The delete reaches both the stored register and the in-memory tree made active above,
    // without a reload.
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora);
    ASSERT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Admissao, PisA, Cnpj));
    EXPECT_EQ(arvore.Atual().Estado, EstadoMovimento::Fora);

    // The second employer's only account: the employers are read again, on their page.
    dialogos.mensagens.clear();
    // Back to page 0 first, because AbrirTrabalhadores searches the employer grid.
    m_janela->Paginas()->setCurrentIndex(0);
    AbrirTrabalhadores(CnpjOutra);
    dialogos.respostas = {Resposta::Sim};
    m_janela->BotaoExcluir()->click();
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0068")}));
    // Deleting an employer's last account leaves it with no workers. The window goes back to the
    // employer page, and the grid, read again, lists only the first employer.
    EXPECT_EQ(m_janela->Paginas()->currentIndex(), 0);
    EXPECT_EQ(Coluna(m_janela->GradeEmpresa(), 0), QStringList{QStringLiteral("11.222.333/0001-81")});
}

TEST_F(JanelaConsultaSaldo, ExclusaoDaEmpresaPelaJanela)
{
    ASSERT_TRUE(m_janela->Carregar());
    QTableWidget *empresas = m_janela->GradeEmpresa();
    // Each question answered yes, each outcome acknowledged.
    dialogos.respostas = {Resposta::Sim, Resposta::Ok, Resposta::Sim, Resposta::Ok};
    m_janela->BotaoExcluir()->click(); // the first employer: C's account is of a closed bond
    // After the first employer's delete, its total falls to the 30,00 of the account that could
    // not go. The second employer keeps its 40,00.
    EXPECT_EQ(Coluna(empresas, 2), (QStringList{"30,00", "40,00"}));
    m_janela->Localizar(QStringLiteral("RAZAO-%1").arg(CnpjOutra));
    m_janela->BotaoExcluir()->click();
    // The first delete ends with SR0362, since one account stayed. The second ends with SR0068,
    // and that employer leaves the grid.
    EXPECT_EQ(dialogos.Codigos(), (QStringList{"SR0036", "SR0362", "SR0036", "SR0068"}));
    EXPECT_EQ(Coluna(empresas, 0), QStringList{QStringLiteral("11.222.333/0001-81")});
    // C's refused account survives, while D's account under the second employer is gone.
    EXPECT_EQ(Contas(PisC), 1);
    EXPECT_EQ(Contas(PisD, CnpjOutra), 0);
}

TEST_F(JanelaConsultaSaldo, LocalizarEmpresaPisETrabalhador)
{
    // A second bond and account for PisA under the other employer make its PIS search ambiguous.
    GravarVinculoOutra(PisA);
    InserirConta(Chave(PisA, Admissao, CnpjOutra), 6, 7.0, 1, 0, QStringLiteral("CARLOS ALVES"));
    ASSERT_TRUE(m_janela->Carregar());

    // By inscription, then by a name not there.
    m_janela->CriterioEmpresa = [] { return QStringLiteral("INSCRICAO-%1").arg(CnpjOutra); };
    m_janela->BotaoLocalizar()->click();
    EXPECT_EQ(Celula(m_janela->GradeEmpresa(), LinhaSelecionada(m_janela->GradeEmpresa()), 0),
              QStringLiteral("12.345.678/0001-95"));
    m_janela->Localizar(QStringLiteral("RAZAO-PADARIA"));
    m_janela->Localizar(QStringLiteral("PIS/PASEP-99999999999"));
    // Each unmatched search, by name or by PIS, gives SR0092 and leaves the window on the employer
    // page.
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("SR0092"), QStringLiteral("SR0092")}));
    EXPECT_EQ(m_janela->Paginas()->currentIndex(), 0);

    // A PIS under two employers: the user picks the second in "Seleção de Conta Saldo".
    QStringList oferecidas;
    // QuandoModal answers the next TfrmSelecaoConsultaSaldo shown modally. It records the offered
    // inscriptions, picks the second row and confirms.
    QuandoModal<TfrmSelecaoConsultaSaldo>([&oferecidas](TfrmSelecaoConsultaSaldo *selecao) {
        oferecidas = Coluna(selecao->Grade(), 0);
        EXPECT_EQ(selecao->windowTitle(), QStringLiteral("Seleção de Conta Saldo"));
        selecao->Grade()->selectRow(1);
        selecao->BotaoOk()->click();
    });
    m_janela->Localizar(QStringLiteral("PIS/PASEP-%1").arg(PisA));
    EXPECT_EQ(oferecidas, (QStringList{"11.222.333/0001-81", "12.345.678/0001-95"}));
    ASSERT_EQ(m_janela->Paginas()->currentIndex(), 1);
    EXPECT_EQ(m_janela->EdtInscricao()->text(), QStringLiteral("12.345.678/0001-95"));
    const QTableWidget *trabalhadores = m_janela->GradeTrabalhador();
    // The worker grid opens at the employer chosen in the dialog, with PisA's row selected.
    EXPECT_EQ(Celula(trabalhadores, LinhaSelecionada(trabalhadores), 0), QStringLiteral("123.45678.91-9"));

    // On the worker page the search positions the grid.
    m_janela->CriterioTrabalhador = [] { return QStringLiteral("NOME-DANIEL"); };
    m_janela->BotaoLocalizar()->click();
    EXPECT_EQ(Celula(trabalhadores, LinhaSelecionada(trabalhadores), 1), QStringLiteral("DANIEL DIAS"));

    // A PIS under one employer opens it at once, without asking.
    m_janela->Paginas()->setCurrentIndex(0);
    // EscolherEmpresa would be called to pick between employers. Failing the test when it is
    // called shows that a PIS under a single employer skips the choice.
    m_janela->EscolherEmpresa = [](const QList<TEmpresaSaldoCarregado> &) {
        ADD_FAILURE() << "uma empresa só não se escolhe";
        return -1;
    };
    m_janela->Localizar(QStringLiteral("PIS/PASEP-%1").arg(PisB));
    EXPECT_EQ(m_janela->EdtInscricao()->text(), QStringLiteral("11.222.333/0001-81"));
    // PisB is shared by two rows, and the first in name order, ANA SOUZA, is the one selected.
    EXPECT_EQ(Celula(trabalhadores, LinhaSelecionada(trabalhadores), 0), QStringLiteral("100.00000.01-6"));
}

TEST_F(JanelaConsultaSaldo, ImprimeNaOrdemDaGrade)
{
    ASSERT_TRUE(m_janela->Carregar());
    // The employers' report.
    const ApoioRelatorio::TVisualizacao empresas =
        ApoioRelatorio::Visualizar([this] { m_janela->BotaoImprimir()->click(); });
    ASSERT_TRUE(empresas.aberta);
    EXPECT_EQ(empresas.relatorio.Titulo, QStringLiteral("Saldo Rescisório por Empresa"));
    ASSERT_EQ(empresas.relatorio.QuantidadeLinhas(), 2);
    EXPECT_EQ(empresas.relatorio.Grupos.first().Linhas.first(),
              (QStringList{"11.222.333/0001-81", "EMPRESA 11222333000181", "200,00"}));

    AbrirTrabalhadores();
    QTableWidget *grade = m_janela->GradeTrabalhador();
    // Clicks add up across cases. Each case starts from the sort the previous one left.
    struct TCaso {
        int coluna;
        int cliques;
        Qt::SortOrder ordem;
        QStringList nomes;
    };
    // Two clicks on balance give descending order (100, 50, 30, 20), one more gives ascending (20,
    // 30, 50, 100), and one on PIS gives ascending PIS with the two rows sharing 100.00000.01-6
    // first.
    const TCaso casos[] = {
        {5, 2, Qt::DescendingOrder, {"CARLOS ALVES", "ANA SOUZA", "BEATRIZ ROCHA", "ANA SOUZA LIMA"}},
        {5, 1, Qt::AscendingOrder, {"ANA SOUZA LIMA", "BEATRIZ ROCHA", "ANA SOUZA", "CARLOS ALVES"}},
        {0, 1, Qt::AscendingOrder, {"ANA SOUZA", "ANA SOUZA LIMA", "CARLOS ALVES", "BEATRIZ ROCHA"}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.coluna);
        for (int i = 0; i < caso.cliques; ++i)
            ClicarTitulo(grade, caso.coluna);
        // An ASSERT inside the loop ends the whole test, since later cases depend on this sort
        // state.
        ASSERT_EQ(grade->horizontalHeader()->sortIndicatorSection(), caso.coluna);
        ASSERT_EQ(grade->horizontalHeader()->sortIndicatorOrder(), caso.ordem);
        EXPECT_EQ(Coluna(grade, 1), caso.nomes);
        const ApoioRelatorio::TVisualizacao vista =
            ApoioRelatorio::Visualizar([this] { m_janela->BotaoImprimir()->click(); });
        ASSERT_TRUE(vista.aberta);
        EXPECT_EQ(vista.relatorio.Titulo, QStringLiteral("Saldo Rescisório por Trabalhador"));
        QStringList impressos;
        // Column 1 of each printed line is the name. The printed order must equal the grid's
        // current order.
        for (const QStringList &linha : vista.relatorio.Grupos.first().Linhas)
            impressos << linha[1];
        EXPECT_EQ(impressos, caso.nomes);
    }
}

TEST_F(JanelaConsultaSaldo, RelatoriosEmPdf)
{
    QTemporaryDir saida;
    ASSERT_TRUE(saida.isValid());
    // Writes the report as PDF into the temporary folder and turns it back into text with
    // pdftotext. Its output is collapsed to single spaces so the expected strings need no layout
    // spacing.
    const auto texto = [&saida](const TRelatorio &relatorio, const QString &nome) {
        const QString pdf = saida.filePath(nome);
        EXPECT_TRUE(GravarPdf(relatorio, pdf));
        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits at most 60 seconds for pdftotext.
        EXPECT_TRUE(leitor.waitForFinished(60000));
        EXPECT_EQ(leitor.exitCode(), 0) << "pdftotext (poppler-utils) é instalado por scripts/install-deps.sh";
        return QString::fromUtf8(leitor.readAllStandardOutput()).simplified();
    };
    const QString empresas = texto(RelatorioSaldoEmpresas(), QStringLiteral("empresas.pdf"));
    // The employer report total is 200,00 + 40,00 = 240,00.
    for (const char *esperado : {"Saldo Rescisório por Empresa", "11.222.333/0001-81 EMPRESA 11222333000181 200,00",
                                 "12.345.678/0001-95 EMPRESA 12345678000195 40,00", "Saldo total: 240,00"})
        EXPECT_TRUE(empresas.contains(QString::fromUtf8(esperado))) << esperado << "\n" << empresas.toStdString();

    const QString trabalhadores =
        texto(RelatorioSaldoTrabalhadores(1, Cnpj, QLatin1String(ConsultaSaldoCarregado::OrdemSaldo), true),
              QStringLiteral("trabalhadores.pdf"));
    EXPECT_TRUE(trabalhadores.contains(QStringLiteral("Empresa: 11.222.333/0001-81 - EMPRESA 11222333000181")))
        << trabalhadores.toStdString();
    EXPECT_TRUE(trabalhadores.contains(QStringLiteral("123.45678.91-9 CARLOS ALVES 01/03/2010 01 10/05/2024 100,00")))
        << trabalhadores.toStdString();
    EXPECT_TRUE(trabalhadores.contains(QStringLiteral("Contas: 4 - Saldo total: 200,00")))
        << trabalhadores.toStdString();
    // Highest balance first.
    const qsizetype carlos = trabalhadores.indexOf(QStringLiteral("CARLOS ALVES"));
    const qsizetype lima = trabalhadores.indexOf(QStringLiteral("ANA SOUZA LIMA"));
    // With the OrdemSaldo order, CARLOS ALVES (100,00) must come before ANA SOUZA LIMA (20,00).
    // Requiring carlos >= 0 rules out a match where both names are missing.
    EXPECT_TRUE(carlos >= 0 && lima > carlos) << trabalhadores.toStdString();
}

TEST_F(JanelaConsultaSaldo, ComandoDaJanelaPrincipal)
{
    // The fixture's window is destroyed so that only the main window and the one its command opens
    // are alive.
    m_janela.reset();
    TfrmPrincipal principal;
    principal.show();
    QAction *acao = principal.Acao({QStringLiteral("E&xibir"), QStringLiteral("&Saldo Rescisório")});
    ASSERT_NE(acao, nullptr);
    ASSERT_TRUE(acao->isEnabled());
    // Counts the tree items whose text equals the name exactly, searching all levels.
    const auto linhasDoNome = [&principal](const char *nome) {
        return principal.Arvore()->findItems(QLatin1String(nome), Qt::MatchExactly | Qt::MatchRecursive).size();
    };
    ASSERT_EQ(linhasDoNome("ANA SOUZA LIMA"), 1); // B's name to confirm
    TArvore &arvore = principal.Registros();
    ASSERT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Admissao, PisA, Cnpj));
    ASSERT_EQ(arvore.Atual().Estado, EstadoMovimento::Participando);

    // The first employer's balances deleted from the window opened by the command.
    QString titulo;
    // The command opens the window modally. This handler deletes the first employer, which is
    // selected on opening, and then closes the window so trigger() returns.
    QuandoModal<TfrmConsultaSaldoCarregadoIS>([&titulo](TfrmConsultaSaldoCarregadoIS *janela) {
        titulo = janela->windowTitle();
        janela->BotaoExcluir()->click();
        janela->BotaoFechar()->click();
    });
    dialogos.respostas = {Resposta::Sim, Resposta::Ok};
    acao->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Consulta Saldo Rescisório"));
    // The same pair as the employer delete in ExclusaoDaEmpresaPelaJanela: a confirmation, then
    // SR0362 because one account stayed.
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0362")}));
    // The tree shows it at once: the name to confirm is gone and A is out of the collection.
    EXPECT_EQ(linhasDoNome("ANA SOUZA LIMA"), 0);
    ASSERT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Admissao, PisA, Cnpj));
    EXPECT_EQ(arvore.Atual().Estado, EstadoMovimento::Fora);
    EXPECT_EQ(arvore.Atual().Icone, IconeArvore::Vinculo);
    dialogos.mensagens.clear();

    // Nothing loaded: the window does not open.
    Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
    acao->trigger();
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("SR0178")});
    EXPECT_EQ(dialogos.mensagens.first().tipo, TTipoDialogo::Informacao);
}

} // namespace
