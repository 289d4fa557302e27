#pragma once

#include "base/exportar/tabla.h"

#include <QByteArray>

// One writer per format; formatos.h describes the bytes each one writes.
namespace exportar {

QByteArray textoTabulado(const Tabla &tabla);
QByteArray valoresComas(const Tabla &tabla);
QByteArray documentoHtml(const Tabla &tabla);
QByteArray textoRtf(const Tabla &tabla);
QByteArray libroExcel(const Tabla &tabla);

} // namespace exportar
