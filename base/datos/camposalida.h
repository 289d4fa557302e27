#pragma once

#include "base/comun/dinero.h"
#include "base/datos/conjuntodatos.h"

#include <QString>
#include <QVariant>

namespace datos {

/// Where a rule writes one of its answers: a field of the caller's current data-set row
/// (the rule reads it first when it only fills an empty field), or a plain variable of a
/// caller that has no data set.
class CampoSalida
{
public:
    virtual ~CampoSalida() = default;
    virtual QVariant valor() const = 0;
    virtual void asignar(const QVariant &valor) = 0;
    QString texto() const { return valor().toString(); }
    /// Writes an amount as money, whatever type the database gave it (0 for NULL).
    void asignarMonto(const QVariant &monto)
    {
        asignar(QVariant::fromValue(Dinero::deValor(monto)));
    }
    bool vacio() const { return texto().isEmpty(); }
};

/// A field of the current row of a data set, written with the data set's typed setter
/// (which enters edit mode when the data set is browsing).
class CampoDeConjunto : public CampoSalida
{
public:
    CampoDeConjunto(ConjuntoDatos &conjunto, const QString &campo)
        : m_conjunto(conjunto)
        , m_campo(campo)
    {
    }
    QVariant valor() const override { return m_conjunto.valor(m_campo); }
    void asignar(const QVariant &valor) override { m_conjunto.asignar(m_campo, valor); }

private:
    ConjuntoDatos &m_conjunto;
    QString m_campo;
};

/// A text variable of the caller.
class CampoTexto : public CampoSalida
{
public:
    explicit CampoTexto(QString &destino)
        : m_destino(destino)
    {
    }
    QVariant valor() const override { return m_destino; }
    /// Money as "1234.5000".
    void asignar(const QVariant &valor) override
    {
        m_destino = valor.metaType() == QMetaType::fromType<Dinero>()
                        ? valor.value<Dinero>().texto()
                        : valor.toString();
    }

private:
    QString &m_destino;
};

/// A value of any type (a date, an amount) that the caller keeps in the field itself.
class CampoValor : public CampoSalida
{
public:
    explicit CampoValor(QVariant inicial = {})
        : m_valor(std::move(inicial))
    {
    }
    QVariant valor() const override { return m_valor; }
    void asignar(const QVariant &valor) override { m_valor = valor; }

private:
    QVariant m_valor;
};

} // namespace datos
