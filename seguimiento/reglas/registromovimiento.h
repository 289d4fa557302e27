#pragma once

#include "base/datos/consultalibre.h"

#include <QObject>

namespace bd {
class Conexion;
}

namespace seguimiento {

/// A control point or an operator as the scanning windows offer them: code and name.
using Opciones = QList<std::pair<int, QString>>;

/// The control points, by name.
Opciones puntosDeControl(bd::Conexion &tramvel);
/// The operators of the points, by name.
Opciones operarios(bd::Conexion &tramvel);

/// The one-record movement buffer of a scanning window, without widgets: a record of
/// MOVIMIENTO_INVENTARIO always being inserted, and its store under a movement id drawn
/// from the server (procedure CAMBIE_ID_MOVINV). The route is guarded by the server when
/// the record is stored; seguimiento::Escaneo checks each code before.
class RegistroMovimiento : public QObject
{
    Q_OBJECT
public:
    explicit RegistroMovimiento(bd::Conexion &tramvel, QObject *padre = nullptr);

    /// A fresh record: MVIN_ID 0, MVIN_FECHA now.
    void nuevo();
    /// Draws the movement id and stores the record in one transaction; true when stored. A
    /// refusal of the server leaves the record pending (the data set's error hooks report
    /// it) and answers false.
    bool grabar();
    /// Drops what the record holds.
    void descartar();

    datos::Proveedor PActivo; ///< "TMovimiento" for the error path
    datos::ConjuntoDatos CActivo;
    datos::ConsultaLibre borrar;
};

} // namespace seguimiento
