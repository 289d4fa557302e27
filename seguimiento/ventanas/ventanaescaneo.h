#pragma once

#include "seguimiento/reglas/diario.h"
#include "seguimiento/reglas/registromovimiento.h"
#include "seguimiento/reglas/reglasruta.h"
#include "widgets/ventanahija.h"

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
/// A window says which movement a scan registers and supplies its own defaults by
/// overriding the hooks; the check of a code and the store of a movement are the tracking
/// rules' (seguimiento::ReglasRuta, seguimiento::RegistroMovimiento).
class VentanaEscaneo : public VentanaHija
{
    Q_OBJECT
public:
    /// The window works on the company connection, session and error path of `dm`.
    VentanaEscaneo(Tfdm &dm,
                   TfdmArt &articulos,
                   const QString &titulo,
                   QSize tamano,
                   QWidget *padre = nullptr);
    ~VentanaEscaneo() override;

    QTimer Timer1;

    QLineEdit *Cod;          ///< unit code (MVIN_CODIGO)
    QLineEdit *Articulo;     ///< article (MVIN_ARTICULO), read-only
    QLineEdit *Edit1;        ///< article description, read-only
    QLineEdit *Fecha;        ///< MVIN_FECHA, read-only
    QLabel *LUltimo;         ///< "Ultimo código:", hidden until the first save
    QPushButton *SBGrabar;   ///< "F2:Grabar"
    QPushButton *SBCancelar; ///< "Esc:Cancelar"
    PanelDegradado *Botonera;
    QWidget *Formulario; ///< where each window lays out its own boxes

    /// Stores the buffer. Returns whether it was stored.
    bool SBGrabarClick();
    /// Discards the buffer and closes.
    void SBCancelarClick();
    /// Scans of this station waiting in its journal for the server.
    int pendientes() const;

protected:
    // --- what each window decides ---------------------------------------------------------
    /// Shortest valid unit code, in characters.
    virtual int largoMinimo() const = 0;
    /// Characters the unit code has after its article code.
    virtual int sufijo() const { return 9; }
    /// The movement a scan registers at this window.
    virtual seguimiento::Movimiento movimiento() const = 0;
    /// Why a code the route accepts may still not be stored at this window now; empty
    /// when it may.
    virtual QString rechazoAlAceptar() const { return {}; }
    /// Whether an accepted code is saved at once.
    virtual bool grabarAlAceptar() const { return true; }
    /// Defaults of each new record (after MVIN_ID and MVIN_FECHA are set).
    virtual void valoresIniciales() {}
    /// Called when a field of the buffer changes (after the window's own handling).
    virtual void campoCambiado(const QString &campo) { Q_UNUSED(campo); }
    /// The point whose route a scanned code is checked against (the record's point).
    virtual int puntoDeRuta() const;
    /// Whether the record may be stored now; a window that says no has told the user why,
    /// and the record stays as it is.
    virtual bool puedeGrabar() { return true; }
    /// Just before the id is drawn in a save.
    virtual void antesDeGrabar() {}
    /// Whether a successful save beeps.
    virtual bool pitaAlGrabar() const { return true; }

    // --- helpers for the windows -----------------------------------------------------------
    /// Binds an edit box or a selector to a field of the buffer, both ways.
    void vincular(QLineEdit *caja, const QString &campo);
    void vincular(QComboBox *selector, const QString &campo);
    /// Opens the buffer with ID = 0 and inserts a fresh record with its defaults.
    void reiniciarBuffer();
    /// Rejects a code: message, code and article cleared, focus in the code box.
    void rechazar(const QString &mensaje);
    /// Paints the button bar with the session's colour.
    void colocar();
    void mensaje(const QString &texto);
    seguimiento::ReglasRuta &reglas() { return m_reglas; }
    Tfdm &dm() const { return m_dm; }

    /// The movement buffer (a child of the window that outlives its controls) and its
    /// record, over TMovimiento.
    seguimiento::RegistroMovimiento &m_registro;
    datos::ConjuntoDatos &CActivo;

    bool teclaEnControl(QObject *control, QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void alCambiar(const QString &campo);
    void confirmar(QLineEdit *caja);
    void moverFoco(QWidget *desde);
    /// The code box was left or Enter was pressed in it: checks what it holds, then every
    /// code the scanner typed meanwhile, and leaves the window ready for the next one.
    void codigoTerminado(bool porEnter);
    /// Runs a check or a save with the scanner's keys kept while it shows a message, then
    /// checks the codes kept, and leaves the focus where the next scan goes.
    void atender(const std::function<void()> &paso);
    void revisar(const QString &codigo);
    /// A scan while the server does not answer: the checks that need no server, then the
    /// journal (at once, or with F2 when the window waits for more).
    void tomarSinServidor(const QString &codigo);
    /// A code the route accepted: refused by the window, stored at once, or waiting for F2.
    void aceptar();
    /// Writes the record as it stands to the journal; false when the disk refused it (the
    /// operator was told, and the scan was not taken).
    bool anotarPendiente();
    /// Stores the journal's pending scans; false while the server does not answer.
    bool reproducirPendientes();
    /// Whether the connection lost its server since it had generation `generacion`
    /// (whoever attached it again meanwhile).
    bool conexionPerdidaDesde(quint64 generacion) const;
    /// Whether the window may close: asks when scans are pending.
    bool confirmarCierre();
    void validarCodigo();
    void limpiarCodigo();
    /// Shows one field's value in its box; a box the user is typing in keeps its text
    /// unless `forzar`.
    void refrescar(const QString &campo, bool forzar = false);
    void refrescarTodo();
    void tic();
    Tfdm &m_dm;
    TfdmArt &m_articulos;
    seguimiento::ReglasRuta m_reglas;
    /// Description of the article of the code being checked, already known to the check.
    QString m_descripcionRevisada;
    bool m_revisando = false;
    QHash<QString, QWidget *> m_vinculos;
    bool m_refrescando = false;
    bool m_procesando = false;
    bool m_grabando = false;
    bool m_esperaGrabar = false; ///< an accepted code waits for F2
    /// The station's journal; null when it could not be opened (the operator was told).
    std::shared_ptr<seguimiento::DiarioEstacion> m_diario;
    bool m_sinServidor = false; ///< the server did not answer the last attempt
    bool m_sinRevisar = false;  ///< a code is being put in the buffer without the server
    int m_ticsSinIntento = 0;
    bool m_cierreConfirmado = false; ///< Esc asked already
};
