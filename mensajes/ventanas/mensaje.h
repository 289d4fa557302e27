#pragma once

#include "widgets/ventanahija.h"

#include <QTimer>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class Rejilla;
class Tfdm;

namespace mensajes {
class Conversacion;
}

/// "Mensaje instantáneo": writes a message to the user selected in the list (F2) or, with
/// the mouse only, to everybody; shows the history exchanged with the selected user and
/// who is connected today (read again every 15 seconds). Opened as an answer, it starts
/// with the author and the answered message; that context is cleared once the message is
/// stored or cancelled.
class Tfmensaje : public VentanaHija
{
    Q_OBJECT
public:
    explicit Tfmensaje(Tfdm &dm, QWidget *padre = nullptr);
    ~Tfmensaje() override;

    Rejilla *grillaUsuarios = nullptr, *grillaHistoria = nullptr;
    QLineEdit *EMensaje;
    QComboBox *LPrioridad;
    QDateEdit *EFecha;
    QTimeEdit *EHora;
    QPushButton *SBEnviar, *SBTodos, *SBCancela;
    QWidget *PLectura;
    QPlainTextEdit *TLectura;

    /// The user the message goes to with F2 (the list's current row); empty without one.
    QString usuarioActual() const;
    /// The answered message's id; 0 when the message is not an answer.
    int respuesta() const { return m_respuesta; }
    QTimer *temporizadorUsuarios() { return &m_usuarios; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void enviar(const QString &destino);
    void cancelar();
    void usuarioCambiado();
    void leerUsuarios();
    Tfdm &m_dm;
    mensajes::Conversacion *m_datos;
    int m_respuesta = 0;
    QTimer m_usuarios;
};
