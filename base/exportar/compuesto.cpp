#include "base/exportar/compuesto.h"

#include <QtEndian>

#include <cstring>

#include <vector>

using namespace Qt::StringLiterals;

namespace exportar {

namespace {

constexpr int kSector = 512;
constexpr int kPorSectorFat = kSector / 4;         // sector numbers in one FAT sector
constexpr int kFatEnCabecera = 109;                // FAT sectors listed in the header itself
constexpr int kPorSectorDifat = kPorSectorFat - 1; // the last entry links the next one
constexpr quint32 kLibre = 0xFFFFFFFF;
constexpr quint32 kFinCadena = 0xFFFFFFFE;
constexpr quint32 kSectorFat = 0xFFFFFFFD;
constexpr quint32 kSectorDifat = 0xFFFFFFFC;
constexpr quint32 kSinEntrada = 0xFFFFFFFF;
constexpr int kCorteMini = 4096;

void poner16(QByteArray &b, int pos, quint16 v)
{
    qToLittleEndian(v, b.data() + pos);
}
void poner32(QByteArray &b, int pos, quint32 v)
{
    qToLittleEndian(v, b.data() + pos);
}

/// One 128-byte directory entry.
QByteArray entrada(const QString &nombre, quint8 tipo, quint32 hijo, quint32 inicio, quint32 tamano)
{
    QByteArray e(128, '\0');
    const QString n = nombre.left(31);
    for (int i = 0; i < n.size(); ++i)
        poner16(e, i * 2, n.at(i).unicode());
    poner16(e, 64, quint16((n.size() + 1) * 2)); // bytes, with the terminating zero
    e[66] = char(tipo);
    e[67] = 1; // black: a tree of one node is trivially balanced
    poner32(e, 68, kSinEntrada);
    poner32(e, 72, kSinEntrada);
    poner32(e, 76, hijo);
    poner32(e, 116, inicio);
    poner32(e, 120, tamano);
    return e;
}

} // namespace

QByteArray documentoCompuesto(const QString &nombreFlujo, const QByteArray &flujo)
{
    QByteArray datos = flujo;
    if (datos.size() < kCorteMini)
        datos.append(kCorteMini - datos.size(), '\0');
    const int sectoresFlujo = int((datos.size() + kSector - 1) / kSector);
    const int sectoresDir = 1;

    // The FAT must also describe its own sectors and those of the DIFAT, which are needed
    // once the FAT outgrows the 109 places of the header.
    int fat = 1, difat = 0;
    for (;;) {
        difat = fat > kFatEnCabecera
                    ? (fat - kFatEnCabecera + kPorSectorDifat - 1) / kPorSectorDifat
                    : 0;
        const int total = sectoresFlujo + sectoresDir + fat + difat;
        const int necesarios = (total + kPorSectorFat - 1) / kPorSectorFat;
        if (necesarios <= fat)
            break;
        fat = necesarios;
    }
    const quint32 primerDir = quint32(sectoresFlujo);
    const quint32 primerFat = primerDir + sectoresDir;
    const quint32 primerDifat = primerFat + quint32(fat);

    std::vector<quint32> tablaFat(size_t(fat) * kPorSectorFat, kLibre);
    for (int i = 0; i < sectoresFlujo; ++i)
        tablaFat[size_t(i)] = i + 1 < sectoresFlujo ? quint32(i + 1) : kFinCadena;
    tablaFat[primerDir] = kFinCadena;
    for (int i = 0; i < fat; ++i)
        tablaFat[primerFat + quint32(i)] = kSectorFat;
    for (int i = 0; i < difat; ++i)
        tablaFat[primerDifat + quint32(i)] = kSectorDifat;

    QByteArray cabecera(kSector, '\0');
    const char firma[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::memcpy(cabecera.data(), firma, 8);
    poner16(cabecera, 24, 0x003E); // minor version
    poner16(cabecera, 26, 0x0003); // major version 3: 512-byte sectors
    poner16(cabecera, 28, 0xFFFE); // little-endian
    poner16(cabecera, 30, 9);      // sector size 2^9
    poner16(cabecera, 32, 6);      // mini sector size 2^6
    poner32(cabecera, 44, quint32(fat));
    poner32(cabecera, 48, primerDir);
    poner32(cabecera, 56, kCorteMini);
    poner32(cabecera, 60, kFinCadena); // no mini FAT
    poner32(cabecera, 64, 0);
    poner32(cabecera, 68, difat ? primerDifat : kFinCadena);
    poner32(cabecera, 72, quint32(difat));
    for (int i = 0; i < kFatEnCabecera; ++i)
        poner32(cabecera, 76 + i * 4, i < fat ? primerFat + quint32(i) : kLibre);

    QByteArray r;
    r.reserve(kSector * (1 + sectoresFlujo + sectoresDir + fat + difat));
    r += cabecera;
    r += datos;
    r.append(sectoresFlujo * kSector - datos.size(), '\0');

    QByteArray dir;
    // The root has no data of its own (no mini stream); its only child is the stream.
    dir += entrada(u"Root Entry"_s, 5, 1, kFinCadena, 0);
    dir += entrada(nombreFlujo, 2, kSinEntrada, 0, quint32(datos.size()));
    for (int i = 2; i < 4; ++i) {
        // Unused entries are zeros, but for their links, which point nowhere.
        QByteArray libre(128, '\0');
        for (int pos : {68, 72, 76})
            poner32(libre, pos, kSinEntrada);
        dir += libre;
    }
    r += dir;

    QByteArray sectoresTabla(fat * kSector, '\0');
    for (size_t i = 0; i < tablaFat.size(); ++i)
        poner32(sectoresTabla, int(i * 4), tablaFat[i]);
    r += sectoresTabla;

    for (int d = 0; d < difat; ++d) {
        QByteArray s(kSector, '\0');
        for (int i = 0; i < kPorSectorDifat; ++i) {
            const int n = kFatEnCabecera + d * kPorSectorDifat + i;
            poner32(s, i * 4, n < fat ? primerFat + quint32(n) : kLibre);
        }
        poner32(s, kPorSectorDifat * 4, d + 1 < difat ? primerDifat + quint32(d + 1) : kFinCadena);
        r += s;
    }
    return r;
}

} // namespace exportar
