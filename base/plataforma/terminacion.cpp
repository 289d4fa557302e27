#include "base/plataforma/terminacion.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace plataforma {

#ifdef Q_OS_UNIX

namespace {

// A signal handler may do next to nothing: it writes the signal's number into a pipe, and
// the event loop reads it from there as any other input (the "self-pipe" pattern).
int s_tubo[2] = {-1, -1};
volatile sig_atomic_t s_pedida = 0;
struct sigaction s_anterior[2];
constexpr int kSenales[2] = {SIGTERM, SIGINT};

extern "C" void alRecibir(int senal)
{
    if (s_pedida) {
        // Asked again while closing (a close that hangs): end now.
        signal(senal, SIG_DFL);
        raise(senal);
        return;
    }
    s_pedida = 1;
    const int error = errno;
    const char byte = char(senal);
    [[maybe_unused]] const ssize_t n = write(s_tubo[1], &byte, 1);
    errno = error;
}

} // namespace

AvisoTerminacion::AvisoTerminacion(QObject *padre)
    : QObject(padre)
{
    Q_ASSERT(s_tubo[0] < 0);
    if (pipe(s_tubo) != 0) {
        s_tubo[0] = s_tubo[1] = -1;
        return;
    }
    for (int fd : s_tubo) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    m_aviso = new QSocketNotifier(s_tubo[0], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &AvisoTerminacion::leer);
    s_pedida = 0;
    struct sigaction accion = {};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        sigaction(kSenales[i], &accion, &s_anterior[i]);
}

AvisoTerminacion::~AvisoTerminacion()
{
    if (s_tubo[0] < 0)
        return;
    for (int i = 0; i < 2; ++i)
        sigaction(kSenales[i], &s_anterior[i], nullptr);
    delete m_aviso;
    close(s_tubo[0]);
    close(s_tubo[1]);
    s_tubo[0] = s_tubo[1] = -1;
}

void AvisoTerminacion::leer()
{
    char byte = 0;
    while (read(s_tubo[0], &byte, 1) == 1)
        emit pedida(int(byte));
}

#else

AvisoTerminacion::AvisoTerminacion(QObject *padre)
    : QObject(padre)
{
}

AvisoTerminacion::~AvisoTerminacion() = default;

void AvisoTerminacion::leer() {}

#endif

} // namespace plataforma
