#pragma once

#include <QApplication>

#include <exception>
#include <functional>

/// The program's application object. An exception that escapes an event handler, a slot or
/// a timer is caught here, at the edge of the event loop, and handed to the installed
/// handler (the error path's ENoManejada); the loop then goes on with the next event.
class AplicacionInventario : public QApplication
{
    Q_OBJECT

public:
    using Manejador = std::function<void(const std::exception &e)>;

    AplicacionInventario(int &argc, char **argv);

    void setManejador(Manejador manejador) { m_manejador = std::move(manejador); }

    bool notify(QObject *receptor, QEvent *evento) override;

private:
    void manejar(const std::exception &e);

    Manejador m_manejador;
    bool m_enRespaldo = false;
};
