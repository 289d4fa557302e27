#pragma once

#include "instalador/instalacion.h"

#include <QStringList>

namespace instalador {

/// One backup set: a folder named by its time (yyyyMMdd-HHmmss) below the backups folder,
/// with general.fbk, one <company>.fbk per company database and SHA256SUMS (the digest of
/// each file, in the format sha256sum -c reads). A set is complete once it has SHA256SUMS:
/// it is written last, after every file was verified.
struct ResultadoRespaldo
{
    QString carpeta;        ///< the new set
    QStringList archivos;   ///< its backup files
    QStringList eliminados; ///< older sets taken away by the retention count
};

/// Online backups of an installation with Firebird's gbak, and restores into new databases.
/// Every backup is verified before it counts: restored into a scratch database and
/// validated there (gfix -v -full), so a set that is kept is known to restore. The
/// databases stay in use meanwhile; gbak reads them in one snapshot.
class Respaldo
{
public:
    Respaldo(const Opciones &o, Instalador::Informe informe = {});

    /// Backs up the general database and every company database into a new set below
    /// `destino`, then keeps only the newest `conservar` complete sets.
    ResultadoRespaldo respaldar(const QString &destino, int conservar);

    /// Restores one backup file into a database that must not exist yet (a local file for
    /// the embedded engine, or host/port:path on a server). A file whose digest does not
    /// match its set's SHA256SUMS, or that gbak or the validation refuses, is reported and
    /// nothing is left at `base`.
    void restaurar(const QString &archivo, const QString &base);

    /// Restores a backup file into a scratch database beside it and validates that; throws
    /// ErrorInstalacion with what failed.
    static void verificar(const QString &archivo);

private:
    void decir(const QString &linea) const;
    Opciones m_o;
    Instalador::Informe m_informe;
};

} // namespace instalador
