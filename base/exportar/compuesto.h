#pragma once

#include <QByteArray>
#include <QString>

namespace exportar {

/// An OLE2 compound document (version 3, 512-byte sectors) holding one stream under the
/// root storage: the container of Excel 97-2003 workbooks. Streams shorter than 4096 bytes
/// are padded with zeros to that size, so that no mini stream is needed; BIFF readers stop
/// at the workbook's EOF record and ignore the padding.
QByteArray documentoCompuesto(const QString &nombreFlujo, const QByteArray &flujo);

} // namespace exportar
