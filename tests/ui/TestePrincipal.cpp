// The main window over a small register: what each line allows on each tab, and the
// participation commands driven through their menu entries.
#include "../register/ApoioVinculo.h"
#include "../reports/ApoioRelatorio.h"

#include "uEstadoMenus.h"
#include "uPrincipal.h"
#include "unAlteracaoCadastral.h"
#include "unRescisao.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTabBar>
#include <QTreeWidget>

using namespace ApoioVinculo;

namespace
{

// Exercises the main window over a small register: one employer with an open bond (PisA) and a
// marked one (PisB), and a second employer (CnpjOutra) whose only bond (PisC) is closed. The
// Principal fixture builds this register, opens the window and selects tree lines the way a user
// would. Each test then triggers menu actions or window methods and checks three things: the
// recorded messages, the IC_ESTADO_MOVIMENTO stored per bond, and the tree icons. Every bond is
// keyed by this admission date, so the lookups below rely on it.
const TDateTime Admissao = Data(2010, 3, 1);

class Principal : public TTesteVinculo
{
protected:
    // Runs the base setup first, so the register exists before these rows are added; opening the
    // window is left to each test, so rows a test adds still show up when the tree loads.
    void SetUp() override
    {
        TTesteVinculo::SetUp();
        // Adds an employer row under ApoioCadastro::CnpjC with state 'R', separate from the
        // employers whose bonds the tests use.
        Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'ESCRITORIO RESPONSAVEL', 'R')")
                     .arg(ApoioCadastro::CnpjC));
        GravarVinculo(PisA);
        // PisB starts as participating, so the first employer already has a marked bond before any
        // test marks anything.
        GravarVinculo(PisB, Admissao, EstadoMovimento::Participando);
        // A second employer whose only bond is closed.
        InserirEmpresa(CnpjOutra, 515);
        InserirVinculo(1, CnpjOutra, PisC, 1, QStringLiteral("2010-03-01"), EstadoMovimento::Fechado);
    }
    void TearDown() override
    {
        // Destroys the window before the base fixture's own teardown runs, so it does not outlive
        // what SetUp built.
        janela.reset();
        TTesteVinculo::TearDown();
    }

    void AbrirJanela()
    {
        // Assigning replaces and destroys any earlier window, so a test that loops can call this
        // once per iteration and get a fresh tree each time.
        janela = std::make_unique<TfrmPrincipal>();
        janela->show();
    }
    void AbrirRecolhimento() const
    {
        // Without a row here, marking is refused with FE0062 (see
        // MarcarSemRecolhimentoAbertoMostraFE0062); the payment date falls after the 2010
        // admission, so bonds pass the check.
        Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "DT_PAGAMENTO) VALUES (1, %1, '2024-07-01')")
                     .arg(ApoioCadastro::CnpjC));
    }

    // Returns null when no action has that object name; callers dereference the result directly.
    QAction *Acao(const char *nome) const { return janela->findChild<QAction *>(QLatin1String(nome)); }

    // Selects a line on a tab as the user would: 0 the root, else an employer or (with pis) a bond.
    void Selecionar(TAba aba, qint64 inscricao = 0, qint64 pis = 0, const QString &tipo = QStringLiteral("F"))
    {
        // The cast relies on TAba's values matching the tab indices in the window.
        janela->Abas()->setCurrentIndex(static_cast<int>(aba));
        TArvore &arvore = janela->Registros();
        // A failed ASSERT below returns from this helper only, and the calling test goes on with
        // whatever line was current.
        if (inscricao == 0)
            arvore.Primeiro();
        else if (pis == 0)
            ASSERT_TRUE(arvore.LocalizarEmpresa(1, inscricao));
        else
            ASSERT_TRUE(arvore.LocalizarChave(1, 1, tipo, Admissao, pis, inscricao));
        // Hands the located node to the window, which reacts as it would to a click, including
        // menu updates and any questions the line raises.
        janela->Selecionar(arvore.Atual().No);
    }
    int Icone(qint64 inscricao, qint64 pis = 0) const
    {
        TArvore &arvore = janela->Registros();
        // The lookup moves the tree's current record, and Atual() is then read from that position,
        // so calling this can change which record is current.
        const bool achou = pis == 0 ? arvore.LocalizarEmpresa(1, inscricao)
                                    : arvore.LocalizarChave(1, 1, QStringLiteral("F"), Admissao, pis, inscricao);
        // Gives -1 when the line is absent, which never equals an IconeArvore value, so a missing
        // line fails the comparison.
        return achou ? arvore.Atual().Icone : -1;
    }
    int EstadoGravado(qint64 pis, qint64 inscricao = Cnpj) const
    {
        // Builds the table-and-condition part of a query from the bond's key; the default employer
        // is Cnpj, and PisC needs CnpjOutra passed in explicitly.
        return Valor(QStringLiteral("IC_ESTADO_MOVIMENTO"), QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE ") +
                                                                Chave(pis, Admissao, inscricao).Condicao())
            .toInt();
    }
    QStringList Mostradas() const
    {
        QStringList textos;
        // Keeps the first six characters of each text, so a message "FE0062 - ..." reduces to
        // "FE0062" and tests compare codes only.
        for (const auto &m : dialogos.mensagens)
            textos << m.texto.left(6);
        return textos;
    }

    std::unique_ptr<TfrmPrincipal> janela;
};

TEST_F(Principal, CadaLinhaPermiteOsSeusComandos)
{
    // One row per kind of tree line. An action's expected enabled state is its visible flag AND
    // its enabled flag, so a hidden action must also be disabled.
    struct TCaso {
        const char *linha;
        TAba aba;
        qint64 inscricao;
        qint64 pis;
        const char *menu;
        // marcar visível/habilitado, desmarcar visível/habilitado, retirar fechamento
        bool marcarVisivel, marcar, desmarcarVisivel, desmarcar, retirar;
        // novo empresa, novo trabalhador, alterar, excluir, imprimir guia
        bool novoEmpresa, novoTrabalhador, alterar, excluir;
    };
    // A closed line on Movimento shows Marcar but keeps it disabled, and it alone offers to remove
    // the closing, along with the root. Lines on Cadastro hide both marking actions.
    const TCaso casos[] = {
        {"raiz no cadastro", TAba::Cadastro, 0, 0, "mnuContextoRaiz", false, false, false, false, false, true, false,
         true, false},
        {"empresa no cadastro", TAba::Cadastro, Cnpj, 0, "mnuContextoEmpresa", false, false, false, false, false, false,
         true, true, true},
        {"vinculo no cadastro", TAba::Cadastro, Cnpj, PisA, "mnuContextoVinculo", false, false, false, false, false,
         false, false, true, true},
        {"vinculo fechado no cadastro", TAba::Cadastro, CnpjOutra, PisC, "mnuContextoVinculo", false, false, false,
         false, false, false, false, false, true},
        {"raiz no movimento", TAba::Movimento, 0, 0, "mnuContextoMovimento", true, true, true, true, true, false, false,
         false, false},
        {"empresa marcada no movimento", TAba::Movimento, Cnpj, 0, "mnuContextoMovimento", false, false, true, true,
         false, false, false, false, false},
        {"vinculo fora no movimento", TAba::Movimento, Cnpj, PisA, "mnuContextoMovimento", true, true, false, false,
         false, false, false, false, false},
        {"vinculo marcado no movimento", TAba::Movimento, Cnpj, PisB, "mnuContextoMovimento", false, false, true, true,
         false, false, false, false, false},
        {"empresa fechada no movimento", TAba::Movimento, CnpjOutra, 0, "mnuContextoMovimento", true, false, false,
         false, true, false, false, false, false},
        {"vinculo fechado no movimento", TAba::Movimento, CnpjOutra, PisC, "mnuContextoMovimento", true, false, false,
         false, true, false, false, false, false},
    };
    AbrirJanela();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.linha);
        Selecionar(caso.aba, caso.inscricao, caso.pis);
        // The returned TEstadoMenus and the actions' own states are both checked, so the struct
        // and the menus must agree.
        const TEstadoMenus estado = janela->AtualizarMenus();
        EXPECT_EQ(janela->MenuContexto()->objectName(), QLatin1String(caso.menu));
        EXPECT_EQ(Acao("acaoMarcar")->isVisible(), caso.marcarVisivel);
        EXPECT_EQ(Acao("acaoMarcar")->isEnabled(), caso.marcarVisivel && caso.marcar);
        EXPECT_EQ(Acao("acaoDesmarcar")->isVisible(), caso.desmarcarVisivel);
        EXPECT_EQ(Acao("acaoDesmarcar")->isEnabled(), caso.desmarcarVisivel && caso.desmarcar);
        // Removing the closing is visible on every Movimento line; whether it applies is checked
        // through estado.RetirarFechamento.
        EXPECT_EQ(Acao("acaoRetirarFechamento")->isVisible(), caso.aba == TAba::Movimento);
        EXPECT_EQ(estado.RetirarFechamento, caso.retirar);
        EXPECT_EQ(estado.NovoEmpresa, caso.novoEmpresa);
        EXPECT_EQ(estado.NovoTrabalhador, caso.novoTrabalhador);
        EXPECT_EQ(estado.Alterar, caso.alterar);
        EXPECT_EQ(estado.Excluir, caso.excluir);
        // The register commands follow what the line allows.
        EXPECT_EQ(Acao("acaoNovaEmpresa")->isEnabled(), caso.novoEmpresa);
        EXPECT_EQ(Acao("acaoAlterar")->isEnabled(), caso.alterar);
    }
}

TEST_F(Principal, MarcarSemRecolhimentoAbertoMostraFE0062)
{
    AbrirJanela();
    // No collection is opened in this test, so marking is refused and PisA keeps state 0.
    Selecionar(TAba::Movimento, Cnpj, PisA);
    Acao("acaoMarcar")->trigger();
    EXPECT_EQ(Mostradas(), QStringList{QStringLiteral("FE0062")});
    EXPECT_EQ(EstadoGravado(PisA), 0);
}

TEST_F(Principal, MarcarVinculoMudaEstadoEIcones)
{
    // Clears every bond, PisB and the closed PisC included, so the employer's icon starts plain
    // rather than marked or closed.
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
    AbrirRecolhimento();
    AbrirJanela();
    EXPECT_EQ(Icone(Cnpj), IconeArvore::Empresa);
    Selecionar(TAba::Movimento, Cnpj, PisA);
    // The tree icons are then checked without reopening the window, so marking must refresh them
    // in place.
    Acao("acaoMarcar")->trigger();
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << Mostradas().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(EstadoGravado(PisA), 1);
    EXPECT_EQ(Icone(Cnpj, PisA), IconeArvore::VinculoMarcado);
    EXPECT_EQ(Icone(Cnpj), IconeArvore::EmpresaMarcada);
    // The line stays selected and now offers unmarking.
    EXPECT_TRUE(Acao("acaoDesmarcar")->isVisible());
    EXPECT_FALSE(Acao("acaoMarcar")->isVisible());
}

// Records the titles of the progress windows shown while it lives.
struct TJanelasProgresso : QObject {
    QStringList titulos;
    // The filter is installed on the whole application, so it sees Show events of top-level
    // windows created during the trigger; the destructor removes it.
    TJanelasProgresso() { qApp->installEventFilter(this); }
    ~TJanelasProgresso() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *janela = qobject_cast<QWidget *>(objeto);
        if (evento->type() == QEvent::Show && janela && janela->objectName() == QLatin1String("frmProgImporta"))
            titulos << janela->windowTitle();
        // Returning false lets every event go on to its target, so watching never changes
        // behaviour.
        return false;
    }
};

// Marking an employer or the whole tree runs behind the progress window; the tree shows the
// marks once it closes.
TEST_F(Principal, MarcarMuitosAtrasDaJanelaDeProgresso)
{
    // Resets only the marked bonds, so PisC stays closed (2) and the employer that is entirely
    // closed keeps out of the way.
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE "
                            "IC_ESTADO_MOVIMENTO = 1"));
    AbrirRecolhimento();
    for (const bool raiz : {false, true}) {
        SCOPED_TRACE(raiz);
        AbrirJanela();
        if (raiz)
            Selecionar(TAba::Movimento);
        else
            Selecionar(TAba::Movimento, Cnpj);
        // Created after the selection, so only windows shown by the marking are recorded; exactly
        // one title is expected.
        TJanelasProgresso progresso;
        Acao("acaoMarcar")->trigger();
        EXPECT_EQ(progresso.titulos, QStringList{QStringLiteral("Marcação de Participação")});
        EXPECT_TRUE(dialogos.mensagens.isEmpty()) << Mostradas().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(EstadoGravado(PisA), 1);
        EXPECT_EQ(Icone(Cnpj, PisA), IconeArvore::VinculoMarcado);
        EXPECT_EQ(Icone(Cnpj), IconeArvore::EmpresaMarcada);
        // Undoes this round's marks so the next iteration, on the root, starts from the same
        // state.
        Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE "
                                "IC_ESTADO_MOVIMENTO = 1"));
    }
}

TEST_F(Principal, EmpresaTodaFechadaNaoPodeSerModificada)
{
    AbrirRecolhimento();
    AbrirJanela();
    Selecionar(TAba::Movimento, CnpjOutra);
    // Called directly rather than through acaoMarcar, whose enabled state the first test expects
    // to be off for this line; the method itself must refuse with a message.
    janela->MarcarParticipacao();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("O item selecionado não pode ser modificado."));
    // State 2 is the closed state that SetUp stored; it must be unchanged, and so must the icon.
    EXPECT_EQ(EstadoGravado(PisC, CnpjOutra), 2);
    EXPECT_EQ(Icone(CnpjOutra), IconeArvore::EmpresaFechada);
}

TEST_F(Principal, DesmarcarTodosNaRaiz)
{
    AbrirJanela();
    Selecionar(TAba::Movimento);
    // No collection is opened here, so unmarking is expected to work without one.
    Acao("acaoDesmarcar")->trigger();
    EXPECT_EQ(EstadoGravado(PisB), 0);
    EXPECT_EQ(EstadoGravado(PisC, CnpjOutra), 2);
    EXPECT_EQ(Icone(Cnpj), IconeArvore::Empresa);
    EXPECT_EQ(Icone(Cnpj, PisB), IconeArvore::Vinculo);
    // After the only marked bond is cleared, the root has nothing left to unmark.
    EXPECT_FALSE(Acao("acaoDesmarcar")->isEnabled());
}

TEST_F(Principal, CancelarAlteracaoDeNomeMantemALinhaESelecionaOVinculo)
{
    InserirConta(Chave(PisA), 222, 10.0, 1, 0, QStringLiteral("JOSE DA SILVA SOUZA"));
    TAlteracaoCadastral alteracao;
    // Records a pending name change on PisA's account, which the window asks about when that line
    // is selected.
    ASSERT_TRUE(
        alteracao.RegistrarNomeConta(1, Cnpj, PisA, 1, Admissao, QStringLiteral("JOSE DA SILVA SOUZA"), 9, 222));
    AbrirJanela();
    // The queued reply answers the question asked on selection; Cancelar must leave both the
    // selection and the pending change as they were.
    dialogos.respostas = {Resposta::Cancelar};
    Selecionar(TAba::Cadastro, Cnpj, PisA, QStringLiteral("C"));
    // The question is raised after an event is processed, not inside Selecionar, so pending events
    // are run before the checks.
    QApplication::processEvents();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens.first().texto.startsWith(QStringLiteral("990301 - ")));
    EXPECT_EQ(dialogos.mensagens.first().botoes, Botao::SimNaoCancelar);
    EXPECT_EQ(dialogos.mensagens.first().botaoPadrao, 1); // No
    const TRecArvore *selecionada = janela->LinhaSelecionada();
    ASSERT_NE(selecionada, nullptr);
    EXPECT_TRUE(selecionada->EhVinculo());
    EXPECT_EQ(selecionada->PIS, PisA);
    EXPECT_TRUE(janela->Registros().LocalizarChave(1, 1, QStringLiteral("C"), Admissao, PisA, Cnpj));
    // The change stays unconfirmed ('N'), so cancelling neither accepts nor discards it.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL WHERE IC_CONFIRMACAO = 'N'")), 1);
}

TEST_F(Principal, SiteSemEnderecoConfiguradoAvisa)
{
    AbrirJanela();
    Acao("acaoSite")->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    // With no address configured the window warns, and the message contains the name of the
    // missing setting.
    EXPECT_TRUE(dialogos.mensagens.first().texto.contains(QStringLiteral("SITE_NOLVA")));
}

} // namespace

namespace
{

// The four inconsistency entries, in the menu bar and in the tool bar's drop-down, open the report
// of their kind, on either tab.
TEST_F(Principal, EntradasDeInconsistenciaAbremORelatorioDoTipo)
{
    struct TCaso {
        const char *texto;
        const char *nome;
        int tipo;
        const char *titulo;
    };
    // Kinds 1, 3, 2 and 5 get 1, 3, 2 and 5 findings, stored with NU_ARQUIVO equal to the kind, so
    // each report's row count identifies it.
    const TCaso casos[] = {
        {"&Folha de Pagamento", "acaoInconsistenciaFolha", 1, "Relatório de Inconsistências - Folha de Pagamento"},
        {"Fe&chamento", "acaoInconsistenciaFechamento", 3, "Relatório de Inconsistências - Fechamento"},
        {"&Arquivo de Saldo &Rescisório", "acaoInconsistenciaSaldo", 2,
         "Relatório de Inconsistências - Arquivo de Saldo Rescisório"},
        {"Arquivo Guias &Processadas na NOLVA", "acaoInconsistenciaGuiasProcessadas", 5,
         "Relatório de Inconsistências - Arquivo Guias Processadas na NOLVA"},
    };
    // A different number of findings of each kind tells the reports apart by their rows too.
    int numero = 0;
    // numero runs from 1 to 11 across all findings, giving each row its own NU_INCONSISTENCIA.
    for (const TCaso &caso : casos)
        for (int i = 0; i < caso.tipo; ++i)
            Executar(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                                    "NU_ARQUIVO, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL) "
                                    "VALUES (%1, 207, %2, '1', '%3', 'EMPRESA')")
                         .arg(++numero)
                         .arg(caso.tipo)
                         .arg(Cnpj));
    AbrirJanela();
    // The tool bar's Relatórios drop-down is searched for its own Inconsistência submenu, so the
    // check at 329 can compare it with the menu bar entry.
    QAction *relatorios = janela->findChild<QAction *>(QStringLiteral("btnRelatorios"));
    ASSERT_TRUE(relatorios && relatorios->menu());
    QAction *submenuBarra = nullptr;
    for (QAction *a : relatorios->menu()->actions())
        if (a->text() == QStringLiteral("&Inconsistência"))
            submenuBarra = a;
    ASSERT_TRUE(submenuBarra && submenuBarra->menu());
    for (const TAba aba : {TAba::Cadastro, TAba::Movimento}) {
        Selecionar(aba);
        for (const TCaso &caso : casos) {
            SCOPED_TRACE(caso.nome);
            QAction *acao = janela->Acao(
                {QStringLiteral("&Relatórios"), QStringLiteral("&Inconsistência"), QString::fromUtf8(caso.texto)});
            ASSERT_NE(acao, nullptr);
            EXPECT_EQ(acao->objectName(), QLatin1String(caso.nome));
            EXPECT_TRUE(acao->isEnabled());
            // The same QAction object must appear in the tool bar's submenu, so both entries share
            // one action rather than holding copies.
            EXPECT_TRUE(submenuBarra->menu()->actions().contains(acao));
            // Visualizar runs the trigger and captures the report preview it opens; aberta is
            // false if none opened.
            const auto vista = ApoioRelatorio::Visualizar([acao] { acao->trigger(); });
            ASSERT_TRUE(vista.aberta);
            EXPECT_EQ(vista.relatorio.Titulo, QString::fromUtf8(caso.titulo));
            EXPECT_EQ(vista.relatorio.QuantidadeLinhas(), caso.tipo);
            // The tree must be usable again once the report is closed.
            EXPECT_TRUE(janela->Arvore()->isEnabled());
        }
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << Mostradas().join(QLatin1Char(' ')).toStdString();
}

// Bonds refused while marking all: "FE0224" Yes shows the closing's findings, No shows "FE0400".
TEST_F(Principal, RecusadosAoMarcarTodos)
{
    struct TCaso {
        int resposta;
        bool relatorio;
        QStringList mensagens;
    };
    // With Sim the Fechamento report opens after FE0224; with Nao no report opens, and FE0400
    // follows FE0224.
    const TCaso casos[] = {
        {Resposta::Sim, true, {QStringLiteral("FE0224")}},
        {Resposta::Nao, false, {QStringLiteral("FE0224"), QStringLiteral("FE0400")}},
    };
    // A collection paid before the admissions: no bond passes.
    Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                            "DT_PAGAMENTO) VALUES (1, %1, '2009-01-05')")
                 .arg(ApoioCadastro::CnpjC));
    // The collection row is inserted once, before the loop, and both iterations reuse it; each
    // iteration opens a fresh window.
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.resposta);
        AbrirJanela();
        Selecionar(TAba::Movimento);
        // Messages accumulate across iterations, so the previous round's messages are cleared
        // before the reply is queued.
        dialogos.mensagens.clear();
        dialogos.respostas = {caso.resposta};
        const auto vista = ApoioRelatorio::Visualizar([this] { Acao("acaoMarcar")->trigger(); });
        EXPECT_EQ(Mostradas(), caso.mensagens);
        EXPECT_EQ(vista.aberta, caso.relatorio);
        if (caso.relatorio) {
            EXPECT_EQ(vista.relatorio.Titulo, QStringLiteral("Relatório de Inconsistências - Fechamento"));
            // The report must list every finding stored under NU_ARQUIVO 3 by the refused marking,
            // and there must be at least one.
            EXPECT_EQ(vista.relatorio.QuantidadeLinhas(),
                      Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3")));
            EXPECT_GT(vista.relatorio.QuantidadeLinhas(), 0);
        }
    }
}

} // namespace

namespace
{

// The backup commands open their windows, from either tab.
TEST_F(Principal, FerramentasAbremAsJanelasDeCopia)
{
    AbrirJanela();
    const std::pair<const char *, const char *> casos[] = {{"&Fazer Backup", "Backup do Sistema"},
                                                           {"&Restaurar Backup", "Restaurar Backup"}};
    for (const TAba aba : {TAba::Cadastro, TAba::Movimento}) {
        Selecionar(aba);
        for (const auto &[texto, titulo] : casos) {
            QAction *acao = janela->Acao({QStringLiteral("&Ferramentas"), QString::fromUtf8(texto)});
            ASSERT_NE(acao, nullptr) << texto;
            EXPECT_TRUE(acao->isEnabled()) << texto;
            QString aberta;
            // A zero-delay timer runs inside the modal dialog's event loop. It records the active
            // modal's title and closes it so trigger() can return; if no modal opens, aberta stays
            // empty and the check fails.
            QTimer::singleShot(0, [&aberta] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    aberta = modal->windowTitle();
                    modal->close();
                }
            });
            acao->trigger();
            EXPECT_EQ(aberta, QString::fromUtf8(titulo));
        }
    }
}

} // namespace

namespace
{

// The second employer's bond processed by the bank, with its guide settled: bank 1, agency 12345.
void GravarGuiaQuitada(const QString &linha)
{
    // The employer-level return is written first, then the worker record under the same line, so
    // both refer to one settled guide; a failed ASSERT here returns from this helper only.
    TGuiaEmpresa guia;
    guia.CodigoBarras = linha;
    guia.Arquivo = QStringLiteral("202407151230450000000001234567");
    guia.Empresa().TipoInscricao = 1;
    guia.Empresa().Inscricao = QString::number(CnpjOutra);
    guia.Empresa().RazaoSocial = QStringLiteral("OUTRA EMPRESA");
    guia.Banco = QStringLiteral("1");
    guia.Agencia = QStringLiteral("12345");
    guia.DataQuitacao = Data(2024, 7, 16);
    guia.DataProcessamento = Data(2024, 7, 17);
    ASSERT_TRUE(guia.GravarRetorno()) << guia.Mensagem.toStdString();
    TGuiaTrabalhador trabalhador;
    trabalhador.CodigoBarras = linha;
    trabalhador.Vinculo().PIS = PisC;
    trabalhador.Vinculo().Categoria = 1;
    trabalhador.Vinculo().DataAdmissao = Admissao;
    trabalhador.Trabalhador().Nome = QStringLiteral("CARLOS PROCESSADO");
    trabalhador.Rescisao().ParcelaRescisao.Deposito = 100.5;
    ASSERT_TRUE(trabalhador.Gravar()) << trabalhador.Mensagem.toStdString();
}

TEST_F(Principal, ImprimirGuiaProcessadaMostraOComprovanteOuFE0434)
{
    // Moves PisC to state 3, which the final check contrasts with PisA, whose bond is not in that
    // state and cannot ask for a guide.
    Executar(
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE NU_PIS = %1").arg(PisC));
    // The code is built from 3 + 24 + 17 = 44 characters and turned into the typed line under
    // which the guide is stored.
    const QString linha = TUtilitarios::LinhaDigitavel(QStringLiteral("858") + QString(24, QLatin1Char('0')) +
                                                       QStringLiteral("12345678901234567"));
    GravarGuiaQuitada(linha);
    AbrirJanela();
    Selecionar(TAba::Cadastro, CnpjOutra, PisC);
    janela->AtualizarMenus();
    ASSERT_TRUE(Acao("acaoImprimirGuia")->isEnabled());
    const ApoioRelatorio::TVisualizacao vista =
        ApoioRelatorio::Visualizar([this] { Acao("acaoImprimirGuia")->trigger(); });
    EXPECT_TRUE(vista.aberta);
    EXPECT_EQ(vista.titulo, QStringLiteral("Comprovante do Trabalhador"));
    // The receipt is expected to fit on one page, and printing it must show no message.
    EXPECT_EQ(vista.paginas, 1);
    EXPECT_TRUE(Mostradas().isEmpty());

    // Without a settled guide of the bond there is nothing to print.
    Executar(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL"));
    // Once the individual guide rows are deleted, the same action reports FE0434 and opens no
    // preview; Mostradas returns only FE0434 because the first print showed nothing.
    const ApoioRelatorio::TVisualizacao nada =
        ApoioRelatorio::Visualizar([this] { Acao("acaoImprimirGuia")->trigger(); });
    EXPECT_FALSE(nada.aberta);
    EXPECT_EQ(Mostradas(), QStringList{QStringLiteral("FE0434")});

    // A bond that is not processed cannot ask.
    Selecionar(TAba::Cadastro, Cnpj, PisA);
    // Menus are refreshed after the new selection, so the enabled state reflects PisA and not the
    // line chosen before.
    janela->AtualizarMenus();
    EXPECT_FALSE(Acao("acaoImprimirGuia")->isEnabled());
}

} // namespace
