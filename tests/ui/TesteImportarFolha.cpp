// The payroll import from the windows: the main window's command runs it behind the progress
// window and shows the tree with the imported register, a faulty file offers the report and
// stores nothing, and the first-run window imports a file chosen in its dialog and closes.
#include "../files/ApoioFolha.h"
#include "BaseTeste.h"

#include "uEntrada.h"
#include "uImportarFolha.h"
#include "uPrincipal.h"
#include "uProgImporta.h"
#include "unArvore.h"
#include "unImportacaoIndices.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <functional>

using namespace ApoioFolha;

namespace
{

// Runs acao on the first modal window of type T, as soon as one shows.
template <class T> void QuandoModal(std::function<void(T *)> acao)
{
    QTimer::singleShot(10, [acao] {
        if (auto *janela = qobject_cast<T *>(QApplication::activeModalWidget())) {
            acao(janela);
            return;
        }
        QuandoModal<T>(acao);
    });
}

class JanelaFolha : public TBaseTeste
{
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        TImportacaoIndices indices;
        ASSERT_TRUE(indices.Importar(QStringLiteral(TORV_SOURCE_DIR "/tests/data/indices/IND_TORV.ZIP")));
    }

    QString Escrever(const QList<TLinha> &linhas) const
    {
        const QString caminho = Pasta() + QStringLiteral("/TORV.RE");
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(Conteudo(linhas));
        return caminho;
    }

    QStringList Codigos() const
    {
        QStringList codigos;
        for (const auto &m : dialogos.mensagens)
            codigos << m.texto.left(6);
        return codigos;
    }
};

TEST_F(JanelaFolha, ComandoDaJanelaPrincipalImportaEMostraAArvore)
{
    const QString arquivo = Escrever(Limpo());
    TfrmPrincipal janela;
    janela.show();
    janela.DefinirEscolhaFolha([arquivo](QWidget *) { return arquivo; });
    QString titulo;
    QStringList fases;
    QuandoModal<TfrmProgImporta>([&](TfrmProgImporta *progresso) {
        titulo = progresso->windowTitle();
        for (int fase = 1; fase <= 4; ++fase)
            fases << progresso->RotuloFase(fase)->text();
    });
    // Done, and no balance request now.
    dialogos.respostas = {Resposta::Ok, Resposta::Nao};
    QAction *comando = janela.Acao({QStringLiteral("&Arquivo"), QStringLiteral("&Importar Folha")});
    ASSERT_NE(comando, nullptr);
    ASSERT_TRUE(comando->isEnabled());
    comando->trigger();

    EXPECT_EQ(titulo, QStringLiteral("Importação de Folha de Pagamento"));
    EXPECT_EQ(fases, (QStringList{QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
                                  QStringLiteral("Incluindo informações na base"),
                                  QStringLiteral("Preparando visualização da tela")}));
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("990074"), QStringLiteral("990075")}));
    TArvore &arvore = janela.Registros();
    for (const qint64 pis : {PisA, PisB})
        EXPECT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Datas::Codificar(2010, 3, 1), pis, CnpjEmpresa))
            << pis;
    EXPECT_TRUE(janela.isEnabled());
}

TEST_F(JanelaFolha, ArquivoComDefeitosOfereceORelatorioENadaGrava)
{
    QList<TLinha> linhas = Limpo();
    linhas[0].Por(292, QStringLiteral("15062025")); // a Sunday
    const QString arquivo = Escrever(linhas);
    TfrmPrincipal janela;
    janela.show();
    janela.DefinirEscolhaFolha([arquivo](QWidget *) { return arquivo; });
    dialogos.respostas = {Resposta::Nao};
    janela.ImportarFolhaPagamento();

    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("990209"), QStringLiteral("990476")}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1 AND NU_MENSAGEM = 397")), 1);
}

TEST_F(JanelaFolha, JanelaDeEntradaImportaOArquivoEscolhidoEFecha)
{
    const QString arquivo = Escrever(Limpo());
    TfrmEntrada::TAcoes acoes;
    acoes.importarFolha = [](QWidget *pai, const QString &nome) { return ImportarFolha(pai, nome); };
    TfrmEntrada entrada(acoes);
    entrada.show();
    QuandoModal<QFileDialog>([arquivo](QFileDialog *dialogo) {
        dialogo->selectFile(arquivo);
        static_cast<QDialog *>(dialogo)->accept();
    });
    dialogos.respostas = {Resposta::Ok, Resposta::Nao};
    entrada.Avancar();

    EXPECT_EQ(entrada.result(), QDialog::Accepted);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'")), 1);
}

TEST_F(JanelaFolha, DialogoAceitaSoTORVRE)
{
    QFile outro(Pasta() + QStringLiteral("/FOLHA.TXT"));
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.close();
    QuandoModal<QFileDialog>([caminho = outro.fileName()](QFileDialog *dialogo) {
        dialogo->selectFile(caminho);
        static_cast<QDialog *>(dialogo)->accept();
    });
    EXPECT_TRUE(EscolherArquivoFolha(nullptr, QStringLiteral("Selecione")).isEmpty());
}

} // namespace
