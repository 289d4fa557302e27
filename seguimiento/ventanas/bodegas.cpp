/*
 * Sets up the editing grid for the control point table and decides what follows a store. The base
 * window receives the table and its key; this class adds the columns, the check boxes and the
 * defaults of a new row. Its grabar() answers whether everything was stored.
 */
#include "seguimiento/ventanas/bodegas.h"

#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "seguimiento/reglas/tablamaestra.h"
#include "widgets/paneldegradado.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

Tfbodegas::Tfbodegas(Tfdm &dm, QWidget *padre)
    : VentanaTabla(dm,
                   u"Puntos de control (Bodegas)"_s,
                   {739, 350},
                   u"BODEGA_CONTROL"_s,
                   u"BODC_COD"_s,
                   padre)
{
    setObjectName(u"fbodegas"_s);
    columnas({{"BODC_COD", "Código"},
              {"BODC_NOMBRE", "Nombre"},
              {"BODC_ORDEN", "Orden"},
              {"BODE_COD", "Bodega"},
              {"BODC_OPERARIO", "Oper"},
              {"BODC_ENTRADA", "ENtrada"},
              {"BODE_SALIDA", "Salida"},
              {"BODC_CONTEO", "Conteo"},
              {"BODC_DOCUMENTO", "Documento"},
              {"BODC_VEHICULO", "Vehículo"}});
    for (const char *c : {"BODC_OPERARIO",
                          "BODC_ENTRADA",
                          "BODE_SALIDA",
                          "BODC_CONTEO",
                          "BODC_DOCUMENTO",
                          "BODC_VEHICULO"}) {
        m_modelo->setCasilla(QString::fromLatin1(c));
        grilla->setTituloVertical(QString::fromLatin1(c));
    }
    grilla->setTituloImpresion(u"Puntos de control (Bodegas)"_s);
    grilla->setNombreExportar(u"Bodegas"_s);
    // Runs for each inserted row, so these four flags start with a definite S or N; the document
    // and vehicle flags get no value here.
    m_tabla->C.despuesDeInsertar = [](datos::ConjuntoDatos &c) {
        c.asignar(u"BODC_OPERARIO"_s, u"N"_s);
        c.asignar(u"BODC_ENTRADA"_s, u"S"_s);
        c.asignar(u"BODC_CONTEO"_s, u"S"_s);
        c.asignar(u"BODE_SALIDA"_s, u"N"_s);
    };
}

Tfbodegas::~Tfbodegas()
{
    desconectarControles();
}

bool Tfbodegas::grabar()
{
    // With -1 one bad row does not hold back the others: good rows are stored and the count tells
    // how many stayed pending.
    if (m_tabla->grabar(-1) != 0)
        return false; // the rows that failed stay, with the window
    try {
        m_tabla->C.cerrar();
        m_tabla->C.abrir();
    } catch (const std::exception &e) {
        // The rows are already stored by now, so a failed reread is reported but still counts as a
        // successful store.
        m_dm.ENoManejada(e);
    }
    return true;
}
