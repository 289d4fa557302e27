#pragma once

#include <QString>

/// How rules and data modules speak to the user. They never open a widget themselves: the
/// shell implements this with message boxes, the error dialog and the main window's status
/// bar, and tests implement it with a recorder that answers questions and keeps what was
/// shown.
class Interlocutor
{
public:
    /// Colours of the status bar, one per state of the notice machine.
    enum class ColorBarra { CelesteReposo, Boton, Azul, Rojo, Amarillo };

    virtual ~Interlocutor() = default;

    /// Modal information box with an OK button.
    virtual void informacion(const QString &texto) = 0;
    /// Modal error box (error icon, OK button).
    virtual void error(const QString &texto) = 0;
    /// Modal question with Yes and No; true for Yes.
    virtual bool pregunta(const QString &texto) = 0;
    /// Error box without buttons that closes itself after about five seconds, or half a
    /// second after Esc; returns when it has gone.
    virtual void errorTemporal(const QString &texto) = 0;
    /// The error dialog: `mensaje` shown to the user, `crudo` the raw text its copy and chat
    /// buttons use. Modal.
    virtual void dialogoError(const QString &mensaje, const QString &crudo) = 0;
    /// The system's default beep.
    virtual void pitido() = 0;
    /// Text and colour of the main window's status bar, repainted at once.
    virtual void barraEstado(const QString &texto, ColorBarra color) = 0;
    /// Only the text of the status bar; its colour stays.
    virtual void textoBarraEstado(const QString &texto) = 0;
};
