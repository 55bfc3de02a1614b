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
    const struct {
        int botaoPadrao;
        int botoes;
        int resposta;
    } casos[] = {
        {0, Botao::SimNao, Resposta::Sim},
        {1, Botao::SimNao, Resposta::Nao},
        {3, Botao::SimNaoCancelar, Resposta::Cancelar},
        {0, Botao::Ok, Resposta::Ok},
    };
    TDialogosQt dialogos;
    for (const auto &c : casos) {
        PressionarEnter();
        EXPECT_EQ(dialogos.Mostrar(QStringLiteral("Confirma?"), TTipoDialogo::Confirmacao, c.botaoPadrao, c.botoes), c.resposta)
            << c.botaoPadrao << " " << c.botoes;
    }
}

} // namespace
