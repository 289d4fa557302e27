#pragma once

#include "widgets/teclasventana.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tfdm;

/// The lines of SERVIDORES.cfg as the login dialog offers them. A CR or LF ends a line (an
/// empty one too); the byte after a CR is dropped, whatever it is; a last line without its
/// line end is not offered. Lines longer than 255 characters are not offered either: no
/// database path can be that long, and a cut one would name another place. Nor are lines
/// holding control characters (a file that is not text): no location has them.
struct ListaServidores
{
    QStringList lineas;
    QList<int> descartadas; ///< 1-based numbers of the lines not offered

    static ListaServidores leer(const QByteArray &contenido);
    /// One message for all the lines left out of the file `ruta`: how many and the first
    /// few; empty when none was.
    QString aviso(const QString &ruta) const;
};

/// "Control de acceso": location, user, password and company, proven by connecting to the
/// general database with them; the server checks the password.
class Tfacceso : public QDialog
{
    Q_OBJECT
public:
    /// `fdm`: the core data module whose general connection and session the sign-in fills.
    explicit Tfacceso(Tfdm &fdm, QWidget *padre = nullptr);

    QLineEdit *Tusua;
    QLineEdit *TClave;
    QPushButton *sBitBtn1;
    QPushButton *sBitBtn2;
    QComboBox *Servidor;
    QLineEdit *TCia;
    QLabel *LEstado;

public slots:
    /// "F2:Entrar": connect, fill the session, remember the location, end with OK. A failure
    /// goes to the error path and the dialog stays open as typed.
    void sBitBtn1Click();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    /// Keeps the location for the next start: conexion.cfg of the install folder, or the
    /// user's own settings where the user cannot write that folder. Throws on failure.
    void recordarUbicacion(const QString &servidor);

    Tfdm &m_fdm;
    TeclasVentana m_teclas; // F2 signs in, Esc leaves
};
