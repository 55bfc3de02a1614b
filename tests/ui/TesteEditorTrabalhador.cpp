// The worker editor: its checks in order on both pages with the focus on the failing field, the
// worker, bond and rescission data stored together or not at all, Cancel, the stored worker found
// by PIS, and the complements removed when a collective agreement is entered.
#include "ApoioEditores.h"
#include "ApoioModal.h"
#include "uFuncionarios.h"
#include "uOcorrenciaSaldo.h"
#include "uPainelEditores.h"
#include "uSaldoFinsRescisorios.h"

#include <QCoreApplication>
#include <QTabWidget>

using namespace ApoioEditores;
using namespace ApoioVinculo;

namespace
{

const TValores TrabalhadorValido = {
    {QStringLiteral("edtPisPasep"), QStringLiteral("10000000016")},
    {QStringLiteral("cmbCategoria"), QStringLiteral("01")},
    {QStringLiteral("edtNome"), QStringLiteral("MARIA DAS DORES")},
    {QStringLiteral("cmbSexo"), QStringLiteral("2")},
    {QStringLiteral("cmbGrauIns"), QStringLiteral("07")},
    {QStringLiteral("edtCPF"), QStringLiteral("111.444.777-35")},
    {QStringLiteral("cmbCBO"), QStringLiteral("212405")},
    {QStringLiteral("edtCTPS"), QStringLiteral("1234567")},
    {QStringLiteral("edtSerie"), QStringLiteral("12345")},
    {QStringLiteral("dtDataNasc"), QStringLiteral("10/05/1980")},
    {QStringLiteral("dtAdmissao"), QStringLiteral("01/03/2010")},
    {QStringLiteral("dtOpcao"), QStringLiteral("01/03/2010")},
    {QStringLiteral("dtMovimentacao"), QStringLiteral("15/06/2024")},
    {QStringLiteral("cmbMovimentacao"), QStringLiteral("I1")},
    {QStringLiteral("cmbAviso"), QStringLiteral("1")},
    {QStringLiteral("edtHTrab"), QStringLiteral("44")},
    {QStringLiteral("cmbVagas"), QStringLiteral("N")},
    {QStringLiteral("cmbSaque"), QStringLiteral("01")},
    {QStringLiteral("edtAntResc"), QStringLiteral("3.000,00")},
    {QStringLiteral("edtRescisao"), QStringLiteral("3.000,00")},
    {QStringLiteral("CmbIndPensao"), QStringLiteral("N")},
};

class EditorTrabalhador : public TTesteEditores
{
protected:
    TfrmFuncionarios *Editor() const { return janela->Painel()->EditorTrabalhador(); }
    void Novo()
    {
        SelecionarEmpresa(Cnpj);
        Comando("acaoNovoTrabalhador");
    }
    void SelecionarVinculo(qint64 pis)
    {
        ASSERT_TRUE(janela->Registros().LocalizarChave(1, 1, QStringLiteral("F"), Data(2010, 3, 1), pis, Cnpj));
        janela->Selecionar(janela->Registros().Atual().No);
    }
    bool Habilitado(const char *nome) const
    {
        auto *campo = Editor()->findChild<QWidget *>(QLatin1String(nome));
        return campo && campo->isEnabled();
    }
    // A bond whose balance came from two bank accounts: one counted (1.000,00) and one whose name
    // differs from the register (234,56), left out by the bank's refresh.
    void VinculoComContas(qint64 pis = PisA) const
    {
        GravarVinculo(pis);
        InserirConta(Chave(pis), 111, 1000.00, 1);
        InserirConta(Chave(pis), 222, 234.56, 2);
        TTrabalhador t;
        ASSERT_TRUE(t.AtualizarSaldoRescisorio(1, 1, Data(2010, 3, 1), pis, Cnpj));
    }
    QString SaldoGravado(qint64 pis = PisA) const
    {
        return Valor(QStringLiteral("VR_SALDO_RESCISORIO"),
                     QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(pis));
    }
    qint64 Linhas(const char *tabela) const
    {
        return Contar(QStringLiteral("%1 WHERE NU_PIS = %2").arg(QLatin1String(tabela)).arg(PisB));
    }
};

TEST_F(EditorTrabalhador, ConfereCamposNaOrdemComFocoNaPaginaDoCampo)
{
    struct TCaso {
        const char *campo;
        const char *valor;
        const char *codigo;
        const char *foco;
        int pagina;
    };
    const std::vector<TCaso> casos = {
        {"edtPisPasep", "10000000017", "400109", "edtPisPasep", 0},
        {"edtCPF", "11144477736", "400038", "edtCPF", 0},
        {"edtNome", "", "400093", "edtNome", 0},
        {"cmbSexo", "", "400121", "cmbSexo", 0},
        {"cmbGrauIns", "", "400071", "cmbGrauIns", 0},
        {"edtCTPS", "", "400098", "edtCTPS", 0},
        {"dtDataNasc", "", "400329", "dtDataNasc", 0},
        {"dtDataNasc", "31/02/1980", "400055", "dtDataNasc", 0},
        {"dtAdmissao", "", "400039", "dtAdmissao", 0},
        {"dtAdmissao", "32/13/2010", "400046", "dtAdmissao", 0},
        {"dtOpcao", "", "400057", "dtOpcao", 0},
        {"dtMovimentacao", "", "400050", "dtMovimentacao", 0},
        {"dtDissidio", "99/99/2024", "400048", "dtDissidio", 1},
        {"CmbIndPensao", "P", "400183", "edtValorPensao", 1},
        {"edtAntResc", "3000.50", "400011", "edtAntResc", 1},
        {"edtCTPS", "12345678", "400099", "edtCTPS", 0},
    };
    AbrirJanela();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.valor);
        Novo();
        ASSERT_EQ(janela->Painel()->currentWidget(), Editor());
        Digitar(Editor(), TrabalhadorValido);
        Digitar(Editor(), {{QString::fromLatin1(caso.campo), QString::fromLatin1(caso.valor)}});
        dialogos.mensagens.clear();
        Clicar(Editor(), "btnSalvar");
        EXPECT_EQ(dialogos.Codigos(), QStringList{QString::fromLatin1(caso.codigo)});
        EXPECT_EQ(Foco(Editor()), QString::fromLatin1(caso.foco));
        EXPECT_EQ(Editor()->Paginas()->currentIndex(), caso.pagina);
        EXPECT_EQ(Linhas("SFGTBG03_EMPREGADO"), 0);
        Clicar(Editor(), "btnCancelar");
    }
}

// The pension value field takes the largest amount written in full; a percentage above 100 or an
// amount above 999.999.999.999.999 is refused on it.
TEST_F(EditorTrabalhador, PensaoAcimaDoMaximoRecusadaNoCampo)
{
    struct TCaso {
        const char *tipo;
        const char *valor;
        const char *codigo;
    };
    const std::vector<TCaso> casos = {
        {"P", "100,01", "400378"},
        {"V", "999.999.999.999.999,99", "400011"},
        {"V", "1.000.000.000.000.000", "400011"},
    };
    AbrirJanela();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.tipo) + " " + caso.valor);
        Novo();
        Digitar(Editor(), TrabalhadorValido);
        Digitar(Editor(), {{QStringLiteral("CmbIndPensao"), QLatin1String(caso.tipo)}});
        Digitar(Editor(), {{QStringLiteral("edtValorPensao"), QLatin1String(caso.valor)}});
        EXPECT_EQ(Texto(Editor(), "edtValorPensao"), QLatin1String(caso.valor)) << "typed in full";
        dialogos.mensagens.clear();
        Clicar(Editor(), "btnSalvar");
        EXPECT_EQ(dialogos.Codigos(), QStringList{QString::fromLatin1(caso.codigo)});
        EXPECT_EQ(Foco(Editor()), QStringLiteral("edtValorPensao"));
        EXPECT_EQ(Editor()->Paginas()->currentIndex(), 1);
        EXPECT_EQ(Linhas("SFGTBG03_EMPREGADO"), 0);
        Clicar(Editor(), "btnCancelar");
    }
    // The largest amount is stored.
    Novo();
    Digitar(Editor(), TrabalhadorValido);
    Digitar(Editor(), {{QStringLiteral("CmbIndPensao"), QStringLiteral("V")}});
    Digitar(Editor(), {{QStringLiteral("edtValorPensao"), QStringLiteral("999.999.999.999.999,00")}});
    dialogos.mensagens.clear();
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("400146"), QStringLiteral("400078")}));
    EXPECT_EQ(Valor(QStringLiteral("VR_PENSAO_ALMNA"),
                    QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(PisB)),
              QStringLiteral("999999999999999"));
}

TEST_F(EditorTrabalhador, NovoGravaOsTresRegistrosJuntosOuNenhum)
{
    AbrirJanela();
    Recusar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), QStringLiteral("BEFORE INSERT"));
    Novo();
    Digitar(Editor(), TrabalhadorValido);
    dialogos.mensagens.clear();
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("400146"), QStringLiteral("400144")}));
    EXPECT_EQ(Linhas("SFGTBG03_EMPREGADO"), 0);
    EXPECT_EQ(Linhas("SFGTBG04_VINCULO_EMPREGATICIO"), 0);
    EXPECT_FALSE(LinhasVisiveis().contains(QStringLiteral("MARIA DAS DORES")));

    Executar(QStringLiteral("DROP TRIGGER T_TESTE_RECUSA"));
    dialogos.mensagens.clear();
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("400146"), QStringLiteral("400078")}));
    EXPECT_EQ(Linhas("SFGTBG03_EMPREGADO"), 1);
    EXPECT_EQ(Linhas("SFGTBG04_VINCULO_EMPREGATICIO"), 1);
    EXPECT_EQ(Linhas("SFGTBG06_INFORMACAO_RESCISAO"), 1);
    EXPECT_TRUE(LinhasVisiveis().contains(QStringLiteral("MARIA DAS DORES")));
    EXPECT_EQ(janela->Registros().Atual().PIS, PisB);
    EXPECT_TRUE(janela->Arvore()->isEnabled());
}

TEST_F(EditorTrabalhador, AlteracaoCanceladaRestauraEGravadaRenomeia)
{
    GravarVinculo(PisA);
    AbrirJanela();
    SelecionarVinculo(PisA);
    EXPECT_EQ(Texto(Editor(), "edtNome"), QStringLiteral("JOSE DA SILVA"));
    Comando("acaoAlterar");
    EXPECT_FALSE(Editor()->findChild<QLineEdit *>(QStringLiteral("edtPisPasep"))->isEnabled());
    Digitar(Editor(), {{QStringLiteral("edtNome"), QStringLiteral("JOSE DE SOUZA")}});
    Clicar(Editor(), "btnCancelar");
    EXPECT_EQ(Texto(Editor(), "edtNome"), QStringLiteral("JOSE DA SILVA"));

    Comando("acaoAlterar");
    Digitar(Editor(), {{QStringLiteral("edtNome"), QStringLiteral("JOSE DE SOUZA")}});
    dialogos.mensagens.clear();
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("400147"), QStringLiteral("400001")}));
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA)),
              QStringLiteral("JOSE DE SOUZA"));
    EXPECT_TRUE(LinhasVisiveis().contains(QStringLiteral("JOSE DE SOUZA")));
}

// The bond's key cannot change in an alteration: a failed check on a key field leaves it locked,
// and whatever its field holds, the stored key is the one rewritten.
TEST_F(EditorTrabalhador, ChaveTravadaNaAlteracaoMesmoAposRecusa)
{
    GravarVinculo(PisA);
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_OPCAO = '2011-01-01'"));
    AbrirJanela();
    SelecionarVinculo(PisA);
    Comando("acaoAlterar");
    dialogos.mensagens.clear();
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("400056")});
    for (const char *chave : {"edtPisPasep", "cmbCategoria", "dtAdmissao", "dtOpcao"})
        EXPECT_FALSE(Editor()->findChild<QWidget *>(QLatin1String(chave))->isEnabled()) << chave;
    Clicar(Editor(), "btnCancelar");

    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_OPCAO = '2010-03-01'"));
    SelecionarVinculo(PisA);
    Comando("acaoAlterar");
    Digitar(Editor(), {{QStringLiteral("edtNome"), QStringLiteral("JOSE DE SOUZA")},
                       {QStringLiteral("edtHTrab"), QStringLiteral("40")},
                       {QStringLiteral("dtAdmissao"), QStringLiteral("01/04/2010")},
                       {QStringLiteral("dtOpcao"), QStringLiteral("01/04/2010")}});
    dialogos.mensagens.clear();
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("400147"), QStringLiteral("400001")}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE DT_ADMISSAO_VINCULO = '2010-03-01' AND "
                                    "DT_OPCAO = '2010-03-01' AND QT_HORAS_TRBS_SMNA = 40")),
              1);
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO")),
              QStringLiteral("JOSE DE SOUZA"));
}

// A bond deleted meanwhile: the alteration says 0144, changes nothing and leaves the tree alone.
TEST_F(EditorTrabalhador, AlteracaoDeVinculoQueSumiuFalhaSemMudarNada)
{
    GravarVinculo(PisA);
    AbrirJanela();
    SelecionarVinculo(PisA);
    Comando("acaoAlterar");
    Digitar(Editor(), {{QStringLiteral("edtNome"), QStringLiteral("JOSE DE SOUZA")}});
    Executar(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO"));
    dialogos.mensagens.clear();
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("400147"), QStringLiteral("400144")}));
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO")),
              QStringLiteral("JOSE DA SILVA"));
    EXPECT_FALSE(LinhasVisiveis().contains(QStringLiteral("JOSE DE SOUZA")));
}

// A paste that does not fit is refused whole with a message; an amount that is not one stays as
// typed for the check to refuse, one that is gets the Brazilian format.
TEST_F(EditorTrabalhador, ColagemLongaRecusadaEValorNaoReescrito)
{
    AbrirJanela();
    Novo();
    auto *nome = Editor()->findChild<QLineEdit *>(QStringLiteral("edtNome"));
    nome->setText(QStringLiteral("JOSE"));
    nome->setCursorPosition(4);
    dialogos.mensagens.clear();
    nome->insert(QStringLiteral(" DA SILVA") + QString(70, QLatin1Char('X')));
    QCoreApplication::processEvents();
    EXPECT_EQ(nome->text(), QStringLiteral("JOSE"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens.first().texto.contains(QStringLiteral("70"))) << "the field's width is said";
    nome->insert(QStringLiteral(" DA SILVA"));
    EXPECT_EQ(nome->text(), QStringLiteral("JOSE DA SILVA")) << "what fits is taken";

    struct TCaso {
        const char *digitado;
        const char *mostrado;
    };
    const TCaso casos[] = {
        {"3000.50", "3000.50"}, {"1,234.56", "1,234.56"}, {"3000,5", "3.000,50"}, {"R$ 1.500,00", "1.500,00"}};
    auto *valor = Editor()->findChild<QLineEdit *>(QStringLiteral("edtRescisao"));
    for (const TCaso &caso : casos) {
        valor->setText(QString::fromUtf8(caso.digitado));
        emit valor->editingFinished();
        EXPECT_EQ(valor->text(), QString::fromUtf8(caso.mostrado)) << caso.digitado;
    }
    Clicar(Editor(), "btnCancelar");
}

// A new bond of a stored worker rewrites his name: every line of his bonds shows the new one.
TEST_F(EditorTrabalhador, NovoVinculoDeTrabalhadorCadastradoRenomeiaSuasLinhas)
{
    GravarVinculo(PisA);
    AbrirJanela();
    Novo();
    TValores novo = TrabalhadorValido;
    novo[QStringLiteral("edtPisPasep")] = QString::number(PisA);
    novo[QStringLiteral("edtNome")] = QStringLiteral("JOSE DA SILVA SANTOS");
    novo[QStringLiteral("dtAdmissao")] = QStringLiteral("01/03/2012");
    novo[QStringLiteral("dtOpcao")] = QStringLiteral("01/03/2012");
    Digitar(Editor(), novo);
    dialogos.mensagens.clear();
    Clicar(Editor(), "btnSalvar");
    // Leaving the PIS for "&Salvar" finds the stored worker; No keeps the name typed.
    EXPECT_EQ(dialogos.Codigos(),
              (QStringList{QStringLiteral("400453"), QStringLiteral("400146"), QStringLiteral("400078")}));
    EXPECT_EQ(LinhasVisiveis().filter(QStringLiteral("JOSE DA SILVA SANTOS")).size(), 2)
        << LinhasVisiveis().join(QLatin1Char('|')).toStdString();
}

TEST_F(EditorTrabalhador, DissidioRemoveComplementosSoAposConfirmar)
{
    GravarVinculo(PisA);
    Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                            "VR_REMUNERACAO, VR_DEPOSITO) VALUES (1, %1, %2, 1, '2010-03-01', 1, 2015, 5, 1000, 80)")
                 .arg(Cnpj)
                 .arg(PisA));
    AbrirJanela();
    const QString complementos = QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1").arg(PisA);
    const QString dissidio =
        QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1 AND DT_DISSIDIO IS NOT NULL").arg(PisA);
    struct TCaso {
        int resposta;
        qint64 complementosFicam;
        qint64 dissidioGravado;
    };
    for (const TCaso &caso : {TCaso{Resposta::Nao, 1, 0}, TCaso{Resposta::Sim, 0, 1}}) {
        SCOPED_TRACE(caso.resposta);
        SelecionarVinculo(PisA);
        Comando("acaoAlterar");
        Digitar(Editor(), {{QStringLiteral("dtDissidio"), QStringLiteral("16/07/2024")},
                           {QStringLiteral("edtVrDissidio"), QStringLiteral("5.000,00")},
                           {QStringLiteral("edtAntResc"), QStringLiteral("0,00")},
                           {QStringLiteral("edtRescisao"), QStringLiteral("0,00")}});
        dialogos.mensagens.clear();
        dialogos.respostas = {caso.resposta};
        Clicar(Editor(), "btnSalvar");
        ASSERT_FALSE(dialogos.mensagens.isEmpty());
        EXPECT_EQ(dialogos.Codigos().first(), QStringLiteral("400371"));
        EXPECT_EQ(dialogos.mensagens.first().botaoPadrao, 1) << "No is the default";
        EXPECT_EQ(Contar(complementos), caso.complementosFicam);
        EXPECT_EQ(Contar(dissidio), caso.dissidioGravado);
        if (caso.resposta == Resposta::Nao)
            Clicar(Editor(), "btnCancelar");
    }
    EXPECT_EQ(Valor(QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"),
                    QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(PisA)),
              QString());
}

TEST_F(EditorTrabalhador, PisDeTrabalhadorCadastradoTrazSeusDados)
{
    GravarVinculo(PisA);
    AbrirJanela();
    struct TCaso {
        const char *nomeDigitado;
        int resposta;
        const char *nome;
        QStringList codigos;
    };
    const std::vector<TCaso> casos = {
        {"", Resposta::Nao, "JOSE DA SILVA", {}},
        {"OUTRO NOME", Resposta::Nao, "OUTRO NOME", {QStringLiteral("400453")}},
        {"OUTRO NOME", Resposta::Sim, "JOSE DA SILVA", {QStringLiteral("400453")}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.resposta);
        Novo();
        Digitar(Editor(), {{QStringLiteral("edtNome"), QString::fromLatin1(caso.nomeDigitado)},
                           {QStringLiteral("edtPisPasep"), QString::number(PisA)}});
        dialogos.mensagens.clear();
        dialogos.respostas = {caso.resposta};
        Editor()->SairPIS();
        EXPECT_EQ(dialogos.Codigos(), caso.codigos);
        EXPECT_EQ(Texto(Editor(), "edtNome"), QString::fromLatin1(caso.nome));
        if (QString::fromLatin1(caso.nome) == QLatin1String("JOSE DA SILVA")) {
            EXPECT_EQ(Texto(Editor(), "dtDataNasc"), QStringLiteral("10/05/1980"));
            EXPECT_EQ(TUtilitarios::ExtrairDigitos(Texto(Editor(), "edtCPF")), QStringLiteral("11144477735"));
        }
        Clicar(Editor(), "btnCancelar");
    }
}

// Leaving the PIS for "&Cancelar" asks nothing; for another field the stored worker is found.
TEST_F(EditorTrabalhador, SairDoPisParaCancelarNaoProcuraOTrabalhador)
{
    GravarVinculo(PisA);
    AbrirJanela();
    for (const bool cancelar : {true, false}) {
        SCOPED_TRACE(cancelar);
        Novo();
        Digitar(Editor(), {{QStringLiteral("edtNome"), QStringLiteral("OUTRO NOME")},
                           {QStringLiteral("edtPisPasep"), QString::number(PisA)}});
        Editor()->findChild<QLineEdit *>(QStringLiteral("edtPisPasep"))->setFocus();
        dialogos.mensagens.clear();
        dialogos.respostas = {Resposta::Nao};
        if (cancelar)
            Editor()->BotaoCancelar()->setFocus();
        else
            Editor()->findChild<QLineEdit *>(QStringLiteral("edtNome"))->setFocus();
        EXPECT_EQ(dialogos.Codigos(), cancelar ? QStringList() : QStringList{QStringLiteral("400453")});
        Clicar(Editor(), "btnCancelar");
    }
}

TEST_F(EditorTrabalhador, ExclusaoDoVinculoPerguntaERemoveDaArvore)
{
    GravarVinculo(PisA);
    AbrirJanela();
    SelecionarVinculo(PisA);
    dialogos.respostas = {Resposta::Sim};
    Comando("acaoExcluir");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("400036"), QStringLiteral("400068")}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 0);
    EXPECT_FALSE(LinhasVisiveis().contains(QStringLiteral("JOSE DA SILVA")));
}

// The balance button follows where the balance comes from; the occurrence button the bond's state
// and the mode.
TEST_F(EditorTrabalhador, BotoesDeSaldoSeguemAOrigemEOEstado)
{
    VinculoComContas(PisA);
    GravarVinculo(PisB);
    VinculoComContas(PisC);
    Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '2024-07-16', VR_DISSIDIO = 5000 "
                            "WHERE NU_PIS = %1")
                 .arg(PisC));
    struct TCaso {
        qint64 pis;
        int estado;
        bool ocorrenciaNaConsulta;
        bool finsResc;
        bool saldoEmpregador;
    };
    const TCaso casos[] = {
        {PisA, 0, true, true, false},   // accounts: the bank's balance, reviewed through the button
        {PisB, 0, true, false, true},   // no account: the employer informs it
        {PisC, 0, true, false, false},  // collective agreement: no balance base
        {PisA, 2, false, false, false}, // closed: neither button
    };
    AbrirJanela();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(caso.pis).arg(caso.estado).toStdString());
        Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = %1 WHERE NU_PIS = %2")
                     .arg(caso.estado)
                     .arg(caso.pis));
        janela->Recarregar();
        SelecionarVinculo(caso.pis);
        EXPECT_EQ(Habilitado("btnOcorrenciaSaldo"), caso.ocorrenciaNaConsulta);
        if (caso.estado != 0)
            continue;
        Comando("acaoAlterar");
        EXPECT_TRUE(Habilitado("btnOcorrenciaSaldo"));
        EXPECT_EQ(Habilitado("btnFinsResc"), caso.finsResc);
        EXPECT_EQ(Habilitado("EdtSaldoRescInfoEmp"), caso.saldoEmpregador);
        Clicar(Editor(), "btnCancelar");
    }
    Novo();
    EXPECT_FALSE(Habilitado("btnOcorrenciaSaldo")) << "a new bond has no balance yet";
    EXPECT_FALSE(Habilitado("btnFinsResc"));
    Clicar(Editor(), "btnCancelar");
}

// A balance apart from the sum of the bank's accounts asks "0414" (Yes the default). No stores it
// as it is; Yes opens the accounts, whose chosen sum goes into the bank's field, and stores
// nothing until saved again.
TEST_F(EditorTrabalhador, SaldoDiferenteDasContasPerguntaEAbreAsContas)
{
    VinculoComContas();
    AbrirJanela();
    SelecionarVinculo(PisA);
    Comando("acaoAlterar");
    EXPECT_EQ(Texto(Editor(), "EdtSaldoResc"), QStringLiteral("1.000,00"));
    dialogos.mensagens.clear();
    dialogos.respostas = {Resposta::Nao, Resposta::Sim};
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(),
              (QStringList{QStringLiteral("400414"), QStringLiteral("400147"), QStringLiteral("400001")}));
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.first().botaoPadrao, 0) << "Yes is the default";
    EXPECT_EQ(SaldoGravado(), QStringLiteral("1000"));

    SelecionarVinculo(PisA);
    Comando("acaoAlterar");
    QStringList visto;
    QuandoModal<TfrmSaldoFinsRescisorios>([&visto](TfrmSaldoFinsRescisorios *dialogo) {
        auto *grade = dialogo->findChild<QTableWidget *>(QStringLiteral("grdContas"));
        const auto campo = [dialogo](const char *nome) {
            return dialogo->findChild<QLineEdit *>(QLatin1String(nome))->text();
        };
        visto << Coluna(grade, 1).join(QLatin1Char(' ')) << Coluna(grade, 4).join(QLatin1Char(' '))
              << QString::number(grade->item(0, 0)->checkState()) + QString::number(grade->item(1, 0)->checkState())
              << campo("edtSaldoAtual") << campo("edtSomaContas") << campo("edtSaldoEscolhido");
        grade->item(1, 0)->setCheckState(Qt::Checked);
        visto << campo("edtSaldoEscolhido");
        Fotografar(*dialogo, "saldo-fins-rescisorios");
        dialogo->findChild<QPushButton *>(QStringLiteral("btnConfirmar"))->click();
    });
    dialogos.mensagens.clear();
    dialogos.respostas = {Resposta::Sim};
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("400414")});
    EXPECT_EQ(visto, (QStringList{QStringLiteral("111 222"), QStringLiteral("1.000,00 234,56"), QStringLiteral("20"),
                                  QStringLiteral("1.000,00"), QStringLiteral("1.234,56"), QStringLiteral("1.000,00"),
                                  QStringLiteral("1.234,56")}));
    EXPECT_EQ(Texto(Editor(), "EdtSaldoResc"), QStringLiteral("1.234,56"));
    EXPECT_EQ(Editor()->Paginas()->currentIndex(), 1);
    EXPECT_TRUE(Editor()->BotaoSalvar()->isVisible()) << "still in alteration";
    Fotografar(*Editor(), "trabalhador-dados-financeiros");
    EXPECT_EQ(SaldoGravado(), QStringLiteral("1000"));

    dialogos.mensagens.clear();
    dialogos.respostas = {Resposta::Sim};
    Clicar(Editor(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("400147"), QStringLiteral("400001")}));
    EXPECT_EQ(SaldoGravado(), QStringLiteral("1234.56"));
}

// The occurrence window lists every row the bank left for the bond, accounts not found included,
// with what was said about each; a bond without rows says so and opens nothing.
TEST_F(EditorTrabalhador, OcorrenciaSaldoMostraCadaContaDoVinculo)
{
    VinculoComContas();
    InserirConta(Chave(), 0, 0.0, 0, 3);
    InserirConta(Chave(), 444, 0.0, 1, 1);
    Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET NU_SITUACAO_CONTA_EMPRESA = 1 WHERE "
                            "NU_EMPREGADO_NOLVA = 444"));
    Executar(
        QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET AA_MAIOR_COMPETENCIA = 2024, "
                       "MM_MAIOR_COMPETENCIA = 5, DT_GRAVACAO_ARQUIVO = '2024-06-03' WHERE NU_EMPREGADO_NOLVA = 111"));
    GravarVinculo(PisB);
    AbrirJanela();
    SelecionarVinculo(PisA);
    QStringList visto;
    QuandoModal<TfrmOcorrenciaSaldo>([&visto](TfrmOcorrenciaSaldo *ocorrencias) {
        auto *grade = ocorrencias->findChild<QTableWidget *>(QStringLiteral("grdOcorrencias"));
        for (int linha = 0; linha < grade->rowCount(); ++linha) {
            QStringList celulas;
            for (int coluna = 0; coluna < grade->columnCount(); ++coluna)
                celulas << Celula(grade, linha, coluna);
            visto << celulas.join(QLatin1Char('|'));
        }
        visto << ocorrencias->findChild<QLineEdit *>(QStringLiteral("edtSomaSaldos"))->text();
        Fotografar(*ocorrencias, "ocorrencia-saldo");
        ocorrencias->findChild<QPushButton *>(QStringLiteral("btnFechar"))->click();
    });
    dialogos.mensagens.clear();
    Clicar(Editor(), "btnOcorrenciaSaldo");
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(
        visto,
        (QStringList{QStringLiteral("|JOSE DA SILVA|||0,00|Conta não localizada na NOLVA"),
                     QStringLiteral("111|JOSE DA SILVA|05/2024|03/06/2024|1.000,00|Conta regular"),
                     QStringLiteral("222|JOSE DA SILVA|||234,56|Nome diverge do cadastro: saldo fora do valor base"),
                     QStringLiteral("444|JOSE DA SILVA|||0,00|Empresa sem conta vinculada de FGTS cadastrada na "
                                    "NOLVA; Conta sem saldo (situação 1)"),
                     QStringLiteral("1.234,56")}))
        << visto.join(QLatin1Char('\n')).toStdString();

    SelecionarVinculo(PisB);
    Clicar(Editor(), "btnOcorrenciaSaldo");
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("400092")});
}

} // namespace
