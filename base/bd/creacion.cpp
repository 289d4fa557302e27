/*
 * Creates, drops and probes Firebird databases by calling the client library directly. An
 * operation that reaches the library first checks the lengths, builds a parameter buffer with the
 * credentials, and then creates or attaches; the attachment sits in a local guard that detaches
 * when the function ends. Failures leave as ErrorBD through lanzar, with the path given in place
 * of a statement.
 */
#include "base/bd/creacion.h"

#include "base/bd/errorbd.h"
#include "base/bd/estadofb.h"
#include "base/bd/ubicacion.h"

#include <ibase.h>

#include <QByteArray>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace bd {

using bd::detalle::lanzar;
using bd::detalle::textoEstado;

namespace {

/// Database parameter buffer, built item by item.
class Dpb
{
public:
    // The version byte has to open the buffer; the items follow it in the order they are added.
    Dpb() { m_bytes.append(char(isc_dpb_version1)); }
    void texto(char item, const QByteArray &valor)
    {
        m_bytes.append(item);
        m_bytes.append(char(valor.size()));
        m_bytes.append(valor);
    }
    // Writes the number as four bytes, lowest first, whatever the machine's own order: 8192
    // (0x2000) becomes 00 20 00 00.
    void entero(char item, quint32 valor)
    {
        m_bytes.append(item);
        m_bytes.append(char(4));
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((valor >> (8 * i)) & 0xff));
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

Dpb credenciales(const QString &usuario, const QString &clave)
{
    Dpb dpb;
    dpb.texto(isc_dpb_user_name, usuario.toUtf8());
    dpb.texto(isc_dpb_password, clave.toUtf8());
    return dpb;
}

// Items of a DPB carry their length in one byte.
void comprobarLongitudes(const QString &ruta, const QString &usuario, const QString &clave)
{
    // Counts UTF-8 bytes, the form in which the texts are sent, not characters: 130 letters "ñ"
    // take 260 bytes and are refused. Without the check, a longer credential would have its size
    // cut to the low byte and garble the items after it.
    if (ruta.toUtf8().size() > 255 || usuario.toUtf8().size() > 255 || clave.toUtf8().size() > 255)
        throw ErrorBD(u"La ruta, el usuario o la clave exceden 255 caracteres."_s);
}

// Holds an attachment for the length of a scope, so that it is released also when lanzar throws. A
// handle of 0 means there is nothing to detach.
struct Adjunta
{
    isc_db_handle handle = 0;
    ~Adjunta()
    {
        if (handle) {
            ISC_STATUS_ARRAY estado;
            isc_detach_database(estado, &handle);
        }
    }
};

} // namespace

void crearBaseDatos(const QString &ruta, const QString &usuario, const QString &clave)
{
    comprobarLongitudes(ruta, usuario, clave);
    Dpb dpb = credenciales(usuario, clave);
    dpb.entero(isc_dpb_page_size, 8192);
    dpb.entero(isc_dpb_sql_dialect, 3);
    dpb.texto(isc_dpb_set_db_charset, "ISO8859_1");
    dpb.texto(isc_dpb_lc_ctype, "UTF8");

    ISC_STATUS_ARRAY estado;
    Adjunta db;
    const QByteArray r = ruta.toUtf8();
    if (isc_create_database(estado,
                            short(r.size()),
                            r.constData(),
                            &db.handle,
                            short(dpb.bytes().size()),
                            dpb.bytes().constData(),
                            3))
        lanzar(estado, ruta);
}

void eliminarBaseDatos(const QString &ruta, const QString &usuario, const QString &clave)
{
    comprobarLongitudes(ruta, usuario, clave);
    const Dpb dpb = credenciales(usuario, clave);
    ISC_STATUS_ARRAY estado;
    Adjunta db;
    const QByteArray r = ruta.toUtf8();
    if (isc_attach_database(estado,
                            short(r.size()),
                            r.constData(),
                            &db.handle,
                            short(dpb.bytes().size()),
                            dpb.bytes().constData()))
        lanzar(estado, ruta);
    if (isc_drop_database(estado, &db.handle))
        lanzar(estado, ruta);
    // The drop ends the attachment too, so the guard must find nothing left to detach.
    db.handle = 0;
}

bool existeBaseDatos(const QString &ruta, const QString &usuario, const QString &clave)
{
    // A local file is looked at directly: attaching would fail while another process of
    // the embedded engine has it open, and that says nothing about whether it exists.
    if (Ubicacion::leer(ruta).embebida())
        return QFileInfo::exists(ruta);
    comprobarLongitudes(ruta, usuario, clave);
    const Dpb dpb = credenciales(usuario, clave);
    ISC_STATUS_ARRAY estado;
    Adjunta db;
    const QByteArray r = ruta.toUtf8();
    if (!isc_attach_database(estado,
                             short(r.size()),
                             r.constData(),
                             &db.handle,
                             short(dpb.bytes().size()),
                             dpb.bytes().constData()))
        return true;
    // isc_io_error with "No such file or directory" (errno ENOENT) as the OS part.
    const QString texto = textoEstado(estado);
    // Both wordings are tested, since the operating system's text differs between Unix and
    // Windows.
    if (estado[1] == isc_io_error &&
        (texto.contains(u"No such file or directory"_s) || texto.contains(u"cannot find the"_s)))
        return false;
    lanzar(estado, ruta);
}

} // namespace bd
