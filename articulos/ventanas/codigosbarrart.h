#pragma once

#include "widgets/ventanahija.h"

class Navegador;
class QPushButton;
class TablaDinamica;
class Tfdm;

namespace articulos {
class SerialesArticulo;
}

/// "Códigos de barras": the unit codes of one article (handed over in `articulo_barras`)
/// registered at the control points, in a pivot whose layout is the file
/// "Inventario/Reportes/seriales.mds" of the install folder. F2 ("F2:Calcula") and every
/// activation read the rows and the layout again. The rows are read-only: the navigator
/// only moves among them (the pivot shows the cell of the current one).
class Tfcodigosbarrart : public VentanaHija
{
    Q_OBJECT
public:
    explicit Tfcodigosbarrart(Tfdm &dm, QWidget *padre = nullptr);
    ~Tfcodigosbarrart() override;

    /// The layout file of an install folder.
    static QString archivoDisposicion(const QString &carpeta);
    const QString &articulo() const;

    TablaDinamica *pivote;
    Navegador *nav;
    QPushButton *SBCalcula, *SBSalir;

protected:
    void activada() override;

private:
    /// Reads the rows and the layout again; a failure goes to the error path and leaves the
    /// pivot empty.
    void recargar();
    void mover(int paso);

    Tfdm &m_dm;
    articulos::SerialesArticulo *m_datos;
    int m_fila = -1;
    bool m_trasError = false;
};
