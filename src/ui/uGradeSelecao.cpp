/*
 * Selection grids that exchange rows with one partner grid by drag and drop. A drag carries no
 * rows, only the source grid's object name under FormatoMime. A grid accepts the drag only when
 * that name is its partner's; on the drop it emits linhasSoltas and changes no rows itself. The
 * handler of the signal has to find the dragged rows elsewhere, for example through the source's
 * LinhasSelecionadas.
 */
#include "uGradeSelecao.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <algorithm>

TGradeSelecao::TGradeSelecao(const QString &nome, const QStringList &titulos, QWidget *pai)
    : QTableWidget(0, static_cast<int>(titulos.size()), pai)
{
    setObjectName(nome);
    setHorizontalHeaderLabels(titulos);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A copy: the view must not remove the dragged rows itself, the window moves them.
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(false);
}

QList<int> TGradeSelecao::LinhasSelecionadas() const
{
    QList<int> linhas;
    for (const QModelIndex &indice : selectionModel()->selectedRows())
        linhas << indice.row();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

QStringList TGradeSelecao::mimeTypes() const
{
    return {FormatoMime()};
}

QMimeData *TGradeSelecao::mimeData(const QList<QTableWidgetItem *> &itens) const
{
    // Returning null for no items means no drag starts.
    if (itens.isEmpty())
        return nullptr;
    auto *dados = new QMimeData;
    dados->setData(FormatoMime(), objectName().toUtf8());
    return dados;
}

Qt::DropActions TGradeSelecao::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool TGradeSelecao::DaParceira(const QMimeData *dados) const
{
    // A drag from any other grid, or from outside the application, fails this check, and so does
    // any drag while no partner is set.
    return m_parceira && dados && dados->hasFormat(FormatoMime()) &&
           dados->data(FormatoMime()) == m_parceira->objectName().toUtf8();
}

// Both enter and move must accept, or the cursor shows the drop as refused and dropEvent never
// comes.
void TGradeSelecao::dragEnterEvent(QDragEnterEvent *evento)
{
    if (!DaParceira(evento->mimeData())) {
        evento->ignore();
        return;
    }
    evento->setDropAction(Qt::CopyAction);
    evento->accept();
}

void TGradeSelecao::dragMoveEvent(QDragMoveEvent *evento)
{
    if (!DaParceira(evento->mimeData())) {
        evento->ignore();
        return;
    }
    evento->setDropAction(Qt::CopyAction);
    evento->accept();
}

void TGradeSelecao::dropEvent(QDropEvent *evento)
{
    if (!DaParceira(evento->mimeData())) {
        evento->ignore();
        return;
    }
    // The base dropEvent is not called, so the view inserts no rows; the signal is the only
    // effect.
    evento->setDropAction(Qt::CopyAction);
    evento->accept();
    emit linhasSoltas();
}
