// The report preview: its close command stays within reach however narrow the window, and a PDF
// it saves is reported with the file's path.
#include "BaseTeste.h"

#include "uVisualizarRelatorio.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A minimal report of two columns and one row, enough to build the preview.
TRelatorio Exemplo()
{
    TRelatorio r;
    r.Titulo = QStringLiteral("Relatório de Teste");
    r.Colunas = {{QStringLiteral("Código"), 1, Qt::AlignRight, false},
                 {QStringLiteral("Descrição"), 4, Qt::AlignLeft, true}};
    r.AdicionarLinha({QStringLiteral("1"), QStringLiteral("LINHA 1")});
    return r;
}

class VisualizarRelatorio : public ::testing::Test
{
protected:
    // Dialogs are recorded while a test runs and uninstalled afterwards, so no later test reaches
    // this fixture's recorder.
    void SetUp() override { InstalarDialogos(&dialogos); }
    void TearDown() override { InstalarDialogos(nullptr); }
    TDialogosGravados dialogos;
};

TEST_F(VisualizarRelatorio, FecharSempreVisivel)
{
    // From wide down to 260 pixels, where the close button could be pushed out of view.
    for (const int largura : {1000, 420, 260}) {
        SCOPED_TRACE(largura);
        TfrmVisualizarRelatorio janela(Exemplo());
        janela.resize(largura, 500);
        janela.show();
        QApplication::processEvents();
        auto *fechar = janela.findChild<QPushButton *>(QStringLiteral("btnFechar"));
        ASSERT_NE(fechar, nullptr);
        EXPECT_TRUE(fechar->isVisible());
        // Wholly inside the window, not pushed past its edge.
        const QRect onde(fechar->mapTo(&janela, QPoint(0, 0)), fechar->size());
        EXPECT_TRUE(janela.rect().contains(onde)) << onde.x() << "+" << onde.width() << " em " << janela.width();
        fechar->click();
        EXPECT_FALSE(janela.isVisible());
        // Closing through the button counts as a rejection.
        EXPECT_EQ(janela.result(), QDialog::Rejected);
    }
}

TEST_F(VisualizarRelatorio, PdfSalvoDizOnde)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    TfrmVisualizarRelatorio janela(Exemplo());
    // Saving reports once, as information, ending with the path in native separators.
    ASSERT_TRUE(janela.SalvarPdf(arquivo));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoDialogo::Informacao);
    EXPECT_TRUE(dialogos.mensagens[0].texto.endsWith(QDir::toNativeSeparators(arquivo)))
        << dialogos.mensagens[0].texto.toStdString();
}

} // namespace
