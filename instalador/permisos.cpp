#include "instalador/permisos.h"

#include <QSet>

namespace instalador {

namespace {

/// Kinds of object as RDB$USER_PRIVILEGES numbers them (views are relations there too).
enum Tipo : int {
    Relacion = 0,
    Procedimiento = 5,
    Excepcion = 7,
    Secuencia = 14,
    Funcion = 15,
    Paquete = 18,
};

/// Read by everyone, written only by the route's triggers and procedures.
const QSet<QString> &soloLectura()
{
    static const QSet<QString> s{QStringLiteral("UNIDAD_RUTA")};
    return s;
}

/// Internal to the route's triggers: granted to them in the schema, never to users.
const QSet<QString> &internos()
{
    static const QSet<QString> s{QStringLiteral("RUTA_BLOQUEE"), QStringLiteral("RUTA_RECALCULE")};
    return s;
}

struct Objeto
{
    Tipo tipo;
    QString nombre;
};

struct Privilegio
{
    char codigo; ///< RDB$PRIVILEGE
    const char *nombre;
};

QList<Objeto> objetos(bd::Conexion &db)
{
    QList<Objeto> lista;
    const auto leer = [&](Tipo tipo, const QString &sql) {
        for (const QVariantList &f : db.filas(sql))
            lista.append({tipo, f.at(0).toString().trimmed()});
    };
    leer(Relacion,
         QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    leer(Procedimiento,
         QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL "
                        "ORDER BY 1"));
    leer(Excepcion,
         QStringLiteral("SELECT RDB$EXCEPTION_NAME FROM RDB$EXCEPTIONS "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    leer(Secuencia,
         QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    leer(Funcion,
         QStringLiteral("SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL "
                        "ORDER BY 1"));
    leer(Paquete,
         QStringLiteral("SELECT RDB$PACKAGE_NAME FROM RDB$PACKAGES "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    return lista;
}

/// What every user needs on an object under the rule of the header.
QList<Privilegio> necesarios(const Objeto &o)
{
    static const QList<Privilegio> tabla{
        {'S', "SELECT"}, {'I', "INSERT"}, {'U', "UPDATE"}, {'D', "DELETE"}};
    switch (o.tipo) {
    case Relacion:
        return soloLectura().contains(o.nombre) ? QList<Privilegio>{{'S', "SELECT"}} : tabla;
    case Procedimiento:
        return internos().contains(o.nombre) ? QList<Privilegio>{}
                                             : QList<Privilegio>{{'X', "EXECUTE"}};
    case Funcion:
    case Paquete:
        return {{'X', "EXECUTE"}};
    case Excepcion:
    case Secuencia:
        return {{'G', "USAGE"}};
    }
    return {};
}

const char *nombreTipo(Tipo t)
{
    switch (t) {
    case Relacion:
        return "TABLE";
    case Procedimiento:
        return "PROCEDURE";
    case Excepcion:
        return "EXCEPTION";
    case Secuencia:
        return "SEQUENCE";
    case Funcion:
        return "FUNCTION";
    case Paquete:
        return "PACKAGE";
    }
    return "";
}

QString clave(int tipo, const QString &nombre, char privilegio)
{
    // Grants on a view are recorded as on a relation or as on a view, by version.
    const int t = tipo == 1 ? int(Relacion) : tipo;
    return QStringLiteral("%1/%2/%3").arg(t).arg(nombre).arg(QLatin1Char(privilegio));
}

/// The privileges PUBLIC holds on whole objects (not single columns).
QSet<QString> otorgados(bd::Conexion &db)
{
    QSet<QString> s;
    for (const QVariantList &f : db.filas(QStringLiteral(
             "SELECT RDB$OBJECT_TYPE, RDB$RELATION_NAME, RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES "
             "WHERE RDB$USER = 'PUBLIC' AND RDB$FIELD_NAME IS NULL"))) {
        const QString privilegio = f.at(2).toString().trimmed();
        if (!privilegio.isEmpty())
            s.insert(
                clave(f.at(0).toInt(), f.at(1).toString().trimmed(), privilegio.at(0).toLatin1()));
    }
    return s;
}

struct Faltante
{
    Objeto objeto;
    QStringList privilegios;
};

QList<Faltante> faltantes(bd::Conexion &db)
{
    const QSet<QString> hay = otorgados(db);
    QList<Faltante> lista;
    for (const Objeto &o : objetos(db)) {
        QStringList falta;
        for (const Privilegio &p : necesarios(o))
            if (!hay.contains(clave(o.tipo, o.nombre, p.codigo)))
                falta << QString::fromLatin1(p.nombre);
        if (!falta.isEmpty())
            lista.append({o, falta});
    }
    return lista;
}

QString identificador(const QString &nombre)
{
    QString n = nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace

int otorgarPermisos(bd::Conexion &db)
{
    const QList<Faltante> lista = faltantes(db);
    if (lista.isEmpty())
        return 0;
    bd::Transaccion t(db);
    for (const Faltante &f : lista) {
        const QString objeto = f.objeto.tipo == Relacion
                                   ? identificador(f.objeto.nombre)
                                   : QString::fromLatin1(nombreTipo(f.objeto.tipo)) +
                                         QLatin1Char(' ') + identificador(f.objeto.nombre);
        bd::Sentencia(db,
                      QStringLiteral("GRANT %1 ON %2 TO PUBLIC")
                          .arg(f.privilegios.join(QStringLiteral(", ")), objeto))
            .ejecutar(t);
    }
    t.confirmar();
    return int(lista.size());
}

QStringList permisosFaltantes(bd::Conexion &db)
{
    QStringList lineas;
    for (const Faltante &f : faltantes(db))
        lineas << QStringLiteral("%1 %2: %3")
                      .arg(QString::fromLatin1(nombreTipo(f.objeto.tipo)),
                           f.objeto.nombre,
                           f.privilegios.join(QStringLiteral(", ")));
    return lineas;
}

} // namespace instalador
