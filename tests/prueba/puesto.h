#pragma once

// What the tests of the tracking windows share: the data modules of one station signed in
// to a company database, the units' histories stored beforehand, and a window opened as the
// main window opens it.

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "seguimiento/reglas/dmctrinv.h"

#include <QTest>

namespace prueba {

/// The core, article and inventory-control modules of one station, on a company database,
/// signed in as one of the `personas`.
class Puesto
{
public:
    Puesto(Interlocutor &interlocutor, const QString &ruta, const QString &usuario)
        : fdm(interlocutor)
        , m_ruta(ruta)
    {
        fdm.Tramvel.conectar(Bases::como(ruta, usuario));
        fdm.usuario = usuario;
        fdm.sesion.usuario = usuario;
        fdm.cargue_configuracion();
        fdm.sesion.color_final_ventana = QStringLiteral("16777215");
    }

    /// A window of this station, for a user whose point is `punto`: shown and active, and
    /// kept (not deleted) when it closes, for the test to look at.
    template<typename V> V *abrir(int punto)
    {
        fdm.sesion.punto_venta = punto;
        auto *w = new V(fdm, art, ctr);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(w)); }();
        return w;
    }

    /// Stores a unit's movements beforehand, a minute apart: "E2" an entry at point 2, "S9"
    /// an exit from point 9. They are the work of other stations, stored here by the
    /// administrator (whom the server lets store at any point).
    void historia(const QString &codigo, const QString &pasos)
    {
        if (!m_otros.conectada())
            m_otros.conectar(Bases::como(m_ruta, personas::administrador));
        for (const QString &p : pasos.split(u' ', Qt::SkipEmptyParts))
            m_otros.ejecutar(
                QStringLiteral("INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
                               "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR "
                               "GEN_MVIN_ID, ?, ?, ?, 'LAV', ?)"),
                {p.mid(1).toInt(),
                 QDateTime(QDate(2026, 3, 2), QTime(8, 0)).addSecs(60 * ++m_minuto),
                 codigo,
                 p.at(0) == u'E' ? QStringLiteral("S") : QStringLiteral("N")});
    }

    /// Movements that meet a condition.
    int contar(const QString &where)
    {
        return fdm.Tramvel
            .valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE ") + where)
            .toInt();
    }

    Tfdm fdm;
    TfdmArt art{fdm.Tramvel};
    Tdmctrinv ctr{fdm.Tramvel};

private:
    QString m_ruta;
    bd::Conexion m_otros;
    int m_minuto = 0;
};

} // namespace prueba
