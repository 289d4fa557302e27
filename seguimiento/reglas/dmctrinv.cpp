#include "seguimiento/reglas/dmctrinv.h"

Tdmctrinv::Tdmctrinv(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , m_bodega(&tramvel, this)
    , m_operario(&tramvel, this)
{
    setObjectName(QStringLiteral("dmctrinv"));
    m_bodega.CBorrar.setObjectName(QStringLiteral("CBodega"));
    m_operario.CBorrar.setObjectName(QStringLiteral("COperario"));
}

QString Tdmctrinv::nom_bodega(int codigo)
{
    // Internal numeric ids may be written into the statement.
    return m_bodega
        .valor(QStringLiteral("select BODC_NOMBRE from BODEGA_CONTROL where BODC_COD = %1")
                   .arg(codigo))
        .toString();
}

QString Tdmctrinv::nom_operario(int id)
{
    return m_operario
        .valor(QStringLiteral("select BDOP_NOMBRE from BODEGA_OPERARIO where BDOP_ID = %1").arg(id))
        .toString();
}
