#pragma once

#include <QString>

class QFile;

namespace plataforma {

/// One line of `entrada` (the line end dropped, blanks kept), for a password. When it is a
/// terminal, `pregunta` is shown on the error output first and the typing is not echoed.
/// An input that has ended gives an empty text.
QString leerLineaDeClave(QFile &entrada, const QString &pregunta);

} // namespace plataforma
