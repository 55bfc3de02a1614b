// The payroll import from the windows: the main window's command runs it behind the progress
// window and shows the tree with the imported register, a faulty file offers the report and
// stores nothing, and the first-run window imports a file chosen in its dialog and closes.
#include "../files/ApoioFolha.h"
#include "ApoioModal.h"
#include "BaseTeste.h"

#include "uDialogoArquivo.h"
#include "uEntrada.h"
#include "uImportarFolha.h"
#include "uImportarIndices.h"
#include "uJanelasIniciais.h"
#include "uPrincipal.h"
#include "uProgImporta.h"
#include "unArvore.h"
#include "unEnvelope.h"
#include "unImportacaoIndices.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <functional>

using namespace ApoioFolha;

namespace
{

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
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("990074"), QStringLiteral("990075")}));
    TArvore &arvore = janela.Registros();
    for (const qint64 pis : {PisA, PisB})
        EXPECT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Datas::Codificar(2010, 3, 1), pis, CnpjEmpresa))
            << pis;
    EXPECT_TRUE(janela.isEnabled());
}

TEST_F(JanelaFolha, SimPedeOSaldoDosTrabalhadoresImportados)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TORV_ZEVSELO), Pasta() + QStringLiteral("/libzevselo.so")));
    InstalarSelagem(&TSelagemEnvelope::Padrao());
    const QString arquivo = Escrever(Limpo());
    dialogos.arquivoSalvar = Pasta() + QStringLiteral("/SolicitacaoIS.KDF");
    dialogos.respostas = {Resposta::Ok, Resposta::Sim};
    EXPECT_TRUE(ImportarFolha(nullptr, arquivo));
    InstalarSelagem(nullptr);

    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.Codigos().mid(0, 2), (QStringList{QStringLiteral("990074"), QStringLiteral("990075")}));
    // Written, and the user is told where.
    EXPECT_TRUE(dialogos.mensagens[2].texto.endsWith(QDir::toNativeSeparators(dialogos.arquivoSalvar)))
        << dialogos.mensagens[2].texto.toStdString();
    ASSERT_TRUE(QFile::exists(dialogos.arquivoSalvar));
    // The request carries the two imported bonds, registered under its file.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO WHERE NU_PIS_ENVIO IN (%1, %2)").arg(PisA).arg(PisB)), 2);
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

    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("990209"), QStringLiteral("990476")}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1 AND NU_MENSAGEM = 397")), 1);
}

TEST_F(JanelaFolha, JanelaDeEntradaImportaOArquivoEscolhidoEFecha)
{
    const QString arquivo = Escrever(Limpo());
    TfrmEntrada::TAcoes acoes;
    acoes.escolherFolha = [arquivo](QWidget *) { return arquivo; };
    acoes.importarFolha = [](QWidget *pai, const QString &nome) { return ImportarFolha(pai, nome); };
    TfrmEntrada entrada(acoes);
    entrada.show();
    dialogos.respostas = {Resposta::Ok, Resposta::Nao};
    entrada.Avancar();

    EXPECT_EQ(entrada.result(), QDialog::Accepted);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'")), 1);
}

TEST_F(JanelaFolha, DialogosDeArquivoDizemPorQueRecusamOutroNome)
{
    for (const char *nome : {"FOLHA.TXT", "TORV.RE", "indices.zip", "IND_TORV.ZIP"}) {
        QFile arquivo(Pasta() + QLatin1Char('/') + QLatin1String(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
    const struct {
        const char *dialogo;
        std::function<QString()> escolher;
        const char *recusado;
        const char *motivo;
        const char *aceito;
    } casos[] = {
        {"folha", [] { return EscolherArquivoFolha(nullptr, QStringLiteral("Selecione")); }, "FOLHA.TXT", "TORV.RE",
         "TORV.RE"},
        {"índices", [] { return EscolherPacoteIndices(nullptr); }, "indices.zip", "IND_TORV.ZIP", "IND_TORV.ZIP"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.dialogo);
        dialogos.mensagens.clear();
        bool ficouAberto = false;
        QuandoModal<TDialogoArquivo>([&](TDialogoArquivo *dialogo) {
            EXPECT_FALSE(dialogo->Tomar(Pasta() + QLatin1Char('/') + QLatin1String(caso.recusado)));
            ficouAberto = dialogo->isVisible();
            EXPECT_TRUE(dialogo->Tomar(Pasta() + QLatin1Char('/') + QLatin1String(caso.aceito)));
        });
        EXPECT_EQ(caso.escolher(), Pasta() + QLatin1Char('/') + QLatin1String(caso.aceito));
        EXPECT_TRUE(ficouAberto);
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_TRUE(dialogos.mensagens[0].texto.contains(QLatin1String(caso.motivo)))
            << dialogos.mensagens[0].texto.toStdString();
    }
}

// A fresh install: the delivered database holds no indices.
class EntradaSemIndices : public TBaseTeste
{
};

TEST_F(EntradaSemIndices, JanelaDeEntradaOfereceOsIndicesAntesDaFolha)
{
    const QString pacote = QStringLiteral(TORV_SOURCE_DIR "/tests/data/indices/IND_TORV.ZIP");
    const QString arquivo = Pasta() + QStringLiteral("/TORV.RE");
    QFile folha(arquivo);
    ASSERT_TRUE(folha.open(QIODevice::WriteOnly));
    folha.write(Conteudo(Limpo()));
    folha.close();
    ASSERT_FALSE(TImportacaoIndices::IndicesCarregados());

    const struct {
        const char *nome;
        QList<int> respostas;
        QStringList depoisDaPergunta;
        bool folhaPedida;
    } casos[] = {
        {"não importa os índices", {Resposta::Nao}, {}, false},
        // The indices, their outcome, then the payroll import's end and no balance request.
        {"importa os índices e segue para a folha",
         {Resposta::Sim, Resposta::Ok, Resposta::Ok, Resposta::Nao},
         {QStringLiteral("TI0074"), QStringLiteral("990074"), QStringLiteral("990075")},
         true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        dialogos.mensagens.clear();
        dialogos.respostas = caso.respostas;
        bool folhaPedida = false;
        TfrmEntrada::TAcoes acoes = AcoesEntrada();
        acoes.escolherFolha = [&](QWidget *) {
            folhaPedida = true;
            return arquivo;
        };
        acoes.importarIndices = [pacote](QWidget *pai) {
            ImportarIndices(pai, [pacote](QWidget *) { return pacote; });
        };
        TfrmEntrada entrada(acoes);
        entrada.show();
        entrada.Avancar();

        ASSERT_FALSE(dialogos.mensagens.isEmpty());
        EXPECT_TRUE(dialogos.mensagens[0].texto.contains(QStringLiteral("pacote de índices do FGTS")))
            << dialogos.mensagens[0].texto.toStdString();
        EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoDialogo::Confirmacao);
        EXPECT_EQ(dialogos.Codigos().mid(1), caso.depoisDaPergunta);
        EXPECT_EQ(folhaPedida, caso.folhaPedida);
        EXPECT_EQ(entrada.result() == QDialog::Accepted, caso.folhaPedida);
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), caso.folhaPedida ? 2 : 0);
    }
}

TEST_F(JanelaFolha, SoUmArquivoTORVREEAceito)
{
    for (const char *nome : {"TORV.RE", "torv.re", "Torv.Re", "FOLHA.TXT", "TORV.RE.bak", "TORV"}) {
        QFile arquivo(Pasta() + QLatin1Char('/') + QLatin1String(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
    const struct {
        const char *nome;
        bool aceito;
    } casos[] = {{"TORV.RE", true},     {"torv.re", true}, {"Torv.Re", true}, {"FOLHA.TXT", false},
                 {"TORV.RE.bak", false}, {"TORV", false},   {"ausente/TORV.RE", false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(ArquivoFolhaAceito(Pasta() + QLatin1Char('/') + QLatin1String(caso.nome)), caso.aceito);
    }
    ASSERT_TRUE(QDir(Pasta()).mkpath(QStringLiteral("d/TORV.RE")));
    EXPECT_FALSE(ArquivoFolhaAceito(Pasta() + QStringLiteral("/d/TORV.RE"))); // a folder of that name is no file
}

} // namespace
