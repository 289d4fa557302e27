/*
 * Ties the types of query columns to the field types of a data set and converts incoming values to
 * them. tipoDe chooses a field's type from its column, metaTipo names the C++ type that then holds
 * its values, and convertir brings a value to that type or throws. Nulls come back typed too, so
 * converted values of one field can be compared with each other, which the data set's search and
 * assignment rely on. Whether a field is required is not checked here.
 */
#include "base/datos/campo.h"

#include "base/comun/dinero.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace datos {

Tipo tipoDe(QMetaType tipo)
{
    // Dinero is a custom type whose id is only given at run time, so it cannot be a case of the
    // switch.
    if (tipo == QMetaType::fromType<Dinero>())
        return Tipo::Dinero;
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::Short:
        return Tipo::Entero;
    case QMetaType::LongLong:
        return Tipo::Entero64;
    case QMetaType::Double:
        return Tipo::Real;
    case QMetaType::QDate:
        return Tipo::Fecha;
    case QMetaType::QTime:
        return Tipo::Hora;
    case QMetaType::QDateTime:
        return Tipo::FechaHora;
    case QMetaType::Bool:
        return Tipo::Logico;
    case QMetaType::QByteArray:
        return Tipo::Binario;
    default:
        return Tipo::Texto;
    }
}

// Not an exact inverse of tipoDe: a Short column becomes Entero, whose values are held as int.
QMetaType metaTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Texto:
        return QMetaType::fromType<QString>();
    case Tipo::Entero:
        return QMetaType::fromType<int>();
    case Tipo::Entero64:
        return QMetaType::fromType<qlonglong>();
    case Tipo::Dinero:
        return QMetaType::fromType<Dinero>();
    case Tipo::Real:
        return QMetaType::fromType<double>();
    case Tipo::Fecha:
        return QMetaType::fromType<QDate>();
    case Tipo::Hora:
        return QMetaType::fromType<QTime>();
    case Tipo::FechaHora:
        return QMetaType::fromType<QDateTime>();
    case Tipo::Logico:
        return QMetaType::fromType<bool>();
    case Tipo::Binario:
        return QMetaType::fromType<QByteArray>();
    }
    return {};
}

namespace {

[[noreturn]] void noConvierte(const DefCampo &campo, const QVariant &valor)
{
    throw std::invalid_argument(
        u"'%1' no es un valor válido para el campo %2."_s.arg(valor.toString(), campo.nombre)
            .toStdString());
}

} // namespace

QVariant convertir(const DefCampo &campo, const QVariant &valor)
{
    const QMetaType destino = metaTipo(campo.tipo);
    // Nulls leave before the conversions, which would otherwise turn them into values such as 0 or
    // an empty text.
    if (!valor.isValid() || valor.isNull())
        return QVariant(destino);
    if (valor.metaType() == destino)
        return valor;
    // Empty text stands for "no value" in every non-text field.
    if (valor.typeId() == QMetaType::QString && campo.tipo != Tipo::Texto &&
        valor.toString().trimmed().isEmpty())
        return QVariant(destino);
    switch (campo.tipo) {
    case Tipo::Texto:
        if (valor.metaType() == QMetaType::fromType<Dinero>())
            return valor.value<Dinero>().texto();
        return valor.toString();
    case Tipo::Dinero: {
        if (valor.typeId() == QMetaType::QString) {
            // Text that is no amount is refused, where Dinero::deValor would make it 0.
            const auto d = Dinero::leer(valor.toString());
            if (!d)
                noConvierte(campo, valor);
            return QVariant::fromValue(*d);
        }
        if (valor.typeId() == QMetaType::Double) {
            // NaN, infinity or beyond the range: said as any value that does not convert.
            const double d = valor.toDouble();
            // Printed and read as in Dinero::deDouble, but a failure stays a nullopt, so that the
            // message can name the field.
            const auto leido = std::isfinite(d)
                                   ? Dinero::leer(QString::number(d, 'f', Dinero::kDecimales + 2))
                                   : std::nullopt;
            if (!leido)
                noConvierte(campo, valor);
            return QVariant::fromValue(*leido);
        }
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        if (!ok)
            noConvierte(campo, valor);
        // Whole units: 15 becomes 15.0000. A number too large for the type raises Dinero's own
        // failure, not the one of noConvierte.
        return QVariant::fromValue(Dinero::unidades(n));
    }
    case Tipo::Entero:
    case Tipo::Entero64: {
        // Even a whole amount such as 2.0000 is refused, so no money is cut to an integer.
        if (valor.metaType() == QMetaType::fromType<Dinero>())
            noConvierte(campo, valor);
        bool ok = false;
        const qlonglong n = valor.typeId() == QMetaType::QString
                                ? valor.toString().trimmed().toLongLong(&ok)
                                : valor.toLongLong(&ok);
        // Read as 64 bits first, because narrowing would wrap: 3000000000 is refused for Entero
        // and accepted for Entero64.
        if (!ok || (campo.tipo == Tipo::Entero && (n > INT_MAX || n < INT_MIN)))
            noConvierte(campo, valor);
        return campo.tipo == Tipo::Entero ? QVariant(int(n)) : QVariant(n);
    }
    case Tipo::Real: {
        if (valor.metaType() == QMetaType::fromType<Dinero>())
            return valor.value<Dinero>().aDouble();
        bool ok = false;
        const double x = valor.toDouble(&ok);
        if (!ok)
            noConvierte(campo, valor);
        return x;
    }
    case Tipo::Fecha: {
        QDate d =
            valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
        // Second try with the program's own slash form, as formatos::fecha writes it.
        if (!d.isValid() && valor.typeId() == QMetaType::QString)
            d = QDate::fromString(valor.toString().trimmed(), u"yyyy/MM/dd"_s);
        if (!d.isValid())
            noConvierte(campo, valor);
        return d;
    }
    case Tipo::Hora: {
        QTime t =
            valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().time() : valor.toTime();
        if (!t.isValid())
            noConvierte(campo, valor);
        return t;
    }
    case Tipo::FechaHora: {
        // A plain date becomes the first moment of that day.
        QDateTime t =
            valor.typeId() == QMetaType::QDate ? valor.toDate().startOfDay() : valor.toDateTime();
        if (!t.isValid() && valor.typeId() == QMetaType::QString)
            t = QDateTime::fromString(valor.toString().trimmed(), u"yyyy/MM/dd HH:mm:ss"_s);
        if (!t.isValid())
            noConvierte(campo, valor);
        return t;
    }
    case Tipo::Logico:
        // toBool reports no failure: the texts "0" and "false" give false, other text that gets
        // here gives true.
        return valor.toBool();
    case Tipo::Binario:
        return valor.toByteArray();
    }
    // Reached only when tipo holds a value outside the enum.
    noConvierte(campo, valor);
}

} // namespace datos
