/*
 * Turns a Busqueda into the statement, bound values and sort column for CONSULTA_ARTICULOS_VTAS,
 * and links the provider and data set meant for it. compone_query only composes: the text goes
 * through palabras, the requested order is checked against campos, and the results leave through
 * its out-parameters and return value. Nothing here runs the statement.
 */
#include "articulos/reglas/busqueda.h"

using namespace Qt::StringLiterals;

namespace articulos {

BusquedaArticulos::BusquedaArticulos(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , PArticulos(u"PArticulos"_s, this)
    , CArticulos(u"CArticulos"_s, this)
{
    setObjectName(u"busquedaArticulos"_s);
    PArticulos.setConexion(&tramvel);
    PArticulos.setPermitirComandoCliente(true);
    PArticulos.setNombreConsulta(u"QArticulos"_s);
    // PArticulos is declared before CArticulos, so it is built first and destroyed last; the data
    // set never outlives its provider.
    CArticulos.setProveedor(&PArticulos);
}

const QStringList &BusquedaArticulos::campos()
{
    // Keep the entries in upper case: compone_query upper-cases the requested column before
    // looking it up.
    static const QStringList c = {u"CODIGO"_s,
                                  u"DES"_s,
                                  u"GRUPO"_s,
                                  u"MARCA"_s,
                                  u"UNIDAD"_s,
                                  u"ESTADO"_s,
                                  u"IVA"_s,
                                  u"EXISTEN"_s,
                                  u"PRECIO"_s,
                                  u"TIVA"_s,
                                  u"CONSUMO"_s,
                                  u"CLASE"_s};
    return c;
}

QStringList BusquedaArticulos::palabras(const QString &texto)
{
    QStringList r;
    // Splitting an empty string would still yield one empty piece and so the word "%%"; the guard
    // leaves all five words empty instead. "a  b", with two blanks, gives "%a%", "%%", "%b%" and
    // two empty words.
    if (!texto.isEmpty())
        for (const QString &pieza : texto.split(u' ').mid(0, 5))
            r << u"%"_s + pieza + u"%"_s;
    // compone_query reads positions 0 to 4 unchecked, so the list must reach five.
    while (r.size() < 5)
        r << QString(u""_s);
    return r;
}

QString BusquedaArticulos::compone_query(const Busqueda &b,
                                         const QString &orden,
                                         QVariantList &valores,
                                         QString &ordenUsado)
{
    const QStringList p = palabras(b.texto);
    // Bound by position: the first word is the fourth value, the other four come after the two
    // search options.
    valores = {b.fecha,
               u"N"_s,
               b.modulo,
               p.at(0),
               b.cualquierPosicion ? u"S"_s : u"N"_s,
               b.buscarPor,
               p.at(1),
               p.at(2),
               p.at(3),
               p.at(4)};
    const QString columna = orden.toUpper();
    // A column name cannot be a bound parameter, hence the check against a fixed list. "precio"
    // sorts by PRECIO; an unknown name with buscarPor 1 sorts by DES.
    ordenUsado = campos().contains(columna) ? columna : (b.buscarPor == 0 ? u"CODIGO"_s : u"DES"_s);
    // The column is one of our own field names, never the user's text.
    return u"SELECT * FROM CONSULTA_ARTICULOS_VTAS(?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ORDER BY "_s +
           ordenUsado;
}

} // namespace articulos
