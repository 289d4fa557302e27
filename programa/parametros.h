#pragma once

#include <QStringList>

#include <optional>

class QIODevice;

/// The command line of the suite's launcher: location, user, password, company. The
/// password need not travel on the command line, where every user of the machine sees it
/// in the process list: "-" in its place reads it from the first line of standard input
/// (`entrada`), and an empty one takes the value of ISC_PASSWORD (`entorno`) when that is
/// set. Any other text is the password itself. With fewer than four parameters (the login
/// dialog will ask) nothing is read.
QStringList parametrosDeInicio(QStringList parametros,
                               QIODevice &entrada,
                               const std::optional<QString> &entorno);
