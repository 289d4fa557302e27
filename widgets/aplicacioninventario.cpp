/*
 * Keeps exceptions thrown during event delivery from leaving the event loop. notify wraps the
 * delivery and gives what it catches, except a silent abort, to manejar. That calls the installed
 * handler, or logs and shows a plain box when there is none or it throws.
 */
#include "widgets/aplicacioninventario.h"

#include "base/errores/manejoerrores.h"
#include "base/plataforma/traducciones.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>

#include <stdexcept>

using namespace Qt::StringLiterals;

AplicacionInventario::AplicacionInventario(int &argc, char **argv)
    : QApplication(argc, argv)
{
    plataforma::traduccionesQt();
}

bool AplicacionInventario::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const errores::AbortoSilencioso &) {
    } catch (const std::exception &e) {
        manejar(e);
    } catch (...) {
        manejar(std::runtime_error("Excepción desconocida."));
    }
    // After an exception the event counts as not handled.
    return false;
}

void AplicacionInventario::manejar(const std::exception &e)
{
    QString fallo;
    if (m_manejador) {
        try {
            m_manejador(e);
            return;
        } catch (const std::exception &otra) {
            // The error path itself failed (its log could not be written, say).
            fallo = QString::fromUtf8(otra.what());
        } catch (...) {
            fallo = u"Excepción desconocida."_s;
        }
    } else {
        fallo = QString::fromUtf8(e.what());
    }
    // Last resort, without the error path: a plain box, never two at a time.
    qCritical("%s", qUtf8Printable(fallo));
    // exec() below runs its own event loop, so another failure can arrive while the box is open;
    // it is logged but opens no second box.
    if (m_enRespaldo)
        return;
    const QScopedValueRollback enRespaldo(m_enRespaldo, true);
    QMessageBox caja(QMessageBox::Critical, u"Error"_s, fallo, QMessageBox::Ok);
    caja.button(QMessageBox::Ok)->setText(u"Aceptar"_s);
    caja.setTextFormat(Qt::PlainText);
    caja.exec();
}
