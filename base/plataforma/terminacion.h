#pragma once

#include <QObject>

class QSocketNotifier;

namespace plataforma {

/// Turns the system's requests to end the program (SIGTERM at a logout or shutdown, SIGINT
/// from a terminal) into the signal `pedida`, delivered on the user-interface thread, so
/// that the program closes as the user would close it. A second request that arrives
/// before the program has ended ends it at once, as the system would have.
///
/// One instance at a time; while it lives it owns the handlers of both signals. Where the
/// system has no such signals (Windows) it never fires: the session's end reaches the
/// program there as the closing of its windows.
class AvisoTerminacion : public QObject
{
    Q_OBJECT
public:
    explicit AvisoTerminacion(QObject *padre = nullptr);
    ~AvisoTerminacion() override;

signals:
    /// The system asked the program to end (`senal` is the signal's number).
    void pedida(int senal);

private:
    void leer();
    QSocketNotifier *m_aviso = nullptr;
};

} // namespace plataforma
