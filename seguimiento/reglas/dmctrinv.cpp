/*
 * Looks up the names of control points and operators by numeric id, each through its own query
 * object on the one connection.
 */
#include "seguimiento/reglas/dmctrinv.h"

using namespace Qt::StringLiterals;

Tdmctrinv::Tdmctrinv(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , m_bodega(&tramvel, this)
    , m_operario(&tramvel, this)
{
    setObjectName(u"dmctrinv"_s);
    m_bodega.CBorrar.setObjectName(u"CBodega"_s);
    m_operario.CBorrar.setObjectName(u"COperario"_s);
}

QString Tdmctrinv::nom_bodega(int codigo)
{
    // Internal numeric ids may be written into the statement.
    return m_bodega
        .valor(u"select BODC_NOMBRE from BODEGA_CONTROL where BODC_COD = %1"_s.arg(codigo))
        .toString();
}

QString Tdmctrinv::nom_operario(int id)
{
    // The int is written as plain digits, so id 7 ends the statement with BDOP_ID = 7 and needs no
    // quoting.
    return m_operario.valor(u"select BDOP_NOMBRE from BODEGA_OPERARIO where BDOP_ID = %1"_s.arg(id))
        .toString();
}
