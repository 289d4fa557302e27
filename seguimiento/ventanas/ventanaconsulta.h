#pragma once

#include "widgets/ventanahija.h"

class Rejilla;
class Tfdm;

namespace datos {
class ConjuntoDatos;
class ModeloConjunto;
} // namespace datos

/// What the browsers of the tracking share (movements, stock): a window placed by the
/// number of windows the main window already holds, read-only grids whose current row is
/// their data set's, a re-read that comes back to the row the user was on, and "Esc:Salir".
class VentanaConsulta : public VentanaHija
{
    Q_OBJECT
public:
    /// Closes the window (its frame when it has one).
    void salir();

protected:
    /// `hermanas`: how many windows the main window already holds (they shift the place).
    VentanaConsulta(Tfdm &dm, int hermanas, QWidget *padre);

    /// A read-only grid over `c` with alternate row colours, the session's search pause,
    /// the print title and the export file name; its model is returned in `modelo`.
    Rejilla *nuevaRejilla(const QString &nombre,
                          datos::ConjuntoDatos &c,
                          datos::ModeloConjunto *&modelo,
                          const QString &titulo,
                          const QString &exportar);
    /// The data set follows the row the user is on in its grid.
    static void seguirFila(datos::ConjuntoDatos &c, Rejilla *grilla);
    /// Re-runs a data set and puts its grid back on the row it was on (the first row whose
    /// `campos` hold the values they had).
    static void reabrir(datos::ConjuntoDatos &c, Rejilla *grilla, const QStringList &campos);
    /// F8 opens the history of the unit code in `campo` of the row the user is on in
    /// `grilla`, beside this window.
    void historiaConF8(Rejilla *grilla, datos::ConjuntoDatos &c, const QString &campo);

    Tfdm &m_dm;
};
