// The coded-message dialog on widgets: the default button the caller asks for is the one that
// answers when the user just presses Enter.
#include "uDialogosQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses Enter on the message box as soon as it shows.
void PressionarEnter()
{
    QTimer::singleShot(20, [] {
        QWidget *caixa = QApplication::activeModalWidget();
        if (!qobject_cast<QMessageBox *>(caixa)) {
            PressionarEnter();
            return;
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(caixa, &enter);
    });
}

TEST(DialogosQt, EnterRespondeComOBotaoPadraoPedido)
{
    TDialogosQt dialogos;
    for (const int botoes : {Botao::Ok, Botao::SimNao, Botao::SimNaoCancelar}) {
        for (int padrao = 0; padrao < 4; ++padrao) {
            const int bit = BitBotaoPadrao(padrao);
            if (!(botoes & bit))
                continue;
            PressionarEnter();
            EXPECT_EQ(dialogos.Mostrar(QStringLiteral("Confirma?"), TTipoDialogo::Confirmacao, padrao, botoes), RespostaDoBotao(bit))
                << "default " << padrao << " of buttons " << botoes;
        }
    }
}

} // namespace
