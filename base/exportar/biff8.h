#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace exportar {

/// Little-endian record bytes of a BIFF8 workbook stream.
class RegistrosBiff
{
public:
    /// Longest record body; longer contents go on in CONTINUE records.
    static constexpr int kMaxDatos = 8224;

    void registro(quint16 tipo, const QByteArray &datos);
    qsizetype posicion() const { return m_flujo.size(); }
    /// Overwrites 4 bytes at `pos` (offsets known only later, as the sheet's).
    void corregir32(qsizetype pos, quint32 valor);
    const QByteArray &flujo() const { return m_flujo; }

private:
    QByteArray m_flujo;
};

/// Appends little-endian values to a record body.
struct Cuerpo
{
    QByteArray b;
    Cuerpo &u8(quint8 v);
    Cuerpo &u16(quint16 v);
    Cuerpo &u32(quint32 v);
    Cuerpo &f64(double v);
    /// A Unicode string: its length in characters (1 or 2 bytes), then a flags byte (bit 0:
    /// UTF-16), then the characters, one byte each when they all fit Latin-1.
    Cuerpo &cadena(const QString &texto, bool largo16);
};

/// The shared string table: the SST record with its CONTINUE records, split where BIFF8
/// allows (never inside a string's header; a split inside the characters repeats the flags
/// byte), then the EXTSST record that indexes where every eighth (or so) string starts.
/// `referencias` is how many cells use the strings.
void tablaCadenas(RegistrosBiff &r, const std::vector<QString> &cadenas, quint32 referencias);

} // namespace exportar
