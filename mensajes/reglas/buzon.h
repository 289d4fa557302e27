#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <memory>

namespace bd {
class Conexion;
class Sentencia;
} // namespace bd

namespace mensajes {

/// A message waiting to be read, as the alerts show it.
struct Aviso
{
    int id = 0;
    QString autor;
    QString mensaje;
    int nivel = 3; ///< 1 high, 2 medium, 3 normal
    QDate fecha;
    QTime hora;

    /// The alert's text: the id before the first "<br>", then the message, its author, its
    /// date and time, and how to mark it read.
    QString texto() const;
    /// The id at the start of an alert's text; 0 when there is none.
    static int idDeTexto(const QString &texto);
    /// The alert's colour by level as 0xRRGGBB: pink, light yellow, light cyan; -1 for
    /// another level (the window's own colour).
    static int color(int nivel);
};

/// A user's mailbox in the company database: the unread messages addressed to the user and
/// the messages to everybody the user has not read yet, in one prepared statement; and the
/// read marks.
class Buzon
{
public:
    explicit Buzon(bd::Conexion &compania);
    ~Buzon();
    Buzon(const Buzon &) = delete;
    Buzon &operator=(const Buzon &) = delete;

    /// The messages waiting for `usuario`, by id.
    QList<Aviso> pendientes(const QString &usuario);
    /// Marks a message read for `usuario` (a message to everybody only for that user).
    void marcarLeido(int id, const QString &usuario);
    /// The author of a message; empty when it does not exist.
    QString autor(int id);

private:
    bd::Conexion &m_db;
    std::unique_ptr<bd::Sentencia> m_pendientes;
};

} // namespace mensajes
