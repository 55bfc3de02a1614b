#pragma once

#include <QTableWidget>

// One of a pair of grids between which the user moves rows (available and selected): rows are
// dragged from one and dropped on its partner. The grid itself moves nothing: a drop of its
// partner's rows is announced, and the window that owns both moves the partner's selected rows.
class TGradeSelecao : public QTableWidget
{
    Q_OBJECT
public:
    TGradeSelecao(const QString &nome, const QStringList &titulos, QWidget *pai = nullptr);

    void DefinirParceira(TGradeSelecao *parceira) { m_parceira = parceira; }
    TGradeSelecao *Parceira() const { return m_parceira; }

    // The data a drag of this grid carries: the grid's object name under this format.
    static QString FormatoMime() { return QStringLiteral("application/x-torv-grade-selecao"); }

    // The rows the user highlighted, in grid order.
    QList<int> LinhasSelecionadas() const;

signals:
    // The partner's highlighted rows were dropped on this grid.
    void linhasSoltas();

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTableWidgetItem *> &itens) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dragMoveEvent(QDragMoveEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;

private:
    // Whether the dragged data comes from the partner grid.
    bool DaParceira(const QMimeData *dados) const;

    TGradeSelecao *m_parceira = nullptr;
};
