#include "uCentralizar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centralizarForm(QWidget *janela)
{
    QScreen *tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    const int esquerda = area.left() + (area.width() - janela->width()) / 2;
    const int topo = area.top() + (area.height() - janela->height()) / 2;
    janela->move(esquerda, topo);
}
