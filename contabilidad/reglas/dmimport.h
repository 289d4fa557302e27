#pragma once

#include "base/datos/consultalibre.h"
#include "contabilidad/reglas/contabilizacion.h"

#include <QDate>
#include <QObject>

class Tfdm;

/// Imports: the names of the international carrier and of the bonded warehouse, and the
/// postings of import invoices (their interface always comes from the caller).
class Tfdmimport : public QObject
{
    Q_OBJECT
public:
    explicit Tfdmimport(Tfdm &fdm, QObject *padre = nullptr);
    int contabilice_facturai(int id, int interfaz, const QDate &fecha)
    {
        return m_contable.contabilizar(contabilidad::posteo::kFacturai, id, interfaz, fecha);
    }
    int contabilice_cierrefaci(int id, int interfaz, const QDate &fecha)
    {
        return m_contable.contabilizar(contabilidad::posteo::kCierrefaci, id, interfaz, fecha);
    }
    QString nombre_transportador(const QString &nit);
    /// The bonded warehouse's name; keeps its code in deposito_cod (0 when not found).
    QString nombre_deposito(int codigo);

    int deposito_cod = 0;

private:
    datos::ConsultaLibre m_consulta;
    contabilidad::Contabilizador m_contable;
};
