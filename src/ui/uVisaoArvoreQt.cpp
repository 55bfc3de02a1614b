/*
 * Shows the register tree in a QTreeWidget. m_itens finds the item for each TIdNo, and each item
 * stores its TIdNo in column 0, so lookups work in both directions. Between IniciarCarga and
 * TerminarCarga, repainting and sorting are held off. Remover drops the ids of a whole subtree
 * from the map before deleting it.
 */
#include "uVisaoArvoreQt.h"

#include "uIcones.h"

#include <QTreeWidget>

namespace
{
// The data role, in column 0, that holds the item's TIdNo.
constexpr int PapelNo = Qt::UserRole;
}

TVisaoArvoreQt::TVisaoArvoreQt(QTreeWidget *arvore) : m_arvore(arvore) {}

TIdNo TVisaoArvoreQt::No(const QTreeWidgetItem *item)
{
    // A null item gives 0, and so does an item with no stored data, because an invalid QVariant
    // converts to 0.
    return item ? item->data(0, PapelNo).toInt() : 0;
}

void TVisaoArvoreQt::IniciarCarga()
{
    m_carregando = true;
    m_arvore->setUpdatesEnabled(false);
    // With sorting off, rows added during the load are not re-sorted on every insert.
    m_arvore->setSortingEnabled(false);
}

void TVisaoArvoreQt::TerminarCarga()
{
    m_carregando = false;
    m_arvore->setSortingEnabled(true);
    // One sort by column 0, ascending, covers every row added during the load.
    m_arvore->sortByColumn(0, Qt::AscendingOrder);
    m_arvore->setUpdatesEnabled(true);
}

void TVisaoArvoreQt::Limpar()
{
    m_arvore->clear();
    m_itens.clear();
}

void TVisaoArvoreQt::Adicionar(TIdNo no, TIdNo pai, const QString &texto, int icone)
{
    // A parent that is not in the map, such as 0, makes the new item a top-level row, so parents
    // must be added before their children.
    QTreeWidgetItem *itemPai = m_itens.value(pai);
    auto *item = itemPai ? new QTreeWidgetItem(itemPai) : new QTreeWidgetItem(m_arvore);
    item->setText(0, texto);
    item->setIcon(0, Icones::Arvore(icone));
    item->setData(0, PapelNo, no);
    m_itens.insert(no, item);
}

void TVisaoArvoreQt::DefinirIcone(TIdNo no, int icone)
{
    if (QTreeWidgetItem *item = m_itens.value(no))
        item->setIcon(0, Icones::Arvore(icone));
}

void TVisaoArvoreQt::DefinirTexto(TIdNo no, const QString &texto)
{
    if (QTreeWidgetItem *item = m_itens.value(no))
        item->setText(0, texto);
}

void TVisaoArvoreQt::EsquecerItem(QTreeWidgetItem *item)
{
    // Depth first, so every descendant's id leaves the map; otherwise the map would keep pointers
    // to items the delete below destroys.
    for (int i = 0; i < item->childCount(); ++i)
        EsquecerItem(item->child(i));
    m_itens.remove(No(item));
}

void TVisaoArvoreQt::Remover(TIdNo no)
{
    QTreeWidgetItem *item = m_itens.value(no);
    if (!item)
        return;
    EsquecerItem(item);
    delete item; // takes its children and leaves the tree
}

void TVisaoArvoreQt::Expandir(TIdNo no)
{
    if (QTreeWidgetItem *item = m_itens.value(no))
        item->setExpanded(true);
}

void TVisaoArvoreQt::Ordenar()
{
    // During a load the sort waits until TerminarCarga.
    if (!m_carregando)
        m_arvore->sortByColumn(0, Qt::AscendingOrder);
}
