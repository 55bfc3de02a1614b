#pragma once

// Runs a command that may open a report's print preview, and closes the preview as soon as it
// shows, keeping what it showed.
#include "uVisualizarRelatorio.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <functional>

namespace ApoioRelatorio
{

struct TVisualizacao {
    bool aberta = false;
    QString titulo;
    TRelatorio relatorio; // empty for a document that is not a table (a guide)
    int paginas = 0;
};

inline TVisualizacao Visualizar(const std::function<void()> &comando)
{
    TVisualizacao vista;
    QTimer espera;
    espera.setInterval(0);
    QObject::connect(&espera, &QTimer::timeout, [&vista] {
        auto *janela = qobject_cast<TfrmVisualizarRelatorio *>(QApplication::activeModalWidget());
        if (!janela || vista.aberta)
            return;
        vista.aberta = true;
        vista.titulo = janela->Documento().Titulo();
        vista.relatorio = janela->Relatorio();
        vista.paginas = janela->Visualizacao()->pageCount();
        janela->reject();
    });
    espera.start();
    comando();
    espera.stop();
    return vista;
}

} // namespace ApoioRelatorio
