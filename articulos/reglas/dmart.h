#pragma once

#include "base/comun/dinero.h"
#include "base/datos/camposalida.h"
#include "base/datos/consultalibre.h"

#include <QDate>
#include <QObject>

#include <memory>

class Tfdm;

namespace bd {
class Conexion;
}

/// The article-rules data module. It holds no article state: each operation answers one
/// question about an article code with short read-only queries through its own data sets,
/// closed again before it returns, and gives the answer as a result, an out-parameter or by
/// writing into fields of the caller's current row (datos::CampoSalida).
///
/// Built on the core module (session, settings, notices, the shared values) it offers every
/// rule; built on a bare connection it offers only the article description, which is all
/// the scanning windows ask of it.
class TfdmArt : public QObject
{
    Q_OBJECT
public:
    explicit TfdmArt(Tfdm &fdm, QObject *padre = nullptr);
    /// The description only (desc_articulo): no session, no settings, no notices.
    explicit TfdmArt(bd::Conexion &tramvel, QObject *padre = nullptr);
    ~TfdmArt() override;

private:
    std::unique_ptr<bd::Conexion> m_compania2;

public:
    /// Stock look-ups in another company (connected at sign-in when configured).
    bd::Conexion &Compania2;

    /// After a successful validation: false when the article's ARTI_DECIMALES is "N".
    bool permite_decimales = true;

    /// The description of the article whose code is exactly `codigo`; empty when the code
    /// is empty (no query then), unknown, or its description is NULL. Shows nothing.
    void desc_articulo(const QString &codigo, QString &descripcion);

    // --- identification and validation (dmart_validacion.cpp) ------------------------------
    using Campo = datos::CampoSalida;
    /// Resolves a typed code (own code or barcode) into its article: writes the article's
    /// code, and its description and default unit into those fields when they are empty;
    /// true when the article is under lot control. "Código no encontrado" when there is no
    /// such article; the no-unit message when it has no unit (except the reserved ".t").
    bool valide_articulo(const QString &codigo, Campo &cod, Campo &des, Campo &uni);
    /// As valide_articulo, also through the references of supplier `segundo` (any supplier
    /// when empty).
    bool valide_articulo_cmp(
        const QString &segundo, const QString &codigo, Campo &cod, Campo &des, Campo &uni);
    /// As valide_articulo_cmp, with its notices in the status bar instead of boxes.
    bool valide_articulo_cotcmp(
        const QString &segundo, const QString &codigo, Campo &cod, Campo &des, Campo &uni);
    /// For the point of sale: no unit check, a self-closing error box when not found.
    bool valide_articulo_pos(const QString &codigo, Campo &cod, Campo &des, Campo &uni);
    bool existe_articulo(const QString &codigo);
    /// The article's state letter for this module and branch ("A" active, "I" inactive...).
    QString estado_articulo(const QString &codigo, QString &estado);
    QString descorta_articulo(const QString &codigo, QString &texto);
    bool descvar_articulo(const QString &codigo);
    QString ingtercero_articulo(const QString &codigo, QString &texto);
    QString barras_articulo(const QString &codigo, QString &texto);
    QString stand_articulo(const QString &codigo, const QString &bodega, QString &texto);
    QString control_existe_articulo(const QString &codigo, QString &texto);
    /// Shows the article's alert valid on `fecha`, if any, in the status bar.
    void mostrar_alerta_articulo(const QString &codigo, const QDate &fecha);
    bool grupo_bodega(const QString &codigo, const QString &bodega);
    bool bodega_lote(const QString &bodega);
    bool tiene_movimiento(const QString &codigo);

    // --- units and lots (dmart_unidades.cpp) ----------------------------------------------
    /// The article's units, base unit first.
    void lista_unidades(const QString &articulo, QStringList &lista);
    /// As lista_unidades; only the units offered in sales when the invoicing module is set
    /// up to show only those.
    void lista_unidadesv(const QString &articulo, QStringList &lista);
    /// A unit the article does not have is replaced by its first unit (empty without
    /// units); an empty field stays empty.
    void valide_unidad(const QString &articulo, Campo &unidad);
    /// Base units in one `unidad` of the article; 1 for an empty article or unit, or a unit
    /// the article does not have.
    Dinero factor_unidad(const QString &articulo, const QString &unidad);
    /// The lot numbers whose balance covers `cantidad` base units, first-expiry first.
    void lista_lotes(const QString &articulo,
                     const QString &bodega,
                     const Dinero &cantidad,
                     QStringList &lista);
    /// As lista_lotes, with "LOTE V:yyyy/mm/dd Cnt:saldo" at the same positions.
    void lista_lotesv(const QString &articulo,
                      const QString &bodega,
                      const Dinero &cantidad,
                      QStringList &lotes,
                      QStringList &descripciones);
    /// The lot for a line of `cantidad` (in `unidad`): the one the database picks, or, when
    /// none holds enough, the lot with the largest balance with the line's quantity cut to
    /// that balance (0 and no lot when there is none), with a notice.
    QString seleccione_lote(const QString &articulo,
                            const QString &bodega,
                            Campo &cantidad,
                            const QString &unidad,
                            QString &lote);
    Dinero saldo_lote(const QString &articulo, const QString &bodega, const QString &lote);
    /// False, after the message, when another lot with a balance that had entered by
    /// `fecha` expires before the chosen one.
    bool alerta_vencimiento_lote(const QString &articulo,
                                 const QString &bodega,
                                 const QDate &fecha,
                                 const QString &lote);

    // --- stock (dmart_existencias.cpp) ---------------------------------------------------------
    /// Whether an outgoing line of `cantidad` (in `unidad`) may go on, given the stock, the
    /// reservations (with `reservas`) and the minimum of the article in the warehouse at
    /// `fecha`, and the configured reaction to each shortage; every refusal has shown its
    /// message.
    bool existencia_insuficiente(const QString &articulo,
                                 const QString &bodega,
                                 const QDate &fecha,
                                 const Dinero &cantidad,
                                 const QString &unidad,
                                 bool reservas);
    /// The stock in `unidad` (never negative; reservations not subtracted).
    Dinero existencia_disponible(const QString &articulo,
                                 const QString &bodega,
                                 const QDate &fecha,
                                 const QString &unidad);
    /// How far an entry of `cantidad` base units leaves the stock above the recommended
    /// maximum, with a message when it does.
    Dinero maximo_articulo(const QString &articulo,
                           const QString &bodega,
                           const QDate &fecha,
                           const Dinero &cantidad);
    /// True when entries of this product with automatic assembly must be refused.
    bool entrada_ensamble_automatico(const QString &articulo);
    /// Weight (kg) and volume of `cantidad` in `unidad`, written as floating-point values.
    void peso_y_volumen(const QString &articulo,
                        const QString &unidad,
                        const Dinero &cantidad,
                        Campo &peso,
                        Campo &volumen);

    // --- costs (dmart_costos.cpp) --------------------------------------------------------------
    /// The unit cost of the article at `fecha` in `unidad` (0 for an empty article or unit):
    /// last or average, ordinary or IFRS books, or from the base-unit costs times the unit's
    /// factor (the `_neg` pair).
    Dinero ultimo_costo(const QString &articulo, const QString &unidad, const QDate &fecha);
    Dinero ultimo_costo_niif(const QString &articulo, const QString &unidad, const QDate &fecha);
    Dinero costo_promedio(const QString &articulo, const QString &unidad, const QDate &fecha);
    Dinero costo_promedio_niif(const QString &articulo, const QString &unidad, const QDate &fecha);
    Dinero ultimo_costo_neg(const QString &articulo, const QString &unidad, const QDate &fecha);
    Dinero costo_promedio_neg(const QString &articulo, const QString &unidad, const QDate &fecha);

    // --- prices (dmart_precios.cpp) -------------------------------------------------------------
    /// The suggested price of one `unidad` of the article for a line of `cantidad`: from the
    /// line's list (`lista`, replaced by the list of the moment or by the list of a
    /// quantity-scale price), converted to the unit and to the document's currency (`tasa`
    /// other than 0 and 1 divides), rounded by the configured rule. Writes the consumption
    /// tax into `consumo`.
    Dinero precio_articulo(const QString &articulo,
                           const QString &unidad,
                           Campo &lista,
                           Campo &consumo,
                           const Dinero &cantidad,
                           int puntoVenta,
                           const Dinero &tasa);
    /// For documents priced at their own date: the list is not replaced, no list of the
    /// moment, no minimum-quantity check.
    Dinero precio_articulo_fecha(const QString &articulo,
                                 const QString &unidad,
                                 int lista,
                                 Campo &consumo,
                                 const Dinero &cantidad,
                                 int puntoVenta,
                                 const Dinero &tasa,
                                 const QDate &fecha);
    /// For the point of sale: the list of the moment always, no exchange rate, the
    /// consumption of a scale price for the whole line.
    Dinero precio_articulo_pos(const QString &articulo,
                               const QString &unidad,
                               int lista,
                               Campo &consumo,
                               const Dinero &cantidad,
                               int puntoVenta,
                               const QDate &fecha);
    /// 2 × valor × factor to the nearest hundred (ties to the even hundred), halved: a
    /// multiple of 50. A zero factor counts as 1.
    static Dinero redondeo_a_cincuenta(const Dinero &valor, const Dinero &factor);
    /// To the nearest multiple of 10^k, ties to the even multiple; a negative k keeps -k
    /// decimals.
    static Dinero redondear(const Dinero &valor, int k);
    int redondeo_articulo(const QString &articulo, int lista);
    /// The names of the lists that price the article; the code of the first (0 without).
    int lista_listas(const QString &articulo,
                     const QString &vigentes,
                     const QDate &fecha,
                     QStringList &lista);

    // --- price limits and profit (dmart_limites.cpp) ----------------------------------------
    /// The lower price limit from the article's base price.
    Dinero precio_minimo(const QString &articulo,
                         const QString &unidad,
                         const QString &conIva,
                         const Dinero &tasa);
    /// The lower limit of a sale line (VAT exempt under decree 1818 where it applies).
    Dinero precio_minimov(const QString &articulo,
                          const QString &unidad,
                          const QString &conIva,
                          const Dinero &tasa,
                          int tipoDocumento,
                          const QString &prefijo,
                          const QString &nit,
                          const QString &sucursal);
    /// The upper limit of a sale line; 0 when the article has no maximum price.
    Dinero precio_maximov(const QString &articulo,
                          const QString &unidad,
                          const QString &conIva,
                          const Dinero &tasa,
                          int tipoDocumento,
                          const QString &prefijo,
                          const QString &nit,
                          const QString &sucursal);
    /// The maximum discount percentage; 100 means no limit.
    Dinero descuento_articulo(const QString &articulo);
    /// The line's average cost (with VAT when `conIva` is "S") and its gross profit.
    void utilidad_doc(const QString &articulo,
                      const QString &unidad,
                      const QDate &fecha,
                      const Dinero &cantidad,
                      const Dinero &precio,
                      Campo &costo,
                      Campo &utilidad,
                      const QString &conIva);

    // --- taxes (dmart_impuestos.cpp) ---------------------------------------------------------
    /// The tax values of a document line, written as money (0 when not found).
    void imptos_articulo(const QString &articulo, Campo &iva, Campo &consumo);
    /// Purchase: the special taxes only when supplier `nit` charges them.
    void imptos_articuloc(const QString &nit,
                          const QString &articulo,
                          Campo &iva,
                          Campo &consumo,
                          Campo &ultraprocesados,
                          Campo &azucaradas);
    /// Sale: VAT and consumption cleared for an exempt line (decree 1818: the article's
    /// group, and the prefix or else the customer's branch).
    void imptos_articulov(const QString &articulo,
                          int tipoDocumento,
                          const QString &prefijo,
                          const QString &nit,
                          const QString &sucursal,
                          Campo &iva,
                          Campo &consumo);
    /// Sale with the special taxes, which apply when the company is responsible for them
    /// and the article is marked for them; an empty article writes nothing.
    void imptos_articulovi(const QString &articulo,
                           int tipoDocumento,
                           const QString &prefijo,
                           const QString &nit,
                           const QString &sucursal,
                           Campo &iva,
                           Campo &consumo,
                           Campo &ultraprocesados,
                           Campo &azucaradas);
    /// Import: also the tariff percentage.
    void imptos_articuloimp(const QString &articulo, Campo &iva, Campo &consumo, Campo &arancel);

private:
    Tfdm &fdm() const;

    // identification and validation
    /// Which member of the validation family runs, and how it speaks.
    enum class Variante { Normal, Cmp, Cotcmp, Pos };
    bool validar(Variante v,
                 const QString &segundo,
                 const QString &codigo,
                 Campo &cod,
                 Campo &des,
                 Campo &uni);

    // costs
    Dinero costo(const char *procedimiento,
                 const char *columna,
                 const QString &articulo,
                 const QString &unidad,
                 const QDate &fecha);
    Dinero costoBase(const char *columna,
                     const QString &articulo,
                     const QString &unidad,
                     const QDate &fecha);

    // prices and their limits
    enum class VariantePrecio { Normal, Fecha, Pos };
    Dinero precio(VariantePrecio v,
                  const QString &articulo,
                  const QString &unidad,
                  int &lista,
                  Campo &consumo,
                  const Dinero &cantidad,
                  int puntoVenta,
                  const Dinero &tasa,
                  const QDate &fecha);
    enum class Limite { Minimo, Minimov, Maximov };
    Dinero limite(Limite l,
                  const QString &articulo,
                  const QString &unidad,
                  const QString &conIva,
                  const Dinero &tasa,
                  int tipoDocumento,
                  const QString &prefijo,
                  const QString &nit,
                  const QString &sucursal);

    // taxes
    /// A sale line of the article under the prefix and customer branch is exempt.
    bool exento1818(const QString &articulo,
                    int tipoDocumento,
                    const QString &prefijo,
                    const QString &nit,
                    const QString &sucursal);

    Tfdm *m_fdm = nullptr;
    // The read-only data sets: validation, costs and taxes, prices, stock, units and lots.
    datos::ConsultaLibre m_articulo; // CArticulo
    datos::ConsultaLibre m_valarticulo, m_decart, m_alerta, m_ref, m_stand, m_bodlote, m_movarti,
        m_valbodgrp;
    datos::ConsultaLibre m_ultcosto, m_costoprom, m_prov;
    datos::ConsultaLibre m_precioart, m_listapre, m_listahoy, m_ultimoc;
    datos::ConsultaLibre m_valexistencia, m_minimo, m_maximo, m_pesoart;
    datos::ConsultaLibre m_articuloUnidad, m_factor, m_lotes, m_seleclote, m_maxlote, m_saldolote,
        m_vencelote;
};
