/*
 * Sets up the general table window for BODEGA_OPERARIO, with BDOP_ID as its key and titles for
 * five columns, and tells that window whether a store succeeded.
 */
#include "seguimiento/ventanas/operarios.h"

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

Tfoperarios::Tfoperarios(Tfdm &dm, QWidget *padre)
    : VentanaTabla(dm, u"Operarios"_s, {615, 319}, u"BODEGA_OPERARIO"_s, u"BDOP_ID"_s, padre)
{
    setObjectName(u"foperarios"_s);
    columnas({{"BDOP_ID", "ID"},
              {"BDOP_NOMBRE", "Nombre"},
              {"BODC_COD", "Bodega"},
              {"BDOP_META", "Meta"},
              {"USER_COD", "Usuario"}});
    grilla->setTituloImpresion(u"Operarios"_s);
    grilla->setNombreExportar(u"Operarios"_s);
}

Tfoperarios::~Tfoperarios()
{
    desconectarControles();
}

// True when the table's store answers 0. Any other answer gives false, which keeps the window open
// with the rows that failed.
bool Tfoperarios::grabar()
{
    return m_tabla->grabar(0) == 0;
}
