// The balance request window: the four buttons and drag and drop of both pairs of grids, the
// worker page of one employer, "&Solicitar" writing the file of the selected bonds, its refusals,
// and the main window's command.
#include "../files/ApoioSelagem.h"
#include "../files/ApoioSolicitacao.h"

#include "uGradeSelecao.h"
#include "uPrincipal.h"
#include "uSolicitacaoIS.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <memory>

using namespace ApoioSolicitacao;

namespace
{

// The texts of one column of a grid, top to bottom.
QStringList Coluna(const QTableWidget *grade, int coluna)
{
    QStringList textos;
    for (int i = 0; i < grade->rowCount(); ++i)
        textos << (grade->item(i, coluna) ? grade->item(i, coluna)->text() : QStringLiteral("<vazia>"));
    return textos;
}

void Destacar(QTableWidget *grade, const QList<int> &linhas)
{
    grade->clearSelection();
    for (const int linha : linhas)
        grade->selectionModel()->select(grade->model()->index(linha, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Drags the data over a grid and drops it there, as the user would; whether the grid took it.
bool Soltar(const QMimeData *dados, TGradeSelecao *destino)
{
    const QPoint ponto = destino->viewport()->rect().center();
    QDragEnterEvent entrada(ponto, Qt::CopyAction | Qt::MoveAction, dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(destino->viewport(), &entrada);
    QDropEvent soltura(QPointF(ponto), Qt::CopyAction | Qt::MoveAction, dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(destino->viewport(), &soltura);
    return entrada.isAccepted() && soltura.isAccepted();
}

// Drops on a grid what a drag of another grid's highlighted rows carries.
bool Soltar(TGradeSelecao *origem, TGradeSelecao *destino)
{
    const std::unique_ptr<QMimeData> dados(origem->model()->mimeData(origem->selectionModel()->selectedIndexes()));
    return dados && Soltar(dados.get(), destino);
}

class JanelaSolicitacao : public TTesteSolicitacao
{
protected:
    void SetUp() override
    {
        TTesteSolicitacao::SetUp();
        janela = std::make_unique<TfrmSolicitacaoIS>();
        ASSERT_TRUE(janela->Carregar()) << janela->Mensagem.toStdString();
        janela->show();
    }
    void TearDown() override
    {
        janela.reset();
        TTesteSolicitacao::TearDown();
    }

    QPushButton *Botao(const QString &nome) const { return janela->findChild<QPushButton *>(nome); }
    TGradeSelecao *Grade(const QString &nome) const { return janela->findChild<TGradeSelecao *>(nome); }
    // Selects the employers by name and shows the worker page of the one named.
    void MostrarTrabalhadores(const QString &razaoSocial)
    {
        Botao(QStringLiteral("btnSelecionarTodosEmpresa"))->click();
        Destacar(janela->GridEmpSel(), {static_cast<int>(Coluna(janela->GridEmpSel(), 1).indexOf(razaoSocial))});
        janela->Paginas()->setCurrentIndex(1);
    }

    std::unique_ptr<TfrmSolicitacaoIS> janela;
};

// One press of a button (or one drop) after highlighting rows of a grid, and both grids after it.
struct TPasso {
    const char *grade; // the grid whose rows are highlighted
    QList<int> linhas; // the rows highlighted
    const char *acao;  // a button's name, or "soltar" to drop the highlighted rows on the partner
    QStringList disponiveis;
    QStringList selecionados;
};

void ExecutarPassos(TfrmSolicitacaoIS &janela, const std::vector<TPasso> &passos, TGradeSelecao *disponiveis,
                    TGradeSelecao *selecionados, int coluna)
{
    for (const TPasso &p : passos) {
        SCOPED_TRACE(std::string(p.acao) + " " + p.grade);
        auto *grade = janela.findChild<TGradeSelecao *>(QLatin1String(p.grade));
        ASSERT_NE(grade, nullptr);
        Destacar(grade, p.linhas);
        if (QLatin1String(p.acao) == QLatin1String("soltar")) {
            EXPECT_TRUE(Soltar(grade, grade->Parceira()));
        } else {
            auto *botao = janela.findChild<QPushButton *>(QLatin1String(p.acao));
            ASSERT_NE(botao, nullptr);
            botao->click();
        }
        EXPECT_EQ(Coluna(disponiveis, coluna), p.disponiveis);
        EXPECT_EQ(Coluna(selecionados, coluna), p.selecionados);
    }
}

TEST_F(JanelaSolicitacao, BotoesEArrastarMovemAsEmpresasCertas)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Solicitação de Arquivo de Saldo Rescisório"));
    EXPECT_EQ(Coluna(janela->GridEmpDisp(), 0),
              (QStringList{"12.345.678/0001-95", "101234567899", "11.222.333/0001-81"}));
    const QStringList todas = {"BETA COMERCIO", "OBRA GAMA", "PADARIA ALFA"};
    const std::vector<TPasso> passos = {
        {"GridEmpDisp", {1}, "btnSelecionarEmpresa", {"BETA COMERCIO", "PADARIA ALFA"}, {"OBRA GAMA"}},
        // The selected keep the listing's order whatever the order they came in.
        {"GridEmpDisp", {0, 1}, "btnSelecionarEmpresa", {}, todas},
        {"GridEmpSel", {2}, "btnDesmarcarEmpresa", {"PADARIA ALFA"}, {"BETA COMERCIO", "OBRA GAMA"}},
        {"GridEmpSel", {}, "btnDesmarcarEmpresa", {"PADARIA ALFA"}, {"BETA COMERCIO", "OBRA GAMA"}},
        {"GridEmpSel", {}, "btnDesmarcarTodosEmpresa", todas, {}},
        {"GridEmpDisp", {}, "btnSelecionarTodosEmpresa", {}, todas},
        {"GridEmpSel", {0, 2}, "soltar", {"BETA COMERCIO", "PADARIA ALFA"}, {"OBRA GAMA"}},
        {"GridEmpDisp", {1}, "soltar", {"BETA COMERCIO"}, {"OBRA GAMA", "PADARIA ALFA"}},
    };
    ExecutarPassos(*janela, passos, janela->GridEmpDisp(), janela->GridEmpSel(), 1);

    // Rows dragged from another pair of grids are not taken.
    Destacar(janela->GridEmpDisp(), {0});
    QMimeData alheio;
    alheio.setData(TGradeSelecao::FormatoMime(), QByteArrayLiteral("GridTrabDisp"));
    EXPECT_FALSE(Soltar(&alheio, janela->GridEmpSel()));
    EXPECT_EQ(Coluna(janela->GridEmpSel(), 1), (QStringList{"OBRA GAMA", "PADARIA ALFA"}));
}

TEST_F(JanelaSolicitacao, TrabalhadoresDaEmpresaSelecionadaComOsMesmosBotoes)
{
    MostrarTrabalhadores(QStringLiteral("PADARIA ALFA"));
    ASSERT_EQ(janela->Paginas()->currentIndex(), 1);
    const TGradeSelecao *selecionados = janela->GridTrabSel();
    const QStringList titulos = {
        selecionados->horizontalHeaderItem(0)->text(), selecionados->horizontalHeaderItem(1)->text(),
        selecionados->horizontalHeaderItem(2)->text(), selecionados->horizontalHeaderItem(3)->text()};
    EXPECT_EQ(titulos, (QStringList{"PIS/PASEP", "Nome", "Admissão", "Categoria"}));
    // Every bond of a selected employer starts selected.
    EXPECT_EQ(Coluna(selecionados, 0), (QStringList{"100.00000.01-6", "123.45678.91-9"}));
    EXPECT_EQ(Coluna(selecionados, 2), (QStringList{"20/11/2012", "01/03/2010"}));
    EXPECT_EQ(Coluna(selecionados, 3), (QStringList{"4", "1"}));

    const QStringList ambos = {"ANA LIMA", "JOSE DA SILVA"};
    const std::vector<TPasso> passos = {
        {"GridTrabSel", {0}, "btnDesmarcarTrabalhador", {"ANA LIMA"}, {"JOSE DA SILVA"}},
        {"GridTrabDisp", {0}, "btnSelecionarTrabalhador", {}, ambos},
        {"GridTrabSel", {}, "btnDesmarcarTodosTrabalhador", ambos, {}},
        {"GridTrabDisp", {}, "btnSelecionarTodosTrabalhador", {}, ambos},
        {"GridTrabSel", {1}, "soltar", {"JOSE DA SILVA"}, {"ANA LIMA"}},
    };
    ExecutarPassos(*janela, passos, janela->GridTrabDisp(), janela->GridTrabSel(), 1);

    // Each employer keeps its own choice: another one shows all its bonds, this one keeps its own.
    janela->Paginas()->setCurrentIndex(0);
    MostrarTrabalhadores(QStringLiteral("BETA COMERCIO"));
    EXPECT_EQ(Coluna(janela->GridTrabSel(), 1), QStringList{"JOSE DA SILVA"});
    EXPECT_TRUE(Coluna(janela->GridTrabDisp(), 1).isEmpty());
    janela->Paginas()->setCurrentIndex(0);
    Destacar(janela->GridEmpSel(), {2});
    janela->Paginas()->setCurrentIndex(1);
    EXPECT_EQ(Coluna(janela->GridTrabSel(), 1), QStringList{"ANA LIMA"});
    EXPECT_EQ(Coluna(janela->GridTrabDisp(), 1), QStringList{"JOSE DA SILVA"});
}

TEST_F(JanelaSolicitacao, PaginaDeTrabalhadoresPedeExatamenteUmaEmpresa)
{
    struct TCaso {
        const char *nome;
        QList<int> selecionar; // rows of GridEmpDisp moved to the selected
        QList<int> destacar;   // rows of GridEmpSel highlighted
        const char *mensagem;  // "" when the page opens
        QStringList trabalhadores;
    };
    const std::vector<TCaso> casos = {
        {"nenhuma selecionada", {}, {}, "SS0116", {}},
        {"duas selecionadas, nenhuma destacada", {0, 2}, {}, "SS0116", {}},
        {"duas destacadas", {0, 2}, {0, 1}, "SS0403", {}},
        {"uma de duas destacada", {0, 2}, {1}, "", {"ANA LIMA", "JOSE DA SILVA"}},
        {"a única selecionada", {1}, {}, "", {"CARLOS SOUZA"}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        dialogos.mensagens.clear();
        janela->Paginas()->setCurrentIndex(0);
        Botao(QStringLiteral("btnDesmarcarTodosEmpresa"))->click();
        Destacar(janela->GridEmpDisp(), caso.selecionar);
        if (!caso.selecionar.isEmpty())
            Botao(QStringLiteral("btnSelecionarEmpresa"))->click();
        Destacar(janela->GridEmpSel(), caso.destacar);
        janela->Paginas()->setCurrentIndex(1);
        const bool abre = *caso.mensagem == '\0';
        EXPECT_EQ(janela->Paginas()->currentIndex(), abre ? 1 : 0);
        EXPECT_EQ(dialogos.Codigos(), abre ? QStringList() : QStringList{QLatin1String(caso.mensagem)});
        if (abre) {
            EXPECT_EQ(Coluna(janela->GridTrabSel(), 1), caso.trabalhadores);
        }
    }
}

TEST_F(JanelaSolicitacao, SolicitarGravaOArquivoDosVinculosSelecionados)
{
    MostrarTrabalhadores(QStringLiteral("PADARIA ALFA"));
    Destacar(janela->GridTrabSel(), {1});
    Botao(QStringLiteral("btnDesmarcarTrabalhador"))->click();
    dialogos.arquivoSalvar = Destino();

    Botao(QStringLiteral("btnSolicitar"))->click();
    // The user is told where the request was written.
    ASSERT_EQ(dialogos.mensagens.size(), 1) << dialogos.Codigos().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoDialogo::Informacao);
    EXPECT_TRUE(dialogos.mensagens[0].texto.contains(QStringLiteral("3 vínculo(s)")));
    EXPECT_TRUE(dialogos.mensagens[0].texto.endsWith(QDir::toNativeSeparators(QFileInfo(Destino()).absoluteFilePath())))
        << dialogos.mensagens[0].texto.toStdString();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_FALSE(janela->isVisible());
    ASSERT_EQ(dialogos.arquivosPedidos.size(), 1);
    const QStringList pedido = dialogos.arquivosPedidos[0].split(QLatin1Char('|'));
    EXPECT_EQ(QDir(pedido.value(1)).absolutePath(),
              QDir(Pasta()).absoluteFilePath(QStringLiteral("Arquivos/Solicitacao de Saldo")));
    EXPECT_EQ(pedido.value(2), QStringLiteral("SolicitacaoIS.KDF"));
    EXPECT_EQ(pedido.value(3), QStringLiteral("Arquivo de Solicitação de Saldo Rescisório (*.KDF)"));

    // The bond left out is neither in the file nor in the registry.
    QStringList vinculos;
    for (const QString &linha : LinhasSeladas(Destino(), janela->Identificador()))
        if (linha.startsWith(QLatin1Char('2')))
            vinculos << linha.mid(2, 25);
    EXPECT_EQ(vinculos,
              (QStringList{"1234567800019512345678919", "0010123456789924999999998", "1122233300018110000000016"}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO")), 3);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO WHERE NU_INSCRICAO_ENVIO = %1 AND NU_PIS_ENVIO = %2")
                         .arg(CnpjA)
                         .arg(PisA)),
              0);
}

TEST_F(JanelaSolicitacao, SolicitarRecusadoNaoGravaNadaEMantemAJanela)
{
    TSelagemQueFalha selagemQueFalha;
    struct TCaso {
        const char *nome;
        std::function<void()> preparar;
        const char *mensagem;
        int arquivosPedidos;
    };
    const std::vector<TCaso> casos = {
        {"nenhuma empresa selecionada", [] {}, "SS0116", 0},
        {"empresa sem trabalhador selecionado",
         [this] {
             MostrarTrabalhadores(QStringLiteral("OBRA GAMA"));
             Botao(QStringLiteral("btnDesmarcarTodosTrabalhador"))->click();
         },
         "SS0228", 0},
        {"a selagem falha",
         [this, &selagemQueFalha] {
             Botao(QStringLiteral("btnSelecionarTodosEmpresa"))->click();
             InstalarSelagem(&selagemQueFalha);
         },
         "SS0491", 1},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        janela = std::make_unique<TfrmSolicitacaoIS>();
        ASSERT_TRUE(janela->Carregar());
        janela->show();
        dialogos.mensagens.clear();
        dialogos.arquivosPedidos.clear();
        dialogos.arquivoSalvar = Destino();
        caso.preparar();
        Botao(QStringLiteral("btnSolicitar"))->click();
        EXPECT_EQ(dialogos.Codigos(), QStringList{QLatin1String(caso.mensagem)});
        EXPECT_EQ(dialogos.arquivosPedidos.size(), caso.arquivosPedidos);
        EXPECT_TRUE(janela->isVisible());
        EXPECT_TRUE(Botao(QStringLiteral("btnSolicitar"))->isEnabled());
        EXPECT_EQ(LinhasDoRegistro(), 0);
        EXPECT_TRUE(ArquivosDaSaida().isEmpty());
        InstalarSelagem(&TSelagemEnvelope::Padrao());
    }
}

// ------------------------------------------------------------------------------ from the main window

class PrincipalSolicitacao : public TTesteSolicitacao
{
protected:
    // Triggers the command; the title of the window it opened (closed at once), or empty.
    QString Acionar()
    {
        TfrmPrincipal principal;
        principal.show();
        QAction *acao = principal.findChild<QAction *>(QStringLiteral("acaoSolicitacaoSaldo"));
        EXPECT_NE(acao, nullptr);
        if (!acao)
            return {};
        EXPECT_TRUE(acao->isEnabled());
        EXPECT_EQ(principal.Acao({QStringLiteral("&Ferramentas"), QStringLiteral("&Gerar"),
                                  QStringLiteral("Solicitação de Saldo &Rescisório")}),
                  acao);
        QString titulo;
        // Bound to the main window, so that it never outlives this call when no window opened.
        QTimer::singleShot(0, &principal, [&titulo] {
            if (auto *janela = qobject_cast<TfrmSolicitacaoIS *>(QApplication::activeModalWidget())) {
                titulo =
                    janela->windowTitle() + QStringLiteral(" (%1 empresas)").arg(janela->GridEmpDisp()->rowCount());
                janela->reject();
            }
        });
        acao->trigger();
        return titulo;
    }
};

TEST_F(PrincipalSolicitacao, AbreAJanelaOuAvisaQueNaoHaOQueSolicitar)
{
    EXPECT_EQ(Acionar(), QStringLiteral("Solicitação de Arquivo de Saldo Rescisório (3 empresas)"));
    EXPECT_TRUE(dialogos.Codigos().isEmpty());

    // Employers without bonds: the window has nothing to offer.
    Executar(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO"));
    Executar(QStringLiteral("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO"));
    EXPECT_EQ(Acionar(), QString());
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("SS0088")});

    // Nothing under the root.
    dialogos.mensagens.clear();
    Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'"));
    EXPECT_EQ(Acionar(), QString());
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("SS0088")});
}

} // namespace
