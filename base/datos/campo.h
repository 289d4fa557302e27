#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace datos {

/// Type of a field of a client data set.
enum class Tipo { Texto, Entero, Entero64, Dinero, Real, Fecha, Hora, FechaHora, Logico, Binario };

/// Definition of one field: persistent fields come from the query's columns, display-only
/// ("calculated") fields are added by the window and never stored.
struct DefCampo
{
    QString nombre;
    Tipo tipo = Tipo::Texto;
    int tamano = 0;         ///< characters, for texts
    int escala = 0;         ///< decimal places the database keeps, for Dinero
    bool requerido = false; ///< NOT NULL in its table: posting a NULL is refused
    bool clave = false;     ///< part of the table's primary key (the data set's index)
    bool calculado = false; ///< display-only, not read from the query, not stored
    QString columna;        ///< column of the update table; empty when not stored there
    bool blob = false;      ///< never used to locate a row

    bool almacenado() const { return !calculado && !columna.isEmpty(); }
};

Tipo tipoDe(QMetaType tipo);
QMetaType metaTipo(Tipo tipo);

/// Converts a value to the field's type: a date for a Fecha field, a Dinero for money, a
/// trimmed-as-stored text... A value that cannot be converted throws std::invalid_argument
/// with a Spanish message naming the field.
QVariant convertir(const DefCampo &campo, const QVariant &valor);

} // namespace datos
