/*
 * Reads the serials of one article through a stored procedure and hands them out as plain names
 * and rows. The article is bound once, at construction, but no row is read until leer() is called.
 * After that, campos() and filas() describe the same columns in the same order.
 */
#include "articulos/reglas/seriales.h"

using namespace Qt::StringLiterals;

namespace articulos {

SerialesArticulo::SerialesArticulo(bd::Conexion &tramvel, const QString &articulo, QObject *padre)
    : QObject(padre)
    , PBarrasart(u"PBarrasart"_s, this)
    , CArticuloBarras(u"CArticuloBarras"_s, this)
    , m_articulo(articulo)
{
    setObjectName(u"serialesArticulo"_s);
    PBarrasart.setConexion(&tramvel);
    PBarrasart.setPermitirComandoCliente(true);
    PBarrasart.setNombreConsulta(u"TArticuloBarras"_s);
    CArticuloBarras.setProveedor(&PBarrasart);
    CArticuloBarras.setTextoComando(
        u"SELECT SERIAL, BODCOD, BODNOM, FECHA FROM ARTICULOS_CONTROL_INV(CAST(? AS VARCHAR(15)))"_s);
    CArticuloBarras.setParametros({articulo});
}

void SerialesArticulo::leer()
{
    // Closing first forces abrir to run the procedure again instead of keeping the rows already
    // loaded.
    CArticuloBarras.cerrar();
    CArticuloBarras.abrir();
    CArticuloBarras.traerTodo();
}

QStringList SerialesArticulo::campos() const
{
    QStringList r;
    for (const auto &c : CArticuloBarras.campos())
        if (!c.calculado)
            r << c.nombre.toUpper();
    return r;
}

QList<QVariantList> SerialesArticulo::filas() const
{
    QList<QVariantList> r;
    // Calculated fields are left out by count, not by position, so they must come after the stored
    // ones for the column indexes to match campos().
    const int n = int(campos().size());
    for (int f = 0; f < CArticuloBarras.filas(); ++f) {
        QVariantList fila;
        for (int c = 0; c < n; ++c)
            fila << CArticuloBarras.valor(f, c);
        r << fila;
    }
    return r;
}

} // namespace articulos
