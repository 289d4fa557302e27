#pragma once

#include <QHash>
#include <QString>

class Interlocutor;

namespace bd {
class Conexion;
}

namespace nucleo {

/// The company's settings (table CONFIGURACION), loaded whole into memory and served from
/// there: rules read several per article line, so no lookup goes to the database.
class Configuracion
{
public:
    explicit Configuracion(Interlocutor &interlocutor);

    /// (Re)loads every row. Throws bd::ErrorBD when the table cannot be read; the copy
    /// loaded before, if any, is then kept.
    void cargar(bd::Conexion &conexion);
    bool cargada() const { return m_cargada; }

    /// The value of one setting, matched exactly (whole values, letter case included);
    /// empty when NULL. A missing key shows "No se encontró la configuración M-C-P" in an
    /// error box and gives an empty text, every time it is asked for. Asking before the
    /// first load throws.
    QString valor(const QString &modulo, const QString &categoria, const QString &propiedad) const;

    int filas() const { return int(m_valores.size()); }

    /// The three key columns of a setting.
    struct Clave
    {
        QString modulo, categoria, propiedad;
        bool operator==(const Clave &) const = default;
    };

private:
    Interlocutor &m_interlocutor;
    QHash<Clave, QString> m_valores;
    bool m_cargada = false;
};

inline size_t qHash(const Configuracion::Clave &k, size_t semilla = 0)
{
    return qHashMulti(semilla, k.modulo, k.categoria, k.propiedad);
}

} // namespace nucleo
