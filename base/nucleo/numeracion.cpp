// The core module's document-numbering operations over the registry of documentos.h.

#include "base/bd/firebird.h"
#include "base/nucleo/dm.h"
#include "base/nucleo/documentos.h"

using namespace Qt::StringLiterals;

// Called before a statement is composed, so an unserved type throws instead of reaching the
// database. The pointer is tested first, which makes the final dereference valid; the reference
// returned leads into the static registry and does not expire.
const nucleo::TipoDocumento &Tfdm::tipoQueSirve(int tipo, int operacion, const char *nombre)
{
    const nucleo::TipoDocumento *t = nucleo::tipoDocumento(tipo);
    if (!t || !nucleo::sirve(nucleo::Operacion(operacion), tipo))
        throw FalloTipificado(u"El tipo de documento %1 no está previsto en %2."_s.arg(tipo)
                                  .arg(QString::fromLatin1(nombre))
                                  .toStdString(),
                              ClaseFallo::Otro);
    return *t;
}

QString Tfdm::num_documento(int tipo, int id)
{
    const auto &t = tipoQueSirve(tipo, int(nucleo::Operacion::NumDocumento), "num_documento");
    const QList<QVariantList> filas = Tramvel.filas(nucleo::sqlDocumento(t), {id});
    if (filas.isEmpty())
        return {};
    // Joined without a separator: prefix "0000" and number "000045" give "0000000045".
    return filas.first().value(0).toString() + filas.first().value(1).toString();
}

void Tfdm::numero_documento(int tipo,
                            int id,
                            datos::ConjuntoDatos &datos,
                            const QString &campo_prefijo,
                            const QString &campo_numero)
{
    // Must come before tipoQueSirve, which would throw for these types; type 10 has a registry row
    // but is not served by this operation.
    if (tipo < 11) {
        datos.asignar(campo_prefijo, QString());
        datos.asignar(campo_numero, QString());
        return;
    }
    const auto &t = tipoQueSirve(tipo, int(nucleo::Operacion::NumeroDocumento), "numero_documento");
    const QList<QVariantList> filas = Tramvel.filas(nucleo::sqlDocumento(t), {id});
    if (filas.isEmpty())
        return;
    datos.asignar(campo_prefijo, filas.first().value(0).toString());
    datos.asignar(campo_numero, filas.first().value(1).toString());
}

bool Tfdm::existe_numero(int tipo, const QString &prefijo, const QString &numero)
{
    // Leaves before the type is checked and before the last found identifier is touched, so an
    // earlier find remains readable.
    if (numero.isEmpty())
        return true;
    const auto &t = tipoQueSirve(tipo, int(nucleo::Operacion::ExisteNumero), "existe_numero");
    // The search uses the padded form, so "45" is looked up as "000045". The values follow the
    // placeholder order of sqlExiste: number, then prefix.
    QVariantList valores{nucleo::complete_numero(numero)};
    if (!t.existeSinPrefijo)
        valores << prefijo;
    const QList<QVariantList> filas = Tramvel.filas(nucleo::sqlExiste(t), valores);
    const QString id = filas.isEmpty() ? QString() : filas.first().value(0).toString();
    // A miss is stored too, as an empty identifier; otherwise ultimoEncontrado would go on
    // returning the previous find.
    m_encontrados.insert(nucleo::variableEncontrado(tipo), id);
    return !filas.isEmpty();
}

QString Tfdm::ultimoEncontrado(int tipo) const
{
    return m_encontrados.value(nucleo::variableEncontrado(tipo));
}

bool Tfdm::valide_numero(int tipo,
                         const QString &prefijo,
                         datos::ConjuntoDatos &datos,
                         const QString &campo,
                         const QString &numero_sugerido)
{
    const QString numero = datos.valor(campo).toString();
    if (numero.isEmpty())
        return true;
    // Forgets the finds of all types, not only this one, so that whatever is read afterwards comes
    // from this validation.
    m_encontrados.clear();
    if (!existe_numero(tipo, prefijo, numero))
        return true;
    // Compared as typed, before padding: "45" against a proposed "000045" counts as a typed number
    // and leads to the question below.
    if (numero == numero_sugerido) {
        // The proposed number was taken by another user meanwhile: the next free one.
        bool ok = false;
        qlonglong n = numero_sugerido.toLongLong(&ok);
        if (!ok)
            throw FalloTipificado(
                u"'%1' no es un número de documento válido."_s.arg(numero_sugerido).toStdString(),
                ClaseFallo::Otro);
        QString siguiente;
        // Each pass costs one query. With 000045 proposed and 000046 also taken, it stops at
        // 000047. The last search is a miss, so no found identifier remains for this type and the
        // caller sees a new document.
        do {
            const QString texto = QString::number(++n);
            // Types 31 and 50 use 8 digits, so 46 becomes "00000046"; existe_numero leaves a text
            // that long unchanged when it searches.
            siguiente = tipo == 31 || tipo == 50 ? nucleo::complete_numero_n(texto, 8)
                                                 : nucleo::complete_numero(texto);
        } while (existe_numero(tipo, prefijo, siguiente));
        datos.asignar(campo, siguiente);
        return true;
    }
    // On yes the identifier stays stored, and ultimoEncontrado tells the caller which document to
    // open. On no it is cleared and false stops the caller.
    if (m_interlocutor.pregunta(u"Documento "_s + numero +
                                u" previamente registrado. Consultar?"_s))
        return true;
    m_encontrados.clear();
    return false;
}

void Tfdm::registre_prefijo(int tipo)
{
    const QString activar =
        u"UPDATE PREFIJOS SET PREF_ACTIVO = 'S' WHERE PREF_PRE = '0000' AND TIDO_COD = ?"_s;
    // The update also counts a row that was already active, so the insert is tried only when the
    // prefix does not exist.
    if (Tramvel.ejecutar(activar, {tipo}) > 0)
        return;
    try {
        Tramvel.ejecutar(u"INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_AUTO, PREF_ACTUAL, "
                         "PREF_IVAINC, PREF_ACTIVO) VALUES (?, '0000', 'N', '000001', 'N', 'S')"_s,
                         {tipo});
    } catch (const bd::ErrorBD &e) {
        // Another station registered the prefix between our update and our insert (the
        // insert waited for its commit): its row is there now, and only needs to be active.
        if (e.tipo() != ClaseFallo::ClaveDuplicada)
            throw;
        Tramvel.ejecutar(activar, {tipo});
    }
}

QString Tfdm::nombre_tipo(int tipo)
{
    const QList<QVariantList> filas =
        Tramvel.filas(u"SELECT TIDO_NOMCORTO FROM TIPO_DOCUMENTO WHERE TIDO_COD = ?"_s, {tipo});
    return filas.isEmpty() ? QString() : filas.first().value(0).toString();
}

QString Tfdm::complete_numero(const QString &texto)
{
    // The qualification matters in these four forwarders: an unqualified name would find the
    // member itself and call it without end.
    return nucleo::complete_numero(texto);
}

QString Tfdm::complete_numero_n(const QString &texto, int ancho)
{
    return nucleo::complete_numero_n(texto, ancho);
}

QString Tfdm::complete_cadena(const QString &texto, int ancho)
{
    return nucleo::complete_cadena(texto, ancho);
}

QString Tfdm::complete_cadena_r(const QString &texto, int ancho)
{
    return nucleo::complete_cadena_r(texto, ancho);
}
