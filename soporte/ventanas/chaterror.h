#pragma once

#include "soporte/reglas/peticion.h"
#include "widgets/ventanahija.h"

#include <optional>

class QGroupBox;
class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class Tfdm;

/// "Chat Tramvel": the user asks the vendor's support assistant what an error message
/// means. The window signs in to the service when it is created and sends the question box
/// when it becomes the active window and the question is not the one sent last; F2 (or
/// "F2:Enviar") sends it again on demand. The history shows each question in red under the
/// user's code and each answer under "Tramvel:", with "**" pairs turned bold. Every
/// exchange is appended to "LOGRESTCH.TXT" in the install folder.
///
/// One request at a time: while one runs the window keeps repainting and its timers run,
/// but nothing starts another request and the window does not close.
class Tfchaterror : public VentanaHija
{
    Q_OBJECT
public:
    explicit Tfchaterror(Tfdm &fdm, QWidget *padre = nullptr);
    ~Tfchaterror() override;

    /// What the error dialog's chat button does: a new chat in the work area with `linea`
    /// added to its question box, shown (and so asked) at once.
    static Tfchaterror *abrirEn(QMdiArea *area, Tfdm &fdm, const QString &linea);
    /// Adds one line at the end of the question box.
    void agregarPregunta(const QString &linea);
    /// A request to the service is running.
    bool ocupada() const { return m_peticion->ocupada(); }

    QGroupBox *GroupBox2;
    QTextEdit *DBMemo1; ///< the history
    QWidget *AdvPanel1; ///< the waiting notice
    QLabel *Label1;
    QProgressBar *indicador;
    QGroupBox *GroupBox1;
    QPlainTextEdit *DBMemo2; ///< the question
    QPushButton *SBEnviar;
    QPushButton *PngSpeedButton2;
    QTimer *Timer1; ///< first notice that the answer takes long (20 s)
    QTimer *Timer2; ///< second notice (25 s after the first)

protected:
    void activada() override;
    bool teclaEnControl(QObject *control, QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void login();
    /// Echoes the question box and sends it; `siCambio` skips a question already asked.
    void preguntar(bool siCambio);
    void alTerminar(const soporte::Respuesta &respuesta);
    void terminarLogin(const soporte::Respuesta &respuesta);
    void terminarPregunta(const soporte::Respuesta &respuesta);
    void mostrarFallo(const soporte::Respuesta &respuesta);
    void mostrarEspera(bool visible);
    void agregarLinea(const QString &texto, const QColor &color, bool negrita);
    /// Turns every text between two "**" of the history bold and drops the markers.
    void convcadena();

    Tfdm &m_fdm;
    soporte::PeticionChat *m_peticion;
    QTimer *m_pasoIndicador;
    QString m_carpeta;
    enum class Fase { Ninguna, Login, Pregunta } m_fase = Fase::Ninguna;
    bool m_preguntaPendiente = false;
    std::optional<QString> m_ultimaPregunta;
    int m_lineas = 0;

    QString token_chat;
    QString registro_chat;
    QByteArray cuerpo_chat;
};
