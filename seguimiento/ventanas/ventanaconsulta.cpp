/*
 * Gives browsing windows their shared plumbing: grids tied to data sets, a refresh that keeps the
 * user's place, and a key that opens a unit's history. Moving in a grid moves its data set's
 * cursor, while a refresh goes the other way, finding the record in the data set first and then
 * moving the grid to it. Row numbers are checked against an open data set before a value is read
 * through them.
 */
#include "seguimiento/ventanas/ventanaconsulta.h"

#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "seguimiento/ventanas/historiacodigo.h"
#include "widgets/rejilla/rejilla.h"

#include <QMdiArea>
#include <QMdiSubWindow>

VentanaConsulta::VentanaConsulta(Tfdm &dm, int hermanas, QWidget *padre)
    : VentanaHija(padre)
    , m_dm(dm)
{
    colocarEnCascada(hermanas, {130, 150});
}

Rejilla *VentanaConsulta::nuevaRejilla(const QString &nombre,
                                       datos::ConjuntoDatos &c,
                                       datos::ModeloConjunto *&modelo,
                                       const QString &titulo,
                                       const QString &exportar)
{
    auto *r = new Rejilla(this);
    r->setObjectName(nombre);
    modelo = new datos::ModeloConjunto(&c, this);
    r->setModelo(modelo);
    r->setSoloLectura(true);
    r->setFilasAlternas(true);
    // A session value of zero or less falls back to 1000; 1500, for instance, is used as it is.
    r->setDuracionBusquedas(m_dm.sesion.duracion_busquedas > 0 ? m_dm.sesion.duracion_busquedas
                                                               : 1000);
    r->setTituloImpresion(titulo);
    r->setNombreExportar(exportar);
    seguirFila(c, r);
    return r;
}

void VentanaConsulta::seguirFila(datos::ConjuntoDatos &c, Rejilla *grilla)
{
    // The data set is the connection's context, so the handler goes away with it. A row that is
    // already current is skipped, which keeps a move that began in the data set from being
    // repeated there.
    connect(grilla, &Rejilla::filaActualCambiada, &c, [&c](int fila) {
        if (c.abierto() && fila >= 0 && fila < c.filas() && fila != c.fila())
            c.irA(fila);
    });
}

void VentanaConsulta::reabrir(datos::ConjuntoDatos &c, Rejilla *grilla, const QStringList &campos)
{
    const int fila = grilla->filaActual();
    QVariantList clave;
    // The key has to be read before closing, because the row number may mean another record
    // afterwards: a record at row 7 may come back at row 4, and the grid then goes to 4. With no
    // valid row the key stays empty and no search is made.
    if (c.abierto() && fila >= 0 && fila < c.filas())
        for (const QString &campo : campos)
            clave << c.valor(fila, c.indiceCampo(campo));
    c.cerrar();
    c.abrir();
    if (!clave.isEmpty() && c.localizar(campos, clave))
        grilla->irAFila(c.fila());
}

void VentanaConsulta::historiaConF8(Rejilla *grilla, datos::ConjuntoDatos &c, const QString &campo)
{
    // The field name is captured by value because the handler runs long after this call; the row
    // is looked up at each key press.
    asignarTecla(Qt::Key_F8, [this, grilla, &c, campo] {
        const int fila = grilla->filaActual();
        if (!c.abierto() || fila < 0 || fila >= c.filas())
            return;
        const QString codigo = c.valor(fila, c.indiceCampo(campo)).toString().trimmed();
        if (codigo.isEmpty())
            return;
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        const int hermanas =
            sub && sub->mdiArea() ? int(sub->mdiArea()->subWindowList().size()) : 0;
        abrirHermana(new VentanaHistoria(m_dm, codigo, hermanas));
    });
}

void VentanaConsulta::salir()
{
    // Inside an MDI area the parent is the subwindow frame, and that is what gets closed;
    // otherwise the window closes itself.
    QWidget *marco = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    marco->close();
}
