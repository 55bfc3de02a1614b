#pragma once

#include "unArvore.h"

#include <QHash>

class QTreeWidget;
class QTreeWidgetItem;

// The register tree on a QTreeWidget: one item per line, its TIdNo kept in the item's data. A
// fill holds the repaint and the sorting until its end, so a register of thousands of bonds is
// drawn once.
class TVisaoArvoreQt : public TVisaoArvore
{
public:
    explicit TVisaoArvoreQt(QTreeWidget *arvore);

    void IniciarCarga() override;
    void TerminarCarga() override;
    void Limpar() override;
    void Adicionar(TIdNo no, TIdNo pai, const QString &texto, int icone) override;
    void DefinirIcone(TIdNo no, int icone) override;
    void DefinirTexto(TIdNo no, const QString &texto) override;
    void Remover(TIdNo no) override;
    void Expandir(TIdNo no) override;
    void Ordenar() override;

    QTreeWidgetItem *Item(TIdNo no) const { return m_itens.value(no); }
    // The line of an item; 0 for none.
    static TIdNo No(const QTreeWidgetItem *item);

private:
    void EsquecerItem(QTreeWidgetItem *item);

    QTreeWidget *m_arvore;
    QHash<TIdNo, QTreeWidgetItem *> m_itens;
    bool m_carregando = false;
};
