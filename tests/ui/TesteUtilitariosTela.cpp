// Hints beside fields and the focus that moves on when a field is full.
#include "uUtilitariosTela.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace UtilitariosTela;

TEST(UtilitariosTela, DicaAoLadoDoPontoUmaPorJanela)
{
    QDialog janela;
    janela.resize(400, 300);
    janela.show();
    MostrarDica(&janela, QPoint(50, 60), QStringLiteral("Informe o CEP com oito dígitos, sem traço."));
    QWidget *dica = Dica(&janela);
    ASSERT_NE(dica, nullptr);
    EXPECT_TRUE(dica->isVisible());
    EXPECT_EQ(dica->pos(), QPoint(60, 70));
    EXPECT_EQ(dica->width(), 100);
    EXPECT_GT(dica->height(), QFontMetrics(dica->font()).height()) << "a long text wraps";

    MostrarDica(&janela, QPoint(0, 0), QStringLiteral("Outra"));
    EXPECT_EQ(Dica(&janela), dica);
    EXPECT_EQ(static_cast<QLabel *>(dica)->text(), QStringLiteral("Outra"));
    EXPECT_EQ(janela.findChildren<QLabel *>().size(), 1);

    EsconderDica(&janela);
    EXPECT_FALSE(dica->isVisible());
    EsconderDica(nullptr);
}

TEST(UtilitariosTela, CampoCheioPassaOFocoAoProximo)
{
    QDialog janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *ddd = new QLineEdit(&janela);
    auto *telefone = new QLineEdit(&janela);
    ddd->setMaxLength(4);
    layout->addWidget(ddd);
    layout->addWidget(telefone);
    janela.show();
    QApplication::setActiveWindow(&janela);
    ddd->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != ddd)
        GTEST_SKIP() << "the platform gives no focus";

    ddd->setText(QStringLiteral("061"));
    AvancarCampo(QLatin1Char('1'));
    EXPECT_EQ(QApplication::focusWidget(), ddd);

    ddd->setText(QStringLiteral("0061"));
    AvancarCampo(QChar(8));
    EXPECT_EQ(QApplication::focusWidget(), ddd) << "backspace never moves the focus";
    AvancarCampo(QLatin1Char('1'));
    EXPECT_EQ(QApplication::focusWidget(), telefone);
}

} // namespace
