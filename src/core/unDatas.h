#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates are day counts since 30/12/1899 with the time as the fraction, so that the empty and the
// invalid dates are ordinary values that every record and file field can hold.
using TDateTime = double;

inline constexpr TDateTime DataVazia = -700000.0;
inline constexpr TDateTime DataInvalida = -600000.0;

namespace Datas {

QDate Base();                                  // 30/12/1899, day zero
TDateTime DeQDate(const QDate &data);          // an invalid QDate gives the empty date
TDateTime DeQDateTime(const QDateTime &data);  // an invalid QDateTime gives the empty date
QDate ParaQDate(TDateTime data);               // the date part; an invalid QDate at or below empty
QDateTime ParaQDateTime(TDateTime data);
bool Vazia(TDateTime data);                    // at or below the empty date
TDateTime SoData(TDateTime data);              // drops the time
TDateTime Codificar(int ano, int mes, int dia); // DataInvalida when not a calendar date
TDateTime IncMes(TDateTime data, int meses = 1);
int Ano(TDateTime data);
int Mes(TDateTime data);
int Dia(TDateTime data);
TDateTime Hoje();
TDateTime Agora();
QString Formatar(TDateTime data, const QString &formato); // QDateTime format text

} // namespace Datas
