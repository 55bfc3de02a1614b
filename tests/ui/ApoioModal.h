#pragma once

// What the window tests share: acting on a modal window as soon as it shows.
#include <QApplication>
#include <QTimer>
#include <functional>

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
