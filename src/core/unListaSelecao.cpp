#include "unListaSelecao.h"

#include <algorithm>
#include <numeric>

void TListaMemoria::Ordenar()
{
    QVector<int> ordem(Quantidade());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [this](int a, int b) {
        return QString::localeAwareCompare(m_textos[a], m_textos[b]) < 0;
    });
    QStringList textos;
    QVector<qint64> etiquetas;
    for (int i : ordem) {
        textos << m_textos[i];
        etiquetas << m_etiquetas[i];
    }
    m_textos = textos;
    m_etiquetas = etiquetas;
}
