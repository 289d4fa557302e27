/*
 * Maps each inventory movement to its posting. The methods differ in the posteo constant they
 * pass: id, interface and date go unchanged to the inherited contabilizar, whose result is
 * returned as it comes. Nothing is kept here between calls, so the methods can be called in any
 * order as far as this class goes.
 */
#pragma once

#include "contabilidad/reglas/contabilizacion.h"

#include <QObject>

/// Inventory postings.
class TfdmInv : public contabilidad::ModuloContable
{
    Q_OBJECT
public:
    explicit TfdmInv(Tfdm &fdm, QObject *padre = nullptr);

    // An `interfaz` of 0 is passed on as it is; this class does not search for a first interface
    // by prefix.
    int contabilice_cambcosto(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kCambcosto, id, interfaz, fecha);
    }
    int contabilice_entrada(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kEntrada, id, interfaz, fecha);
    }
    int contabilice_salida(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kSalida, id, interfaz, fecha);
    }
    int contabilice_traslado(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kTraslado, id, interfaz, fecha);
    }
    int contabilice_ajuste(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kAjuste, id, interfaz, fecha);
    }
    int contabilice_ensamble(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kEnsamble, id, interfaz, fecha);
    }
    int contabilice_desensamble(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kDesensamble, id, interfaz, fecha);
    }
    int contabilice_produccion(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kProduccion, id, interfaz, fecha);
    }
    // The plain, Ent, Sal and Dev production methods use four separate constants. The id must
    // belong to the kind of the method called, as nothing here checks that they match.
    int contabilice_produccionEnt(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kProduccionEnt, id, interfaz, fecha);
    }
    int contabilice_produccionSal(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kProduccionSal, id, interfaz, fecha);
    }
    int contabilice_produccionDev(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kProduccionDev, id, interfaz, fecha);
    }
};
