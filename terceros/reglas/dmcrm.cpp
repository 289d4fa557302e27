/*
 * Looks up the CRM tables over the connection of Tfdm, one single-value query per method.
 */
#include "terceros/reglas/dmcrm.h"

#include "base/nucleo/dm.h"
#include "base/nucleo/nit.h"

using namespace Qt::StringLiterals;
using namespace nucleo;

Tfdmcrm::Tfdmcrm(Tfdm &fdm, QObject *padre)
    : QObject(padre)
    , m_crm(&fdm.Tramvel, this)
{
    setObjectName(u"fdmcrm"_s);
    m_crm.CBorrar.setObjectName(u"CCrm"_s);
}

bool Tfdmcrm::existe_nit(const QString &nit)
{
    // A NIT longer than kLargoNit counts as not registered, and no query is run.
    if (!cabe(nit, kLargoNit))
        return false;
    return m_crm.valor(u"SELECT 1 FROM CRM_CLIENTES WHERE CRCL_NIT = %1"_s.arg(kNit), {nit})
        .isValid();
}

QString Tfdmcrm::nombre_estado_trato(int id)
{
    return m_crm.valor(u"SELECT CRET_NOMBRE FROM CRM_ESTADO_TRATOS WHERE CRET_ID = ?"_s, {id})
        .toString();
}
