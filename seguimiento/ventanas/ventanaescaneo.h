#pragma once

#include "seguimiento/reglas/escaneo.h"
#include "widgets/ventanahija.h"
#include "widgets/vinculocampos.h"

class Tfdm;
class TfdmArt;

#include <QHash>
#include <QTimer>

#include <functional>

class PanelDegradado;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The pattern every scanning window follows (entries, exits, returns): a fixed-size MDI
/// child with a one-record movement buffer always in insert mode, a clock that keeps its
/// timestamp current, a unit-code box that a barcode scanner types into (Enter commits the
/// code and moves on), the check of each code, and the save that draws a movement id,
/// stores the record and prepares the next one.
///
/// Whatever the check or the save of a code ends in (stored, refused, an error), the
/// window is ready for the next scan: the code box empty and focused, the clock running.
/// What a scanner types while a message is up is kept and checked next (CapturaEscaner).
///
/// A scan the server cannot take because it does not answer is written to the station's
/// journal (seguimiento::DiarioEstacion) before the operator hears it was taken, and the
/// window goes on taking scans with the checks that need no server; the journal is stored
/// in scan order as soon as the server answers again (the next scan, F2, or every ten
/// seconds).
///
/// A window says which movement its scans register and supplies its own defaults by
/// overriding the hooks. Everything between the code box and the stored movement is the
/// tracking rules' (seguimiento::Escaneo): the window hands it the scan's values and shows
/// what it answers.
class VentanaEscaneo : public VentanaHija
{
    Q_OBJECT
public:
    /// The window works on the company connection, session and error path of `dm`.
    VentanaEscaneo(Tfdm &dm,
                   TfdmArt &articulos,
                   seguimiento::Movimiento movimiento,
                   const QString &titulo,
                   QSize tamano,
                   QWidget *padre = nullptr);
    ~VentanaEscaneo() override;

    QTimer Timer1;

    QLineEdit *Cod;          ///< unit code (MVIN_CODIGO)
    QLineEdit *articulo;     ///< article (MVIN_ARTICULO), read-only
    QLineEdit *Edit1;        ///< article description, read-only
    QLineEdit *fecha;        ///< MVIN_FECHA, read-only
    QLabel *ultimo;          ///< "Ultimo código:", hidden until the first save
    QPushButton *SBGrabar;   ///< "F2:Grabar"
    QPushButton *SBCancelar; ///< "Esc:Cancelar"
    PanelDegradado *botonera;
    QWidget *formulario; ///< where each window lays out its own boxes

    /// Stores the buffer. Returns whether it was stored.
    bool SBGrabarClick();
    /// Discards the buffer and closes.
    void SBCancelarClick();
    /// Scans of this station waiting in its journal for the server.
    int pendientes() const;

protected:
    // --- what each window decides ---------------------------------------------------------
    /// Defaults of each new record (after MVIN_ID and MVIN_FECHA are set).
    virtual void valoresIniciales() {}
    /// Called when a field of the buffer was set by the window or by the user (after the
    /// box shows it).
    virtual void campoCambiado(const QString &campo) { Q_UNUSED(campo); }
    /// Whether a successful save beeps.
    virtual bool pitaAlGrabar() const { return true; }
    /// Shows the controls a point asks for (its flags), when the window works at it.
    virtual void mostrarPunto(const seguimiento::PuntoControl &punto) { Q_UNUSED(punto); }

    // --- helpers for the windows -----------------------------------------------------------
    /// Binds an edit box or a selector to a field of the buffer, both ways.
    void vincular(QLineEdit *caja, const QString &campo);
    void vincular(QComboBox *selector, const QString &campo);
    /// Opens the buffer with ID = 0 and inserts a fresh record with its defaults.
    void reiniciarBuffer();
    /// Sets a field of the buffer and shows it.
    void asignar(const QString &campo, const QVariant &valor);
    /// The window works at the point of its point box (BODC_COD), starting with the
    /// session's (0: none assigned). A point that does not take the window's movement is
    /// said and the window closes, when it opens and whenever the point changes; a point
    /// that does is shown (mostrarPunto) and kept for the next records.
    void trabajarEnPuntos(int puntoSesion);
    /// The point the window works at (0: none yet).
    int puntoElegido() const { return m_puntoElegido; }
    /// Rejects a code: message, code and article cleared, focus in the code box.
    void rechazar(const QString &mensaje);
    /// Paints the button bar with the session's colour.
    void colocar();
    void mensaje(const QString &texto);
    seguimiento::Escaneo &escaneo() { return m_escaneo; }
    Tfdm &dm() const { return m_dm; }

    /// The scan operation (a child of the window that outlives its controls) and its
    /// movement record, over TMovimiento, which the boxes show.
    seguimiento::Escaneo &m_escaneo;
    datos::ConjuntoDatos &CActivo;

    bool teclaEnControl(QObject *control, QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    /// A field changed: the point's rule first, then the window.
    void cambioDeCampo(const QString &campo);
    void puntoCambiado();
    void moverFoco(QWidget *desde);
    /// The code box was left or Enter was pressed in it: checks what it holds, then every
    /// code the scanner typed meanwhile, and leaves the window ready for the next one.
    void codigoTerminado(bool porEnter);
    /// Runs a check or a save with the scanner's keys kept while it shows a message, then
    /// checks the codes kept, and leaves the focus where the next scan goes.
    void atender(const std::function<void()> &paso);
    void revisar(const QString &codigo);
    /// The scan's values as the boxes hold them.
    seguimiento::Lectura lecturaDe(const QString &codigo) const;
    /// Runs one scan operation with the clock stopped, and shows what it answered.
    seguimiento::ResultadoEscaneo
    ejecutar(const std::function<seguimiento::ResultadoEscaneo()> &operacion);
    void mostrar(const seguimiento::ResultadoEscaneo &r, const QHash<QString, QVariant> &tecleado);
    /// Shows what a replay of the journal did; false when it did not end (no server, or
    /// a failure the operator was told of).
    bool mostrarReproduccion(const seguimiento::ResultadoReproduccion &r);
    /// Stores the journal's pending scans; false while the server does not answer.
    bool reproducirPendientes();
    void reportar(const std::exception_ptr &fallo);
    /// Whether the window may close: asks when scans are pending.
    bool confirmarCierre();
    void limpiarCodigo();
    void tic();
    Tfdm &m_dm;
    /// The buffer's fields in the boxes, both ways; it goes before the boxes do.
    VinculoCampos m_vinculo;
    bool m_procesando = false;
    bool m_grabando = false;
    bool m_esperaGrabar = false; ///< an accepted code waits for F2
    int m_ticsSinIntento = 0;
    bool m_cierreConfirmado = false; ///< Esc asked already
    bool m_eligePunto = false;       ///< the window works at the point of its point box
    int m_puntoElegido = 0;
    bool m_cerrandoPorPunto = false; ///< its point took no such movement: it is closing
};
