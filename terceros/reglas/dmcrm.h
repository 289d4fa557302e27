#pragma once

#include "base/datos/consultalibre.h"

#include <QObject>

class Tfdm;

/// Customer relations: the prospective customers and the states of a deal.
class Tfdmcrm : public QObject
{
    Q_OBJECT
public:
    explicit Tfdmcrm(Tfdm &fdm, QObject *padre = nullptr);
    bool existe_nit(const QString &nit);
    QString nombre_estado_trato(int id);

private:
    datos::ConsultaLibre m_crm;
};
