#pragma once

#include <QString>

/// The registry of document types: where the headers of each type live and what its
/// identifier, prefix and number columns are called, as one table of data. The core data
/// module's numbering operations (Tfdm::num_documento, numero_documento, existe_numero,
/// valide_numero) compose their statements from it; every value is bound.
namespace nucleo {

struct TipoDocumento
{
    int codigo;
    QString origen;        ///< table (or join) of the headers
    QString id;            ///< identifier column
    QString prefijo;       ///< prefix column, or a quoted constant for types without one
    QString numero;        ///< number column
    int tidoCod;           ///< TIDO_COD the rows must have in a table shared by types; 0 = none
    bool existeSinPrefijo; ///< the existence test compares the number only
};

/// The registry row of a type; nullptr for a type the registry does not know.
const TipoDocumento *tipoDocumento(int codigo);

enum class Operacion { NumDocumento, NumeroDocumento, ExisteNumero };
/// Whether an operation serves a type (not every operation knows every type).
bool sirve(Operacion operacion, int tipo);

/// The key of the "last found identifier" a type shares with its pair (54 and 62, 21 and
/// 31, ...): the type whose variable holds it.
int variableEncontrado(int tipo);

/// Prefix and number of the document with an identifier (one bound value: the id).
QString sqlDocumento(const TipoDocumento &t);
/// Identifier of a document by number and, unless the type ignores it, prefix (bound in
/// that order).
QString sqlExiste(const TipoDocumento &t);

/// Left-pads with "0" to 6 characters a text of at most 5 ("45" gives "000045").
QString complete_numero(const QString &texto);
/// Left-pads with "0" to `ancho`; a longer text is never cut.
QString complete_numero_n(const QString &texto, int ancho);
/// Cut to `ancho`, then padded with blanks on the right (left-aligned fixed field).
QString complete_cadena(const QString &texto, int ancho);
/// Cut to `ancho`, then padded with blanks on the left (right-aligned fixed field).
QString complete_cadena_r(const QString &texto, int ancho);

} // namespace nucleo
