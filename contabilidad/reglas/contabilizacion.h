#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class Tfdm;

namespace contabilidad {

/// One posting kind: the server procedures that post a stored document and the document
/// kinds under which their errors are recorded.
struct Posteo
{
    int tipo;            ///< document kind
    const char *local;   ///< local posting procedure
    int errores;         ///< kind of the local phase's errors
    const char *niif;    ///< NIIF posting procedure; nullptr without an NIIF phase
    int erroresNiif;     ///< kind of the NIIF phase's errors
    bool encabezadoNiif; ///< the NIIF errors open with the "niif" heading
};

/// Every posting kind of the suite, by the operation that posts it.
namespace posteo {
inline constexpr Posteo kCambcosto{
    10, "CONTABIL_CAMBCOSTO", 10, "CONTABIL_CAMBCOSTO_NIIF", 1010, false};
inline constexpr Posteo kEntrada{11, "CONTABIL_ENTRADA", 11, "CONTABIL_ENTRADA_NIIF", 11, false};
inline constexpr Posteo kSalida{12, "CONTABIL_SALIDA", 12, "CONTABIL_SALIDA_NIIF", 1012, false};
inline constexpr Posteo kTraslado{
    13, "CONTABIL_TRASLAMERCANCIA", 13, "CONTABIL_TRASMERC_NIIF", 1013, false};
inline constexpr Posteo kAjuste{14, "CONTABIL_AJUSTE", 14, "CONTABIL_AJUSTE_NIIF", 1014, false};
inline constexpr Posteo kEnsamble{
    15, "CONTABIL_ENSAMBLE", 15, "CONTABIL_ENSAMBLE_NIIF", 1015, false};
inline constexpr Posteo kDesensamble{
    16, "CONTABIL_DESENSAMBLE", 16, "CONTABIL_DESENSAMBLE_NIIF", 1016, false};
inline constexpr Posteo kProduccion{
    19, "CONTABIL_PRODUCCION", 19, "CONTABIL_PRODUCCION_NIIF", 1019, false};
inline constexpr Posteo kProduccionEnt{
    20, "CONTABIL_PRODUCCION_ENT", 20, "CONTABIL_PRODENT_NIIF", 1020, false};
inline constexpr Posteo kProduccionSal{
    28, "CONTABIL_PRODUCCION_SAL", 28, "CONTABIL_PRODSAL_NIIF", 1028, false};
inline constexpr Posteo kProduccionDev{
    29, "CONTABIL_PRODUCCION_DEV", 29, "CONTABIL_PRODDEV_NIIF", 1029, false};
inline constexpr Posteo kFactura{31, "CONTABIL_FACTURA", 31, nullptr, 0, false};
inline constexpr Posteo kRemiclie{32, "CONTABIL_REMICLIE", 32, "CONTABIL_REMICLIE_NIIF", 32, false};
inline constexpr Posteo kDevolucion{33, "CONTABIL_DEVOLCLI", 33, nullptr, 0, false};
inline constexpr Posteo kRutero{37, "CONTABIL_RUTERO", 37, "CONTABIL_RUTERO_NIIF", 1037, true};
inline constexpr Posteo kFactprofv{50, "CONTABIL_FACTPROFV", 50, nullptr, 0, false};
inline constexpr Posteo kNotadbCliente{
    41, "CONTABIL_NOTADBCL", 41, "CONTABIL_NOTADBCL_NIIF", 1041, false};
inline constexpr Posteo kNotacrCliente{
    42, "CONTABIL_NOTACRCL", 42, "CONTABIL_NOTACRCL_NIIF", 1042, false};
inline constexpr Posteo kAplica{43, "CONTABIL_APLICACL", 43, "CONTABIL_APLICACL_NIIF", 1043, false};
inline constexpr Posteo kDeterioro{47, "CONTABIL_DETERIORO", 47, nullptr, 0, false};
inline constexpr Posteo kNotadbProveedor{
    51, "CONTABIL_NOTADBPR", 51, "CONTABIL_NOTADBPR_NIIF", 1051, false};
inline constexpr Posteo kNotacrProveedor{
    52, "CONTABIL_NOTACRPR", 52, "CONTABIL_NOTACRPR_NIIF", 1052, false};
inline constexpr Posteo kAplicapr{
    53, "CONTABIL_APLICAPR", 53, "CONTABIL_APLICAPR_NIIF", 1053, false};
inline constexpr Posteo kRecibo{61, "CONTABIL_RECICAJA", 61, "CONTABIL_RECICAJA_NIIF", 1061, false};
inline constexpr Posteo kEgreso{62, "CONTABIL_EGRESO", 62, "CONTABIL_EGRESO_NIIF", 1062, false};
inline constexpr Posteo kConsignatj{
    64, "CONTABIL_CONSIGNATAR", 64, "CONTABIL_CONSIGNATAR_NIIF", 1064, false};
inline constexpr Posteo kReciprov{
    65, "CONTABIL_RECIPROV", 65, "CONTABIL_RECIPROV_NIIF", 1065, false};
inline constexpr Posteo kTrascaja{
    66, "CONTABIL_TRASLACAJA", 66, "CONTABIL_TRASLACAJA_NIIF", 1066, false};
inline constexpr Posteo kFacturai{
    137, "CONTABIL_FACTCOMP_INT", 137, "CONTABIL_FACTCOMP_INTN", 1137, false};
inline constexpr Posteo kCierrefaci{137, "CONTABIL_CIERRE_COMP_INT", 137, nullptr, 0, false};
} // namespace posteo

/// Picks one of several interfaces (id, name): the chosen id, or 0 when the user cancels.
using ElegirInterfaz = std::function<int(const QList<std::pair<int, QString>> &opciones)>;

/// The posting sequence every business module shares, over the core module's company
/// connection: the interface of a document kind and prefix, the local posting and, from
/// the NIIF opening year, the NIIF posting linked to it, the errors the server recorded
/// and the shared flag `contabilizado`.
class Contabilizador
{
public:
    /// The area's interface table and its id and name columns; an empty table for an area
    /// whose interface comes from the caller.
    struct Area
    {
        QString tabla, id, nombre;
    };

    Contabilizador(Tfdm &fdm, Area area);

    /// The interface to post a document of that kind and prefix with; 0 when there is
    /// none (after the message), when `elegir` is false, or when the user cancels.
    int abre_interfaz(int tipo, const QString &prefijo, bool elegir);
    /// Posts a stored document; the local voucher's id (0 when the server answered
    /// nothing). Leaves `contabilizado` true only for a posting the server accepted.
    int contabilizar(const Posteo &posteo, int id, int interfaz, const QDate &fecha);
    /// The copy label of the server's NRO_COPIA, or an empty text.
    QString nombre_copia(int primero, int segundo);
    /// The smallest cash-register interface of a kind and prefix; 0 when none.
    int primeraInterfaz(int tipo, const QString &prefijo);

    Tfdm &fdm() const { return m_fdm; }

    /// How the program asks the user to pick an interface (the dialog of the accounting
    /// windows); without one, several interfaces give 0.
    static void setElegirInterfaz(ElegirInterfaz elegir);

private:
    void mostrarErrores(int tipo, int id, bool niif);

    Tfdm &m_fdm;
    Area m_area;
};

/// A business module that posts its documents: the interface choice, the copy labels and
/// the posting sequence over its area's interfaces.
class ModuloContable : public QObject
{
    Q_OBJECT
public:
    int abre_interfaz(int tipo, const QString &prefijo, bool elegir)
    {
        return m_contable.abre_interfaz(tipo, prefijo, elegir);
    }
    QString nombre_copia(int primero, int segundo)
    {
        return m_contable.nombre_copia(primero, segundo);
    }

protected:
    ModuloContable(Tfdm &fdm, Contabilizador::Area area, QObject *padre)
        : QObject(padre)
        , m_contable(fdm, std::move(area))
    {
    }
    int contabilizar(const Posteo &posteo, int id, int interfaz, const QDate &fecha)
    {
        return m_contable.contabilizar(posteo, id, interfaz, fecha);
    }

    Contabilizador m_contable;
};

} // namespace contabilidad
