// The complementary-data editor: complements of a bond by number, added through the competence
// dialog and deleted, with the totals of the balance base, and the refusals before any dialog.
#include "ApoioEditores.h"
#include "uAdicionarCompetencia.h"
#include "uDadosComplementares.h"
#include "uPainelEditores.h"
#include "unGravacaoComplemento.h"
#include "unTComplementoSaldo.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

using namespace ApoioEditores;
using namespace ApoioVinculo;

namespace
{

// Fixture: every test starts with PisA's bond recorded and EditalComplementos applied, before the
// window is opened.
class DadosComplementares : public TTesteEditores
{
protected:
    void SetUp() override
    {
        TTesteEditores::SetUp();
        GravarVinculo(PisA);
        EditalComplementos();
    }
    void TearDown() override
    {
        // Both dates are reset so the next test does not start with the values set for this one.
        DataEdital = DataVazia;
        DataPagamento = DataVazia;
        TTesteEditores::TearDown();
    }
    void AbrirRecolhimento() const
    {
        // The open collection of the responsible employer. Without it, Adicionar refuses with
        // 430062 before the dialog is reached.
        Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "DT_PAGAMENTO) VALUES (1, %1, '2024-07-01')")
                     .arg(CnpjResponsavel));
    }
    TfrmDadosComplementares *Editor() const { return janela->Painel()->EditorComplemento(); }
    // Opens the window on tab 1 and selects the bond admitted on 2010-03-01. Selecting its node
    // must bring the complement editor to the front of the panel.
    void MostrarVinculo()
    {
        AbrirJanela();
        janela->Abas()->setCurrentIndex(1);
        ASSERT_TRUE(janela->Registros().LocalizarChave(1, 1, QStringLiteral("F"), Data(2010, 3, 1), PisA, Cnpj));
        janela->Selecionar(janela->Registros().Atual().No);
        ASSERT_EQ(janela->Painel()->currentWidget(), Editor());
    }
    // The dialog answered with a competence, as a user would type it.
    void Responder(const QString &mes, const QString &ano, const QString &remuneracao)
    {
        chamadas = 0;
        // Replaces the competence dialog. It counts the calls and accepts only when Conferir finds
        // no fault in the typed values, so a chamadas of 0 shows the dialog was never opened.
        Editor()->DefinirDialogo([this, mes, ano, remuneracao](TComplementoSaldo &c, const QString &) {
            ++chamadas;
            return !GravacaoComplemento::Conferir(c, mes, ano, remuneracao).Falhou();
        });
    }
    QString Celula(int numero, int linha, int coluna) const
    {
        QTableWidgetItem *item = Editor()->Grade(numero)->item(linha, coluna);
        // A missing cell reads as "<vazia>", so it cannot be mistaken for a cell with empty text.
        return item ? item->text() : QStringLiteral("<vazia>");
    }
    qint64 Complementos() const { return Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO")); }
    int chamadas = 0;
};

TEST_F(DadosComplementares, RecusasAntesDoDialogo)
{
    struct TCaso {
        const char *nome;
        bool aberto;
        const char *dissidio;
        const char *codigo;
    };
    // Cases run in order on the same data. The second opens the collection and sets a dissidio
    // date on the bond, and each case has its single code.
    const std::vector<TCaso> casos = {
        {"sem recolhimento aberto", false, nullptr, "430062"},
        {"vinculo com dissidio", true, "2024-07-16", "430277"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.aberto)
            AbrirRecolhimento();
        if (caso.dissidio)
            Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '%1'")
                         .arg(QLatin1String(caso.dissidio)));
        // The window is opened again after each data change.
        MostrarVinculo();
        Responder(QStringLiteral("12"), QStringLiteral("2015"), QStringLiteral("1.000,00"));
        dialogos.mensagens.clear();
        EXPECT_FALSE(Editor()->Adicionar());
        EXPECT_EQ(dialogos.Codigos(), QStringList{QString::fromLatin1(caso.codigo)});
        EXPECT_EQ(chamadas, 0);
        EXPECT_EQ(Complementos(), 0);
    }
}

TEST_F(DadosComplementares, AdicionaNaGradeDoNumeroEAtualizaTotais)
{
    AbrirRecolhimento();
    MostrarVinculo();
    Responder(QStringLiteral("12"), QStringLiteral("2015"), QStringLiteral("1.000,00"));
    dialogos.mensagens.clear();
    EXPECT_TRUE(Editor()->Adicionar());
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("430078")});
    ASSERT_EQ(Editor()->Grade(1)->rowCount(), 1);
    EXPECT_EQ(Celula(1, 0, 0), QStringLiteral("12/2015"));
    EXPECT_EQ(Celula(1, 0, 1), QStringLiteral("1.000,00"));
    // 1.000,00 of remuneration gives 80,00 of deposit. That value fills the row, both totals and
    // the stored column.
    EXPECT_EQ(Celula(1, 0, 2), QStringLiteral("80,00"));
    EXPECT_EQ(Texto(Editor(), "EdtTotNRecolhida"), QStringLiteral("80,00"));
    EXPECT_EQ(Texto(Editor(), "edtTotSaldoResc"), QStringLiteral("80,00"));
    EXPECT_EQ(Valor(QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO")),
              QStringLiteral("80"));

    // The third page takes complement number 3 under its own prefix.
    Editor()->findChild<QTabWidget *>(QStringLiteral("pgcComplementos"))->setCurrentIndex(2);
    Responder(QStringLiteral("12"), QStringLiteral("2015"), QStringLiteral("500,00"));
    dialogos.mensagens.clear();
    EXPECT_TRUE(Editor()->Adicionar());
    // Complement 3 reports with prefix 45, where complement 1 used 43. The total grows by 40,00,
    // from 80,00 to 120,00.
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("450078")});
    EXPECT_EQ(Editor()->Grade(3)->rowCount(), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO WHERE NU_COMPLEMENTO = 3")), 1);
    EXPECT_EQ(Texto(Editor(), "edtTotSaldoResc"), QStringLiteral("120,00"));
}

TEST_F(DadosComplementares, DialogoConfereNaOrdem)
{
    AbrirRecolhimento();
    MostrarVinculo();
    Responder(QStringLiteral("12"), QStringLiteral("2015"), QStringLiteral("1.000,00"));
    // The 12/2015 competence recorded here makes the last case a duplicate.
    ASSERT_TRUE(Editor()->Adicionar());
    struct TCaso {
        const char *mes;
        const char *ano;
        const char *remuneracao;
        const char *codigo;
        const char *foco;
    };
    // Each case keeps the fields that came before the faulty one valid. The code shown and the
    // focused field must belong to the first faulty field, and a repeated competence returns focus
    // to the month.
    const std::vector<TCaso> casos = {
        {"", "2015", "1.000,00", "430278", "cmbMes"},
        {"11", "", "1.000,00", "430279", "cmbAno"},
        {"11", "2015", "0,00", "430274", "edtRemuneracao"},
        {"12", "2015", "1.000,00", "430292", "cmbMes"},
    };
    TComplementoSaldo complemento;
    complemento.DefinirChave(Chave());
    complemento.NumeroComplemento = QStringLiteral("1");
    TfrmAdicionarCompetencia dialogo(complemento, QStringLiteral("43"));
    dialogo.show();
    // The dialog is made the active window so that the focus checks can read where focus moved.
    QApplication::setActiveWindow(&dialogo);
    const QStringList anos = [&dialogo] {
        QStringList a;
        auto *lista = dialogo.findChild<QComboBox *>(QStringLiteral("cmbAno"));
        for (int i = 0; i < lista->count(); ++i)
            a << lista->itemText(i);
        return a;
    }();
    EXPECT_EQ(anos.first(), QStringLiteral("1967"));
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        Digitar(&dialogo, {{QStringLiteral("cmbMes"), QLatin1String(caso.mes)},
                           {QStringLiteral("cmbAno"), QLatin1String(caso.ano)},
                           {QStringLiteral("edtRemuneracao"), QLatin1String(caso.remuneracao)}});
        dialogos.mensagens.clear();
        dialogo.Salvar();
        EXPECT_EQ(dialogos.Codigos(), QStringList{QLatin1String(caso.codigo)});
        EXPECT_EQ(Foco(&dialogo), QLatin1String(caso.foco));
        // A result of 0 means the dialog was neither accepted nor closed by the refusal.
        EXPECT_EQ(dialogo.result(), 0) << "the dialog stays open";
    }
}

TEST_F(DadosComplementares, ExclusaoPerguntaEFalhaNaoApagaNada)
{
    AbrirRecolhimento();
    MostrarVinculo();
    Responder(QStringLiteral("12"), QStringLiteral("2015"), QStringLiteral("1.000,00"));
    ASSERT_TRUE(Editor()->Adicionar());
    auto *paginas = Editor()->findChild<QTabWidget *>(QStringLiteral("pgcComplementos"));

    paginas->setCurrentIndex(1);
    EXPECT_FALSE(Editor()->BotaoExcluir()->isEnabled()) << "the button follows the visible grid";
    dialogos.mensagens.clear();
    Editor()->btnExcluirClick();
    // btnExcluirClick is called directly even with the button disabled. On complement 2's empty
    // page it answers 440290 and asks no confirmation.
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("440290")}) << "an empty page has nothing to delete";

    struct TCaso {
        bool recusar;
        QStringList codigos;
        qint64 ficam;
        int linhas;
    };
    paginas->setCurrentIndex(0);
    Editor()->Grade(1)->clearSelection();
    // With no current cell on page 1, the delete stops at 430290 and the one complement stays.
    Editor()->Grade(1)->setCurrentCell(-1, -1);
    dialogos.mensagens.clear();
    dialogos.respostas = {Resposta::Sim};
    Editor()->btnExcluirClick();
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("430290")}) << "no competence chosen, none deleted";
    EXPECT_EQ(Complementos(), 1);

    for (const TCaso &caso : {TCaso{true, {QStringLiteral("430036"), QStringLiteral("430144")}, 1, 1},
                              TCaso{false, {QStringLiteral("430036"), QStringLiteral("430068")}, 0, 0}}) {
        SCOPED_TRACE(caso.recusar);
        if (caso.recusar)
            Recusar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), QStringLiteral("BEFORE UPDATE"));
        else
            Executar(QStringLiteral("DROP TRIGGER T_TESTE_RECUSA"));
        Editor()->Grade(1)->selectRow(0);
        dialogos.mensagens.clear();
        dialogos.respostas = {Resposta::Sim};
        Editor()->btnExcluirClick();
        EXPECT_EQ(dialogos.Codigos(), caso.codigos);
        EXPECT_EQ(Complementos(), caso.ficam);
        EXPECT_EQ(Editor()->Grade(1)->rowCount(), caso.linhas);
    }
    // Once the only complement is gone, the total returns to 0,00 and the stored deposit column
    // reads back as an empty (null) value.
    EXPECT_EQ(Texto(Editor(), "EdtTotNRecolhida"), QStringLiteral("0,00"));
    EXPECT_EQ(Valor(QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO")),
              QString());
}

} // namespace
