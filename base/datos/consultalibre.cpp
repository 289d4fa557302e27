/*
 * Runs one-off queries through a single provider and client data set. Each call closes the set,
 * loads the text and parameters, opens it, copies the values out and closes it again. Since both
 * query methods share that one set, a call must finish before the next begins.
 */
#include "base/datos/consultalibre.h"

using namespace Qt::StringLiterals;

namespace datos {

ConsultaLibre::ConsultaLibre(bd::Conexion *conexion, QObject *duenio)
    : QObject(duenio)
    , PBorrar(u"PBorrar"_s, this)
    , CBorrar(u"CBorrar"_s, this)
{
    setObjectName(u"Borrar"_s);
    PBorrar.setConexion(conexion);
    // The SQL reaches the provider as the data set's command text, which needs this permission.
    PBorrar.setPermitirComandoCliente(true);
    PBorrar.setNombreConsulta(u"QBorrar"_s);
    CBorrar.setProveedor(&PBorrar);
}

QVariantList ConsultaLibre::primeraFila(const QString &sql, const QVariantList &valores)
{
    CBorrar.cerrar();
    CBorrar.setTextoComando(sql);
    CBorrar.setParametros(valores);
    CBorrar.abrir();
    QVariantList fila;
    if (!CBorrar.vacio())
        for (int c = 0; c < int(CBorrar.campos().size()); ++c)
            fila << CBorrar.valor(0, c);
    CBorrar.cerrar();
    return fila;
}

QList<QVariantList> ConsultaLibre::filas(const QString &sql, const QVariantList &valores)
{
    CBorrar.cerrar();
    CBorrar.setTextoComando(sql);
    CBorrar.setParametros(valores);
    CBorrar.abrir();
    // Opening may leave packets still to fetch; without this, the loop would cover just the rows
    // loaded so far.
    CBorrar.traerTodo();
    QList<QVariantList> r;
    for (int f = 0; f < CBorrar.filas(); ++f) {
        QVariantList fila;
        for (int c = 0; c < int(CBorrar.campos().size()); ++c)
            fila << CBorrar.valor(f, c);
        r << fila;
    }
    CBorrar.cerrar();
    return r;
}

QVariant ConsultaLibre::valor(const QString &sql, const QVariantList &valores)
{
    const QVariantList f = primeraFila(sql, valores);
    return f.isEmpty() ? QVariant() : f.first();
}

} // namespace datos
