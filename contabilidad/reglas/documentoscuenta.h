#pragma once

#include "base/comun/dinero.h"
#include "base/datos/camposalida.h"
#include "base/datos/consultalibre.h"
#include "contabilidad/reglas/contabilizacion.h"

#include <QDate>
#include <QObject>

#include <optional>

class Tfdm;

/// What receivables and payables share: looking up the document a payment refers to, with
/// the server's refusal reason, and the balance of a document at a date. An advance counts
/// with the sign of how it was paid: as stored when a receipt or disbursement paid it,
/// negated otherwise.
class DocumentosCuenta : public contabilidad::ModuloContable
{
    Q_OBJECT
public:
    using Campo = datos::CampoSalida;

    /// The values of the last document id_doc found; all zero after a search that found
    /// nothing usable.
    Dinero saldo_doc;
    Dinero rtfte_doc;
    Dinero rtiva_doc;
    Dinero rtica_doc;
    Dinero rcree_doc;

protected:
    /// The server's names of one side: receivables or payables.
    struct Lado
    {
        QString busqueda;     ///< document search procedure
        QString saldo;        ///< balance procedure
        QString anticipos;    ///< advances table
        QString idAnticipo;   ///< its key
        QString pagador;      ///< its paying-document id
        int tipoAnticipo;     ///< the advance's kind code
        bool numeroProveedor; ///< the search answers NUMPROV
    };

    /// One answer of a search procedure.
    struct Hallado
    {
        bool fila = false;
        int id = 0;
        Dinero saldo, rtfte, rtiva, rtica, rcree, dtof;
        int nerror = 0;
        QString numprov;
    };

    /// The fields a validation writes; `extra` is the branch (receivables) or the
    /// supplier's number (payables).
    struct Campos
    {
        Campo &id, &rtfte, &rtiva, &rtica, &rcree, &dtof, &saldo, &extra;
    };

    DocumentosCuenta(Tfdm &fdm, Lado lado, contabilidad::Contabilizador::Area area, QObject *padre);

    Hallado buscar(const QString &procedimiento,
                   int tipo,
                   const QString &prefijo,
                   const QString &numero,
                   const QString &nit,
                   const QDate &fecha);
    int idDoc(const QString &procedimiento,
              int tipo,
              const QString &prefijo,
              const QString &numero,
              const QString &nit,
              const QDate &fecha);
    /// Validates a referenced document and fills the fields; false, with the reason's
    /// message when there is one, for a document that cannot be referenced.
    bool validar(const QString &nit,
                 int tipo,
                 const QString &prefijo,
                 const QString &numero,
                 const QDate &fecha,
                 const Campos &campos);
    Dinero saldoDoc(int tipo, int id, const QDate &fecha);
    /// The id of the receipt or disbursement that paid an advance; nullopt without the
    /// advance row.
    std::optional<int> pagadorAnticipo(int id);
    /// After a document is accepted: receivables write the customer branch.
    virtual void aceptado(int tipo, int id, Campo &extra);

    Tfdm &m_fdm;
    Lado m_lado;
    datos::ConsultaLibre m_consulta;
};
