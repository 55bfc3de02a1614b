#include "unDatas.h"

#include <cmath>

namespace Datas
{

QDate Base()
{
    return QDate(1899, 12, 30);
}

TDateTime DeQDate(const QDate &data)
{
    if (!data.isValid())
        return DataVazia;
    return static_cast<TDateTime>(Base().daysTo(data));
}

TDateTime DeQDateTime(const QDateTime &data)
{
    if (!data.isValid())
        return DataVazia;
    const QTime hora = data.time();
    const double fracao = hora.msecsSinceStartOfDay() / 86400000.0;
    return DeQDate(data.date()) + fracao;
}

bool Vazia(TDateTime data)
{
    return data <= DataVazia;
}

QDate ParaQDate(TDateTime data)
{
    if (Vazia(data) || data == DataInvalida)
        return QDate();
    return Base().addDays(static_cast<qint64>(std::floor(data)));
}

namespace
{
// The date and time of a value, as local or universal time (invalid for an empty date).
QDateTime ComoQDateTime(TDateTime data, Qt::TimeSpec referencia)
{
    const QDate dia = ParaQDate(data);
    if (!dia.isValid())
        return QDateTime();
    const double fracao = data - std::floor(data);
    const int ms = static_cast<int>(std::llround(fracao * 86400000.0));
    return QDateTime(dia, QTime::fromMSecsSinceStartOfDay(qMin(ms, 86399999)), referencia);
}
} // namespace

QDateTime ParaQDateTime(TDateTime data)
{
    return ComoQDateTime(data, Qt::LocalTime);
}

TDateTime SoData(TDateTime data)
{
    return Vazia(data) ? data : std::floor(data);
}

TDateTime Codificar(int ano, int mes, int dia)
{
    const QDate d(ano, mes, dia);
    return d.isValid() ? DeQDate(d) : DataInvalida;
}

TDateTime IncMes(TDateTime data, int meses)
{
    // On the calendar date alone, the time of day carried over: no time zone is involved.
    const QDate dia = ParaQDate(data);
    if (!dia.isValid())
        return data;
    return DeQDate(dia.addMonths(meses)) + (data - std::floor(data));
}

int Ano(TDateTime data)
{
    return ParaQDate(data).year();
}
int Mes(TDateTime data)
{
    return ParaQDate(data).month();
}
int Dia(TDateTime data)
{
    return ParaQDate(data).day();
}

TDateTime Hoje()
{
    return DeQDate(QDate::currentDate());
}
TDateTime Agora()
{
    return DeQDateTime(QDateTime::currentDateTime());
}

QString Formatar(TDateTime data, const QString &formato)
{
    // The wall-clock date and time as stored: no time zone is consulted to write them.
    return ComoQDateTime(data, Qt::UTC).toString(formato);
}

} // namespace Datas
