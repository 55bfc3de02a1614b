/*
 * Computes the calculation memo for a filter under the wait cursor, then shows it in a modal print
 * preview, unless the result has no payment date or no bonds.
 */
#include "uMemoriaCalculo.h"

#include "uVisualizarRelatorio.h"
#include "unRelatorioMemoriaCalculo.h"
#include "unUtilitarios.h"

#include <QGuiApplication>
#include <QScopeGuard>

void MostrarMemoriaCalculo(QWidget *pai, const TFiltroCalculo &filtro)
{
    TCalculoRegistro registro;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor when the block ends, even if Calcular throws, so an error
        // never leaves the hourglass showing.
        const auto restaurar = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        registro = TCalculoRegistro::Calcular(filtro);
    }
    if (Datas::Vazia(registro.DataPagamento)) {
        TUtilitarios::MostrarMensagem(QStringLiteral("FE0062"), TTipoDialogo::Erro);
        return;
    }
    if (registro.Vinculos.isEmpty()) {
        TUtilitarios::MostrarMensagem(QStringLiteral("FE0108"), TTipoDialogo::Informacao);
        return;
    }
    TfrmVisualizarRelatorio visualizar(RelatorioMemoriaCalculo(registro, filtro), pai);
    visualizar.exec();
}
