// The report menu's register entries, in the menu bar and the tool bar's drop-down: each shows its
// report; the workers go through "Selecionar Empresas"; the identification-key occurrence window
// lists the loaded rows, prints the file, and says "RE0087" when nothing was loaded.
#include "../reports/ApoioRelatorio.h"
#include "ApoioCadastroRelatorios.h"
#include "ApoioModal.h"
#include "BaseTeste.h"

#include "uPrincipal.h"
#include "uRelatoriosCadastro.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace
{

namespace A = ApoioCadastroRelatorios;

// Each test opens the main window, with the report database either filled or empty, and reaches
// report entries by their menu path.
class RelatoriosMenu : public TBaseTeste
{
protected:
    void TearDown() override
    {
        // The main window is destroyed before the base fixture's own TearDown runs.
        janela.reset();
        TBaseTeste::TearDown();
    }
    void Abrir(bool preenchido)
    {
        if (preenchido)
            A::Preencher([this](const QString &sql) { Executar(sql); });
        janela = std::make_unique<TfrmPrincipal>();
        janela->show();
    }
    QAction *Entrada(const QStringList &caminho) const
    {
        // Paths are given below "&Relatórios", so callers list only the submenu and entry
        // captions.
        return janela->Acao(QStringList{QStringLiteral("&Relatórios")} + caminho);
    }
    // The same action in the tool bar's drop-down of reports.
    bool NaBarra(QAction *acao) const
    {
        QAction *relatorios = janela->findChild<QAction *>(QStringLiteral("btnRelatorios"));
        QList<QMenu *> menus{relatorios->menu()};
        while (!menus.isEmpty()) {
            QMenu *menu = menus.takeFirst();
            for (QAction *a : menu->actions()) {
                if (a == acao)
                    return true;
                if (a->menu())
                    menus << a->menu();
            }
        }
        return false;
    }
    std::unique_ptr<TfrmPrincipal> janela;
};

TEST_F(RelatoriosMenu, CadaEntradaMostraOSeuRelatorio)
{
    Abrir(true);
    struct TCaso {
        QStringList caminho;
        const char *titulo;
        // Each report's row count includes its total rows.
        int linhas; // rows with the employers' and the grand totals
    };
    const TCaso casos[] = {
        {{QStringLiteral("&Cadastro"), QStringLiteral("&Empresa")}, "Relatório de Empresas Cadastradas", 4},
        {{QStringLiteral("&Cadastro"), QStringLiteral("&Alteração Cadastral")},
         "Relatório de Alterações Cadastrais",
         5},
        {{QStringLiteral("&Ocorrência Arquivo Saldo Rescisório")},
         "Relatório de Ocorrências do Arquivo de Saldo Rescisório",
         8},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.titulo);
        QAction *acao = Entrada(c.caminho);
        ASSERT_NE(acao, nullptr);
        EXPECT_TRUE(acao->isEnabled());
        EXPECT_TRUE(NaBarra(acao));
        // Visualizar runs the trigger and captures the report preview it opens, if any.
        const auto vista = ApoioRelatorio::Visualizar([acao] { acao->trigger(); });
        ASSERT_TRUE(vista.aberta);
        EXPECT_EQ(vista.relatorio.Titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(vista.relatorio.QuantidadeLinhas(), c.linhas);
        // After each report the main window's tree is enabled again.
        EXPECT_TRUE(janela->Arvore()->isEnabled());
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

TEST_F(RelatoriosMenu, TrabalhadoresDasEmpresasSelecionadas)
{
    Abrir(true);
    QAction *acao = Entrada({QStringLiteral("&Cadastro"), QStringLiteral("&Trabalhador")});
    ASSERT_NE(acao, nullptr);
    EXPECT_TRUE(NaBarra(acao));
    int oferecidas = 0;
    // Runs when the company selection opens modally. It counts the companies offered, selects one
    // row and prints, which continues to the report.
    QuandoModal<TfrmSelecionarEmpresas>([&oferecidas](TfrmSelecionarEmpresas *selecao) {
        EXPECT_EQ(selecao->windowTitle(), QStringLiteral("Selecionar Empresas"));
        auto *grade = selecao->findChild<QTableWidget *>(QStringLiteral("dbgEmpresas"));
        oferecidas = grade->rowCount();
        // BETA OBRAS only (the grid is by name).
        grade->selectRow(1);
        selecao->findChild<QPushButton *>(QStringLiteral("btnImprimir"))->click();
    });
    const auto vista = ApoioRelatorio::Visualizar([acao] { acao->trigger(); });
    EXPECT_EQ(oferecidas, 3);
    ASSERT_TRUE(vista.aberta);
    EXPECT_EQ(vista.relatorio.Titulo, QStringLiteral("Relatório de Trabalhadores por Empresa"));
    // One company was chosen, yet the report has two groups; the first is titled with the second
    // company, kEmpresas[1].
    ASSERT_EQ(vista.relatorio.Grupos.size(), 2);
    EXPECT_TRUE(vista.relatorio.Grupos[0].Titulo.endsWith(A::kEmpresas[1]));
    EXPECT_EQ(vista.relatorio.Grupos[0].Linhas[0][1], QStringLiteral("BEATRIZ ROCHA"));

    // Cancelled: no report.
    QuandoModal<TfrmSelecionarEmpresas>([](TfrmSelecionarEmpresas *selecao) {
        selecao->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
    });
    // Cancelling the selection opens no preview.
    EXPECT_FALSE(ApoioRelatorio::Visualizar([acao] { acao->trigger(); }).aberta);
}

TEST_F(RelatoriosMenu, JanelaDaChaveIdentificacaoListaEImprime)
{
    Abrir(true);
    QAction *acao = Entrada({QStringLiteral("Oco&rrência Chave Identificação")});
    ASSERT_NE(acao, nullptr);
    EXPECT_TRUE(NaBarra(acao));
    QStringList arquivos, nomes, chaves;
    // Runs inside the consultation's modal: it reads both grids, then prints, and the preview this
    // opens is the one Visualizar captures, before the window is closed.
    QuandoModal<TfrmConsultaChaveIdentificacao>([&](TfrmConsultaChaveIdentificacao *consulta) {
        EXPECT_EQ(consulta->windowTitle(), QStringLiteral("Consulta Ocorrência Chave Identificação"));
        arquivos = Coluna(consulta->findChild<QTableWidget *>(QStringLiteral("dbgArquivos")), 0);
        auto *trabalhadores = consulta->findChild<QTableWidget *>(QStringLiteral("dbgTrabalhadores"));
        nomes = Coluna(trabalhadores, 2);
        chaves = Coluna(trabalhadores, 4);
        consulta->findChild<QPushButton *>(QStringLiteral("btnImprimir"))->click();
        consulta->findChild<QPushButton *>(QStringLiteral("btnFechar"))->click();
    });
    const auto vista = ApoioRelatorio::Visualizar([acao] { acao->trigger(); });
    EXPECT_EQ(arquivos, QStringList{A::kIdentificadorChave});
    EXPECT_EQ(nomes, (QStringList{"JOSE DA SILVA", "MARIA SOUZA", "BEATRIZ ROCHA"}));
    // The third worker's key cell is empty.
    EXPECT_EQ(chaves, (QStringList{"ABC123DEF456GHI789JKL01", "ZZZ999YYY888XXX777WWW66", ""}));
    ASSERT_TRUE(vista.aberta);
    EXPECT_EQ(vista.relatorio.Titulo, QStringLiteral("Relatório de Ocorrência Chave Identificação"));
    EXPECT_EQ(vista.relatorio.Grupos.size(), 2);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

TEST_F(RelatoriosMenu, SemOcorrenciaChaveMostraRE0087)
{
    Abrir(false);
    QAction *acao = Entrada({QStringLiteral("Oco&rrência Chave Identificação")});
    ASSERT_NE(acao, nullptr);
    // With nothing loaded, the entry opens no preview and shows RE0087 instead, leaving the tree
    // enabled.
    EXPECT_FALSE(ApoioRelatorio::Visualizar([acao] { acao->trigger(); }).aberta);
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("RE0087")});
    EXPECT_TRUE(janela->Arvore()->isEnabled());
}

} // namespace
