#pragma once

#include "base/datos/consultalibre.h"

#include <QObject>

/// The inventory-control data module: name look-ups of control points and operators, and
/// the dispatch trip the exit window hands to its dialogs.
class Tdmctrinv : public QObject
{
    Q_OBJECT
public:
    explicit Tdmctrinv(bd::Conexion &tramvel, QObject *padre = nullptr);

    /// Name of a control point; empty when there is none with that code.
    QString nom_bodega(int codigo);
    /// Name of an operator; empty when there is none with that id.
    QString nom_operario(int id);

    int viaje_pendiente = 0;

private:
    datos::ConsultaLibre m_bodega;   // CBodega
    datos::ConsultaLibre m_operario; // COperario
};
