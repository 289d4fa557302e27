#pragma once

#include "core/datos/consultalibre.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

class PanelDegradado;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

/// The pattern every scanning window follows (entries, exits, returns): a fixed-size MDI
/// child with a one-record movement buffer always in insert mode, a clock that keeps its
/// timestamp current, a unit-code box that a barcode scanner types into (Enter commits the
/// code and moves on), the check of each code, and the save that draws a movement id,
/// stores the record and prepares the next one.
///
/// A window supplies its route check and its own defaults by overriding the hooks.
class VentanaEscaneo : public QWidget
{
    Q_OBJECT
public:
    VentanaEscaneo(const QString &titulo, QSize tamano, QWidget *padre = nullptr);

    // The movement buffer and its provider, over TMovimiento.
    datos::Proveedor PActivo;
    datos::ConjuntoDatos CActivo;
    datos::ConsultaLibre Borrar; ///< PBorrar/CBorrar: one-off look-ups
    QTimer Timer1;

    QLineEdit *Cod;         ///< unit code (MVIN_CODIGO)
    QLineEdit *Articulo;    ///< article (MVIN_ARTICULO), read-only
    QLineEdit *Edit1;       ///< article description, read-only
    QLineEdit *Fecha;       ///< MVIN_FECHA, read-only
    QLabel *LUltimo;        ///< "Ultimo código:", hidden until the first save
    QPushButton *SBGrabar;  ///< "F2:Grabar"
    QPushButton *SBCancelar; ///< "Esc:Cancelar"
    PanelDegradado *Botonera;
    QWidget *Formulario; ///< where each window lays out its own boxes

    /// W6: stores the buffer. Returns whether it was stored.
    bool SBGrabarClick();
    /// W7: discards the buffer and closes.
    void SBCancelarClick();

protected:
    // --- what each window decides ---------------------------------------------------------
    /// Shortest valid unit code.
    virtual int largoMinimo() const = 0;
    /// Characters the unit code has after its article code.
    virtual int sufijo() const { return 9; }
    /// The route check of an accepted code; shows its own refusal and returns false.
    virtual bool rutaValida(const QString &codigo) = 0;
    /// Whether an accepted code is saved at once.
    virtual bool grabarAlAceptar() const { return true; }
    /// Defaults of each new record (after MVIN_ID and MVIN_FECHA are set).
    virtual void valoresIniciales() {}
    /// Called when a field of the buffer changes (after the window's own handling).
    virtual void campoCambiado(const QString &campo) { Q_UNUSED(campo); }
    /// Just before the id is drawn in a save.
    virtual void antesDeGrabar() {}
    /// Whether a successful save beeps.
    virtual bool pitaAlGrabar() const { return true; }

    // --- helpers for the windows -----------------------------------------------------------
    /// Binds an edit box or a selector to a field of the buffer, both ways.
    void vincular(QLineEdit *caja, const QString &campo);
    void vincular(QComboBox *selector, const QString &campo);
    /// Opens the buffer with ID = 0 and inserts a fresh record (W3).
    void reiniciarBuffer();
    /// Rejects a code: message, code and article cleared, focus in the code box (W5).
    void rechazar(const QString &mensaje);
    /// Places the window within the main window (W1) and paints the button bar.
    void colocar();
    /// Closes the window later (from a handler that is still running).
    void cerrarVentana();
    void mensaje(const QString &texto);
    /// The control point's flags row ("SELECT ... FROM BODEGA_CONTROL WHERE BODC_COD = n").
    QVariantList filaPunto(const QString &columnas, int punto);

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void alCambiar(const QString &campo);
    void confirmar(QLineEdit *caja);
    void moverFoco(QWidget *desde);
    void validarCodigo();
    void refrescar();
    void tic();
    QHash<QString, QWidget *> m_vinculos;
    QSize m_tamano;
    bool m_refrescando = false;
};
