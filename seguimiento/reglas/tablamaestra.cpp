/*
 * Loads a whole table, ordered by its key, into an editable data set. Edits stay in C until grabar
 * applies them or descartar drops them.
 */
#include "seguimiento/reglas/tablamaestra.h"

#include "base/bd/firebird.h"

using namespace Qt::StringLiterals;

namespace seguimiento {

TablaMaestra::TablaMaestra(bd::Conexion &tramvel,
                           const QString &tabla,
                           const QString &clave,
                           const QString &proveedor,
                           const QString &conjunto,
                           QObject *padre)
    : QObject(padre)
    , P(proveedor, this)
    , C(conjunto, this)
{
    P.setConexion(&tramvel);
    P.setNombreConsulta(u'T' + tabla); // the error path names the table after it
    // Identifiers cannot be bound, so tabla and clave enter the SQL as given.
    P.setConsulta(u"SELECT * FROM %1 ORDER BY %2"_s.arg(tabla, clave));
    C.setProveedor(&P);
    // clave is captured by value because the hook outlives the constructor's arguments.
    C.antesDePublicar = [clave](datos::ConjuntoDatos &c) { return !c.valor(clave).isNull(); };
}

int TablaMaestra::grabar(int maxErrores)
{
    // A row still being edited must be posted first to be among the changes applied.
    if (C.estado() == datos::ConjuntoDatos::Estado::Editando ||
        C.estado() == datos::ConjuntoDatos::Estado::Insertando)
        C.publicar();
    try {
        return C.aplicarCambios(maxErrores);
    } catch (const datos::Abortado &) {
        // An abort counts as one error, so the caller does not take it for success.
        return 1; // reported
    }
}

void TablaMaestra::descartar()
{
    if (C.abierto()) {
        C.cancelar();
        C.cancelarCambios();
    }
    C.cerrar();
}

} // namespace seguimiento
