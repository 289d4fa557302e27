#pragma once

#include "base/comun/clasefallo.h"

#include <QList>
#include <QString>

#include <exception>

namespace errores {

/// Thrown to abandon an operation quietly: the user has already been told, or there is
/// nothing to tell. The error path never reports it.
class AbortoSilencioso : public std::exception
{
public:
    const char *what() const noexcept override { return "Operación abortada"; }
};

/// A failure as the error path sees it.
struct Fallo
{
    QString mensaje;                    ///< the exception's message, unchanged
    bool deBaseDatos = false;           ///< raised by our data-access layer (bd::ErrorBD)
    ClaseFallo tipo = ClaseFallo::Otro; ///< the kind, when the failure knows it

    /// From any exception: bd::ErrorBD gives deBaseDatos, a FalloTipificado its kind,
    /// everything else the plain message.
    static Fallo de(const std::exception &e);
};

/// What the error path needs of a client data set whose edit, post, delete or save failed.
struct DatosConjunto
{
    struct Campo
    {
        QString nombre; ///< field name, as the data set names it
        bool requerido = false;
        bool nulo = false;     ///< current value of the current row is NULL
        bool enIndice = false; ///< part of the data set's current index (its key)
    };
    QString nombre;      ///< component name of the data set, e.g. "CActivo"
    QList<Campo> campos; ///< in field order
};

} // namespace errores
