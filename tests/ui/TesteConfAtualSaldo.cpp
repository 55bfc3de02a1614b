// The balance load from the main window (file dialog, progress window, outcome, confirmation of
// the accounts held back) and the confirmation window alone.
#include "../calc/TesteMovimentoApoio.h"
#include "ApoioModal.h"

#include "uConfAtualSaldoRescisorio.h"
#include "uPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace ApoioMovimento;

namespace
{

class JanelaCargaSaldo : public TTesteMovimento
{
protected:
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        ASSERT_TRUE(m_saida.isValid());
        Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
        // A takes part: its account waits for the user.
        AtualizarVinculo(PisA, QStringLiteral("IC_ESTADO_MOVIMENTO = 1"));
    }

    // The bank's answer for A and B, made by the generator.
    QString Gerar(const QStringList &opcoes = {}) const
    {
        const QString vinculos = m_saida.filePath(QStringLiteral("vinculos.tsv"));
        QFile lista(vinculos);
        EXPECT_TRUE(lista.open(QIODevice::WriteOnly));
        for (const qint64 pis : {PisA, PisB})
            lista.write(QStringLiteral("1\t%1\t%2\t1\t01032010\t\t%3\n").arg(Cnpj).arg(pis).arg(pis % 1000).toUtf8());
        lista.close();
        const QString arquivo = m_saida.filePath(QStringLiteral("SALDO.KD"));
        QProcess processo;
        processo.start(QStringLiteral("python3"),
                       QStringList{QStringLiteral(TORV_SOURCE_DIR "/tools/gerar_saldo_banco.py"),
                                   QStringLiteral("--vinculos"), vinculos, QStringLiteral("--saida"), arquivo} +
                           opcoes);
        EXPECT_TRUE(processo.waitForFinished(60000));
        EXPECT_EQ(processo.exitCode(), 0);
        return arquivo;
    }
    // The accounts held back by loading the generated file.
    QList<TContaCarga> Retidas() const
    {
        TArqCargaSaldo carga;
        carga.NomeArquivo = Gerar();
        EXPECT_TRUE(carga.Importar());
        return carga.ContasRetidas();
    }
    int Contas(qint64 pis) const
    {
        return Valor(QStringLiteral("COUNT(*)"),
                     QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ") + Chave(pis, Admissao).Condicao())
            .toInt();
    }
    QStringList Codigos() const
    {
        QStringList codigos;
        for (const auto &m : dialogos.mensagens)
            codigos << (m.texto.startsWith(QLatin1String("Confirmar")) ? m.texto : m.texto.left(6));
        return codigos;
    }

    QTemporaryDir m_saida;
};

TEST_F(JanelaCargaSaldo, JanelaDeConfirmacaoGravaSoAsMarcadasDepoisDeConfirmar)
{
    const QList<TContaCarga> retidas = Retidas();
    ASSERT_EQ(retidas.size(), 1);
    TfrmConfAtualSaldoRescisorio janela(retidas);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Confirmação de Atualização de Saldo Rescisório"));
    const QTableWidget *grade = janela.Grade();
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(Celula(grade, 0, 1), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(Celula(grade, 0, 2), QStringLiteral("12345678919"));
    EXPECT_EQ(Celula(grade, 0, 4), QStringLiteral("01/03/2010"));
    EXPECT_EQ(Celula(grade, 0, 5), QStringLiteral("01"));

    // Nothing marked; then marked but not confirmed: nothing stored either way.
    janela.BotaoSalvar()->click();
    janela.BotaoSelecionarTodas()->click();
    EXPECT_TRUE(janela.Marcada(0));
    dialogos.respostas = {Resposta::Nao};
    janela.BotaoSalvar()->click();
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("CT0230"), QStringLiteral("Confirmar dados?")}));
    EXPECT_EQ(Contas(PisA), 0);
    EXPECT_FALSE(janela.Gravou());

    dialogos.respostas = {Resposta::Sim};
    janela.BotaoSalvar()->click();
    EXPECT_TRUE(janela.Gravou());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(Contas(PisA), 1);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora);
}

TEST_F(JanelaCargaSaldo, CargaPelaJanelaPrincipalMostraProgressoEConfirmacao)
{
    const QString arquivo = Gerar();
    CarregarDataEdital();
    TfrmPrincipal janela;
    janela.show();
    QAction *carga = janela.findChild<QAction *>(QStringLiteral("acaoCargaSaldo"));
    ASSERT_NE(carga, nullptr);
    ASSERT_TRUE(carga->isEnabled());

    QString tituloProgresso;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&tituloProgresso] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->objectName() == "frmProgImporta")
            tituloProgresso = modal->windowTitle();
    });
    vigia.start(1);
    int linhasConfirmacao = -1;
    QuandoModal<TfrmConfAtualSaldoRescisorio>([&linhasConfirmacao](TfrmConfAtualSaldoRescisorio *confirmacao) {
        linhasConfirmacao = confirmacao->Grade()->rowCount();
        confirmacao->BotaoSelecionarTodas()->click();
        confirmacao->BotaoSalvar()->click();
    });
    // The outcome, then the confirmation's question. The file is chosen as the command's own
    // dialog would hand it over: a file dialog driven by a test can lose the choice to its
    // reading of the folder.
    dialogos.respostas = {Resposta::Ok, Resposta::Sim};
    const bool mudou = CarregarSaldoRescisorio(&janela, [arquivo](QWidget *) { return arquivo; });
    vigia.stop();
    ASSERT_TRUE(mudou);
    janela.Recarregar();

    EXPECT_EQ(tituloProgresso, QStringLiteral("Importação de Arquivo de Saldo Rescisório"));
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("CT0253"), QStringLiteral("Confirmar dados?")}));
    EXPECT_EQ(linhasConfirmacao, 1);
    EXPECT_EQ(Contas(PisA), 1);
    EXPECT_EQ(Contas(PisB), 1);
    // The tree read again, as the command does after a change: A is out of the collection there too.
    TArvore &arvore = janela.Registros();
    ASSERT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Admissao, PisA, Cnpj));
    EXPECT_EQ(arvore.Atual().Estado, EstadoMovimento::Fora);
}

TEST_F(JanelaCargaSaldo, ArquivoComAchadosOfereceORelatorio)
{
    // B's account is faulty and A's waits for the user: nothing is stored.
    const QString arquivo = Gerar(
        {QStringLiteral("--falha"), QStringLiteral("situacao-pis"), QStringLiteral("--conta"), QStringLiteral("-1")});
    CarregarDataEdital();
    TfrmPrincipal janela;
    janela.show();
    QuandoModal<TfrmConfAtualSaldoRescisorio>([](TfrmConfAtualSaldoRescisorio *confirmacao) { confirmacao->reject(); });
    dialogos.respostas = {Resposta::Ok, Resposta::Nao};
    const bool mudou = CarregarSaldoRescisorio(&janela, [arquivo](QWidget *) { return arquivo; });

    EXPECT_FALSE(mudou);
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("CT0402"), QStringLiteral("CT0209"), QStringLiteral("990476")}));
    EXPECT_EQ(Contas(PisA), 0);
    EXPECT_EQ(Contas(PisB), 0);
}

} // namespace
