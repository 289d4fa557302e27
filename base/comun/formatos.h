#pragma once

#include <QDateTime>
#include <QString>

/// The program's own number and date formats, the same on every machine whatever the
/// user's regional settings: dates "yyyy/mm/dd", times "HH:mm:ss", "." as decimal and ","
/// as thousands separator. Statement texts, logs and labels use them.
namespace formatos {

inline QString fecha(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}
inline QString hora(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}
inline QString fechaHora(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

/// The month of a date as a period: its first and last day.
struct PeriodoMes
{
    QDate desde, hasta;
};
inline PeriodoMes periodoMes(const QDate &d)
{
    return {QDate(d.year(), d.month(), 1), QDate(d.year(), d.month(), d.daysInMonth())};
}
} // namespace formatos
