// The processed-guides answer loaded from the main window: the progress window of its kind, the
// outcome, and the tree read again with the processed bond's icon; a refused answer offers the
// inconsistency report.
#include "../files/ApoioFechamento.h"
#include "../files/ApoioRetorno.h"
#include "ApoioModal.h"

#include "uPrincipal.h"
#include "uProgImporta.h"
#include "uRetornoGuia.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace ApoioMovimento;

namespace
{

class JanelaRetornoGuia : public TTesteFechamento
{
protected:
    void SetUp() override
    {
        TTesteFechamento::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        QString identificador;
        FecharLendo(identificador, m_linhas);
    }

    // Loads the answer from the main window, as its command does; the progress window's title and
    // phase labels as shown.
    bool Carregar(TfrmPrincipal &janela, const QStringList &resposta)
    {
        const QString arquivo = ApoioRetorno::Gravar(m_saida.filePath(QStringLiteral("RETORNO.KD")), resposta);
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            if (auto *modal = qobject_cast<TfrmProgImporta *>(QApplication::activeModalWidget())) {
                m_titulo = modal->windowTitle();
                m_fases = {modal->RotuloFase(1)->text(), modal->RotuloFase(2)->text(), modal->RotuloFase(3)->text()};
                m_tipo = modal->Tipo();
            }
        });
        vigia.start(1);
        const bool mudou = CarregarRetornoGuias(&janela, [arquivo](QWidget *) { return arquivo; });
        vigia.stop();
        return mudou;
    }

    QStringList m_linhas;
    QString m_titulo;
    QStringList m_fases;
    int m_tipo = 0;
};

TEST_F(JanelaRetornoGuia, CargaPelaJanelaPrincipalProcessaOVinculoNaArvore)
{
    CarregarDataEdital();
    TfrmPrincipal janela;
    janela.show();
    QAction *comando = janela.findChild<QAction *>(QStringLiteral("acaoRetornoGuias"));
    ASSERT_NE(comando, nullptr);
    EXPECT_TRUE(comando->isEnabled());
    EXPECT_EQ(comando, janela.Acao({QStringLiteral("&Ferramentas"), QStringLiteral("&Carga"),
                                    QStringLiteral("Guias &Processadas na NOLVA")}));

    dialogos.respostas = {Resposta::Ok};
    ASSERT_TRUE(Carregar(janela, ApoioRetorno::Processado(m_linhas)));
    janela.Recarregar();

    EXPECT_EQ(m_tipo, 4);
    EXPECT_EQ(m_titulo, QStringLiteral("Importação de Arquivo Processado"));
    EXPECT_EQ(m_fases, (QStringList{QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
                                    QStringLiteral("Incluindo informações na base")}));
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("CT0074")});
    TArvore &arvore = janela.Registros();
    ASSERT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("F"), Admissao, PisA, Cnpj));
    EXPECT_EQ(arvore.Atual().Estado, EstadoMovimento::Processado);
    EXPECT_EQ(arvore.Atual().Icone, IconeArvore::VinculoProcessado);
}

TEST_F(JanelaRetornoGuia, RespostaRecusadaOfereceORelatorio)
{
    QStringList resposta = ApoioRetorno::Processado(m_linhas);
    ApoioArquivoGuia::Por(resposta[1], 277, QStringLiteral("00000000"));
    CarregarDataEdital();
    TfrmPrincipal janela;
    janela.show();
    dialogos.respostas = {Resposta::Nao};
    EXPECT_FALSE(Carregar(janela, resposta));
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("CT0209"), QStringLiteral("990476")}));
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
}

} // namespace
