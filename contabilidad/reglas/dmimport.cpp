/*
 * Looks up carrier and warehouse names for imports and sets up the object that posts import
 * invoices. The posting object is built with an empty area, and the warehouse lookup also leaves
 * its code in a public member.
 */
#include "contabilidad/reglas/dmimport.h"

#include "base/nucleo/dm.h"
#include "base/nucleo/nit.h"

using namespace Qt::StringLiterals;
using namespace nucleo;

Tfdmimport::Tfdmimport(Tfdm &fdm, QObject *padre)
    : QObject(padre)
    , m_consulta(&fdm.Tramvel, this)
    , m_contable(fdm, {})
{
    setObjectName(u"fdmimport"_s);
    m_consulta.CBorrar.setObjectName(u"CImportacion"_s);
}

QString Tfdmimport::nombre_transportador(const QString &nit)
{
    if (nit.size() > kLargoNit)
        return {};
    return m_consulta
        .valor(u"SELECT T.TERC_NOM FROM TERCEROS T JOIN TRANSPORTADORES_INTERNAC I ON "
               "I.TERC_NIT = T.TERC_NIT WHERE T.TERC_NIT = %1 AND T.TERC_TRANS = 'S'"_s.arg(kNit),
               {nit})
        .toString();
}

QString Tfdmimport::nombre_deposito(int codigo)
{
    const QVariantList f = m_consulta.primeraFila(
        u"SELECT T.TERC_NOM, D.DETO_COD FROM TERCEROS T JOIN DEPOSITOS D ON D.TERC_NIT = "
        "T.TERC_NIT WHERE T.TERC_DEPOS = 'S' AND D.DETO_COD = ?"_s,
        {codigo});
    // A miss gives an empty row, whose out-of-range values convert to 0 and an empty text, so an
    // earlier code does not linger.
    deposito_cod = f.value(1).toInt();
    return f.value(0).toString();
}
