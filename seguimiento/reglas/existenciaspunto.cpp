/*
 * Builds the two SELECTs on the stock of a control point and loads each one into its data set. The
 * static functions return the SQL and fill the value list in the order of its question marks;
 * preparar and prepararDetalle pass both to CInventario and CInventarioDet. Neither data set is
 * opened here, so the caller does that afterwards.
 */
#include "seguimiento/reglas/existenciaspunto.h"

using namespace Qt::StringLiterals;

namespace seguimiento {

ExistenciasPunto::ExistenciasPunto(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , PInventario(u"PInventario"_s, this)
    , PInventarioDet(u"PInventarioDet"_s, this)
    , CInventario(u"CInventario"_s, this)
    , CInventarioDet(u"CInventarioDet"_s, this)
{
    setObjectName(u"existenciasPunto"_s);
    for (datos::Proveedor *p : {&PInventario, &PInventarioDet}) {
        p->setConexion(&tramvel);
        // The SQL is set on the data sets and not on these providers, so they have to accept
        // command text from their client.
        p->setPermitirComandoCliente(true);
    }
    CInventario.setProveedor(&PInventario);
    CInventarioDet.setProveedor(&PInventarioDet);
}

QString ExistenciasPunto::compone_query(const QVariant &punto,
                                        const QDate &corte,
                                        const QString &texto,
                                        QVariantList &valores)
{
    QString sql = u"SELECT * FROM INVENTARIO_CONTROL(?, ?)"_s;
    // The assignment replaces whatever the caller's list held. The date travels as text: 5 March
    // 2024 is bound as 2024/03/05.
    valores = {punto, corte.toString(u"yyyy/MM/dd"_s)};
    if (!texto.isEmpty()) {
        // Only the length, 300, is written into the SQL; the text itself is bound third. POSITION
        // takes % and _ literally, which LIKE would not.
        sql += u" WHERE POSITION(UPPER(CAST(? AS VARCHAR(%1))) IN UPPER(DESCRIPCION)) > 0"_s.arg(
            kLargoBusqueda);
        valores << texto;
    }
    return sql;
}

QString ExistenciasPunto::componeQueryDetalle(const QVariant &punto,
                                              const QDate &corte,
                                              const QString &articulo,
                                              QVariantList &valores)
{
    valores = {punto, corte.toString(u"yyyy/MM/dd"_s), articulo};
    return u"SELECT * FROM INVENTARIO_CONTROL_DET(?, ?) WHERE ARTICULO = CAST(? AS VARCHAR(50))"_s;
}

void ExistenciasPunto::preparar(const QVariant &punto, const QDate &corte, const QString &texto)
{
    QVariantList valores;
    CInventario.setTextoComando(compone_query(punto, corte, texto, valores));
    CInventario.setParametros(valores);
}

void ExistenciasPunto::prepararDetalle(const QVariant &punto,
                                       const QDate &corte,
                                       const QString &articulo)
{
    QVariantList valores;
    CInventarioDet.setTextoComando(componeQueryDetalle(punto, corte, articulo, valores));
    CInventarioDet.setParametros(valores);
}

} // namespace seguimiento
