#pragma once

#include "base/datos/conjuntodatos.h"
#include "base/datos/proveedor.h"

#include <QDate>
#include <QObject>
#include <QStringList>

namespace bd {
class Conexion;
}

namespace articulos {

/// What the user asks the article search for.
struct Busqueda
{
    QString texto;
    bool cualquierPosicion = true;
    int buscarPor = 1; ///< 0 code, 1 description
    QString modulo;
    QDate fecha;
};

/// The data behind the article search, without widgets: the rows of the procedure
/// CONSULTA_ARTICULOS_VTAS, every input bound, ordered by one of the row's own fields.
/// The data set is its child and keeps its name, so the core module wires it to the error
/// path.
class BusquedaArticulos : public QObject
{
    Q_OBJECT
public:
    /// The longest search text: every word, with the two "%" around it, fits the
    /// procedure's inputs.
    static constexpr int kLargoTexto = 98;

    explicit BusquedaArticulos(bd::Conexion &tramvel, QObject *padre = nullptr);

    /// The fields of a result row, the only columns a search is ordered by.
    static const QStringList &campos();
    /// The five words: the text cut at every single blank, each piece "%" + piece + "%"
    /// (an empty piece between two blanks too), the first five kept, the missing ones
    /// empty.
    static QStringList palabras(const QString &texto);
    /// The statement and its ten values; `orden` is used when it is one of campos(), else
    /// the default (CODIGO searching by code, DES by description) is; the column used is
    /// left in `ordenUsado`.
    static QString compone_query(const Busqueda &b,
                                 const QString &orden,
                                 QVariantList &valores,
                                 QString &ordenUsado);

    datos::Proveedor PArticulos;
    datos::ConjuntoDatos CArticulos;
};

} // namespace articulos
