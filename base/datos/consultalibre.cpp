#include "base/datos/consultalibre.h"

namespace datos {

ConsultaLibre::ConsultaLibre(bd::Conexion *conexion, QObject *duenio)
    : QObject(duenio)
    , PBorrar(QStringLiteral("PBorrar"), this)
    , CBorrar(QStringLiteral("CBorrar"), this)
{
    setObjectName(QStringLiteral("Borrar"));
    PBorrar.setConexion(conexion);
    PBorrar.setPermitirComandoCliente(true);
    PBorrar.setNombreConsulta(QStringLiteral("QBorrar"));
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
