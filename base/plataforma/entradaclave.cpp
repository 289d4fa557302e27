/*
 * Reads one line, with the terminal's echo switched off just for the read, or plainly when the
 * input is no terminal.
 */
#include "base/plataforma/entradaclave.h"

#include <QFile>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace plataforma {

QString leerLineaDeClave(QFile &entrada, const QString &pregunta)
{
#ifdef Q_OS_UNIX
    const int fd = entrada.handle();
    termios antes{};
    const bool terminal = fd >= 0 && isatty(fd) && tcgetattr(fd, &antes) == 0;
    if (terminal) {
        std::fputs(pregunta.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        termios sinEco = antes;
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSAFLUSH, &sinEco);
    }
#else
    Q_UNUSED(pregunta);
#endif
    QByteArray linea = entrada.readLine();
#ifdef Q_OS_UNIX
    if (terminal) {
        tcsetattr(fd, TCSAFLUSH, &antes);
        // The Enter key was not echoed either, so the cursor is moved off the prompt's line here.
        std::fputs("\n", stderr);
    }
#endif
    // "\n" goes before "\r", so that a CR LF ending is dropped whole.
    if (linea.endsWith('\n'))
        linea.chop(1);
    if (linea.endsWith('\r'))
        linea.chop(1);
    return QString::fromUtf8(linea);
}

} // namespace plataforma
