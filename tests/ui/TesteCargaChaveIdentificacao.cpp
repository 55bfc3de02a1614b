// The identification-key occurrence load from the main window: its menu entry, the open dialog,
// the progress window and what the user is told at the end.
#include "../files/ApoioChaveIdentificacao.h"
#include "ApoioModal.h"

#include "uCargaChaveIdentificacao.h"
#include "uDialogoArquivo.h"
#include "uPrincipal.h"
#include "unPastas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <functional>

using namespace ApoioChaveIdentificacao;

namespace
{

class JanelaChaveIdentificacao : public TBaseTeste
{
protected:
    QString Arquivo(const QStringList &linhas) const
    {
        const QString caminho = Pasta() + QStringLiteral("/OCORRENCIA.KD");
        EXPECT_TRUE(GravarArquivo(caminho, linhas));
        return caminho;
    }
    int Trabalhadores() const { return static_cast<int>(Contar(QStringLiteral("SFGTBG21_EMPREGADO_HMLGO"))); }
};

TEST_F(JanelaChaveIdentificacao, MenuCargaAbreODialogoEDizQuantasChavesGravou)
{
    const QString arquivo = Arquivo(TConstrutorChaves::Padrao().Linhas());
    TfrmPrincipal janela;
    janela.show();
    QAction *acao = janela.findChild<QAction *>(QStringLiteral("acaoCargaChaveIdentificacao"));
    ASSERT_NE(acao, nullptr);
    EXPECT_EQ(acao->text(), QStringLiteral("Ocorrência Chave Identificação"));
    ASSERT_TRUE(acao->isEnabled());

    QString titulo, pasta, filtro, proposto, tituloProgresso;
    QuandoModal<TDialogoArquivo>([&](TDialogoArquivo *dialogo) {
        titulo = dialogo->windowTitle();
        proposto = dialogo->selectedFiles().value(0);
        pasta = dialogo->directory().absolutePath();
        filtro = dialogo->nameFilters().join(QLatin1Char(';'));
        dialogo->Tomar(arquivo);
    });
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&tituloProgresso] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->objectName() == "frmProgImporta")
            tituloProgresso = modal->windowTitle();
    });
    vigia.start(1);
    acao->trigger();
    vigia.stop();

    EXPECT_EQ(titulo, QStringLiteral("Selecione o arquivo de ocorrência chave identificação para importação"));
    EXPECT_EQ(pasta, QDir(Pastas::Caminho(QStringLiteral("Arquivos/Arquivo de Ocorrencia"))).absolutePath());
    EXPECT_TRUE(proposto.endsWith(QStringLiteral("/*.KD"))) << proposto.toStdString();
    EXPECT_TRUE(filtro.startsWith(QStringLiteral("Arquivo de Ocorrência Chave Identificação (*.KD")))
        << filtro.toStdString();
    EXPECT_EQ(tituloProgresso, QStringLiteral("Importação de Arquivo Chave Identificação"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoDialogo::Informacao);
    EXPECT_TRUE(dialogos.mensagens[0].texto.contains(
        QStringLiteral("2 chave(s) de identificação gravada(s) para 3 trabalhador(es) em 2 guia(s) de empresa")))
        << dialogos.mensagens[0].texto.toStdString();
    EXPECT_EQ(Trabalhadores(), 3);
}

TEST_F(JanelaChaveIdentificacao, FalhaDizPorQueNadaFoiGravado)
{
    struct TCaso {
        const char *nome;
        std::function<void(QStringList &)> quebrar;
        std::function<void()> preparar;
        QStringList codigos;
    };
    const std::vector<TCaso> casos = {
        {"linha de tipo 41",
         [](QStringList &l) { Por(l[3], 1, QStringLiteral("41")); },
         [] {},
         {QStringLiteral("990385"), QStringLiteral("CT0209"), QStringLiteral("990476")}},
        {"a base recusa um trabalhador",
         [](QStringList &) {},
         [this] {
             Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_CHAVE 'recusado'"));
             Executar(QStringLiteral("CREATE TRIGGER T_TESTE_CHAVE FOR SFGTBG21_EMPREGADO_HMLGO BEFORE INSERT AS "
                                     "BEGIN EXCEPTION E_TESTE_CHAVE; END"));
         },
         {QStringLiteral("990144")}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        dialogos.mensagens.clear();
        dialogos.respostas = {Resposta::Ok, Resposta::Nao};
        QStringList linhas = TConstrutorChaves::Padrao().Linhas();
        caso.quebrar(linhas);
        caso.preparar();
        const QString arquivo = Arquivo(linhas);
        EXPECT_FALSE(CarregarChaveIdentificacao(nullptr, [arquivo](QWidget *) { return arquivo; }));
        EXPECT_EQ(dialogos.Codigos(), caso.codigos);
        EXPECT_EQ(Trabalhadores(), 0);
    }
}

} // namespace
