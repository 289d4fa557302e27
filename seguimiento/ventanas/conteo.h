#pragma once

#include "widgets/ventanahija.h"

#include <QStringList>

class PanelDegradado;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Rejilla;
class Tdmctrinv;
class Tfdm;
class TfdmArt;

namespace seguimiento {
class ConteoInventario;
}

/// "Conteo inventario": the operator scans every unit found at the point, one line per
/// unit code, and saves the count as one header with its lines; the server's summary per
/// article shows afterwards, and closing it closes the window. Codes go into the code box
/// (a key typed in the grid goes there too); each code and Enter makes a line.
///
/// A count the server refuses stays in the window, every line with it, to be saved again.
class Tfconteo : public VentanaHija
{
    Q_OBJECT
public:
    Tfconteo(Tfdm &dm, TfdmArt &articulos, Tdmctrinv &ctrinv, QWidget *padre = nullptr);
    ~Tfconteo() override;

    QLineEdit *EOper, *EBod, *EFecha, *Cod;
    QLabel *LNomOper, *LNomBod;
    QCheckBox *confirmado;
    Rejilla *grilla, *grillaResumen;
    QWidget *panelResumen;
    PanelDegradado *botonera;
    QPushButton *SBGrabar, *SBCancelar;

protected:
    bool teclaEnControl(QObject *control, QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void codigoTecleado();
    void grabar();
    void quitarLinea();
    void cancelar();
    Tfdm &m_dm;
    seguimiento::ConteoInventario *m_conteo;
    bool m_grabado = false;    ///< stored: the window only shows its summary from then on
    bool m_procesando = false; ///< a code is being counted (a box of it may be up)
    QStringList m_pendientes;  ///< codes that came while one was being counted
};
