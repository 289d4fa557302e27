#include "articulos/reglas/dmart.h"

namespace {
constexpr int kLargoCodigo = 15; // ARTICULO.ARTI_COD
}

TfdmArt::TfdmArt(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , m_articulo(&tramvel, this)
{
    setObjectName(QStringLiteral("fdmArt"));
    m_articulo.CBorrar.setObjectName(QStringLiteral("CArticulo"));
}

void TfdmArt::desc_articulo(const QString &codigo, QString &descripcion)
{
    descripcion.clear();
    // A code longer than the column cannot be an article (and the server would refuse the
    // bound value as truncated).
    if (codigo.isEmpty() || codigo.size() > kLargoCodigo)
        return;
    // Compared as stored: no trimming, no change of case, no barcode look-up.
    descripcion =
        m_articulo
            .valor(QStringLiteral("select arti_des from articulo where arti_cod = ?"), {codigo})
            .toString();
}
