#pragma once

#include "unDatas.h"
#include "unUtilitarios.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Values bound to a prepared statement's parameters as the literal helpers would write them: an
// empty text, a zero and an empty date go in as Null of their type.

inline QVariant ComoTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

inline QVariant ComoInteiro(qint64 n)
{
    return n == 0 ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(n));
}

inline QVariant ComoData(TDateTime data)
{
    return data > 0 ? QVariant(Datas::ParaQDate(data)) : QVariant(QMetaType::fromType<QDate>());
}

// A number kept as text (telephone, CEP, codes): Null unless all digits.
inline QVariant ComoNumeroTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 18 || !TUtilitarios::SomenteNumeros(t))
        return QVariant(QMetaType::fromType<qlonglong>());
    return ComoInteiro(t.toLongLong());
}
