#pragma once

#include "seguimiento/reglas/historiacodigo.h"
#include "seguimiento/ventanas/ventanaconsulta.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Rejilla;

namespace seguimiento {
class ModeloHistoria;
}

/// "Historia del código": every movement of one unit across all control points in time
/// order, and where the unit is now. The code is typed or scanned into `Cod` and read with
/// Enter; a browser whose rows hold unit codes opens it on the row's code with F8.
/// Read-only; its grid prints and exports as every grid does.
///
/// The window only binds: seguimiento::HistoriaCodigo reads and decides, and the window
/// shows the typed result it answers.
class VentanaHistoria : public VentanaConsulta
{
    Q_OBJECT
public:
    /// `codigo`: read when the window is first activated (empty: the user types one).
    explicit VentanaHistoria(Tfdm &dm,
                             const QString &codigo = {},
                             int hermanas = 0,
                             QWidget *padre = nullptr);
    ~VentanaHistoria() override;

    /// The history shown (the last one read).
    const seguimiento::Historia &historia() const { return m_historia; }

    QLineEdit *Cod;
    QLabel *LUbicacion;
    Rejilla *grilla;
    QPushButton *SBSalir;

protected:
    void activada() override;

private:
    void consultar();
    seguimiento::HistoriaCodigo m_reglas;
    seguimiento::Historia m_historia;
    seguimiento::ModeloHistoria *m_modelo;
    QString m_inicial; ///< handed over when the window was made, read once
};
