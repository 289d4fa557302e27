/*
 * Turns a selection of a table model into plain data and decides how each value is written.
 * tablaDe() copies every cell as a typed value plus its shown text, so the writers need no model
 * afterwards. claseDe() sorts the value by its stored type, and the alignment and text rules build
 * on that class. A writer then takes textoVisible() for people or textoPlano() for programs; the
 * first falls back on the second when the grid shows no text.
 */
#include "base/exportar/tabla.h"

#include "base/comun/dinero.h"
#include "base/comun/formatos.h"

#include <QAbstractItemModel>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace exportar {

Tabla tablaDe(const QAbstractItemModel &modelo, const QList<int> &filas, const QList<int> &columnas)
{
    Tabla t;
    for (int c : columnas)
        t.titulos << modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    t.filas.reserve(filas.size());
    for (int f : filas) {
        QList<Celda> fila;
        fila.reserve(columnas.size());
        for (int c : columnas) {
            const QModelIndex i = modelo.index(f, c);
            Celda celda{i.data(Qt::EditRole), i.data(Qt::DisplayRole).toString()};
            const QVariant marca = i.data(Qt::CheckStateRole);
            // Only a cell with a check state and no shown text is treated as a check box; one that
            // shows text keeps both value and text.
            if (marca.isValid() && celda.texto.isEmpty()) {
                const bool marcada = marca.toInt() == Qt::Checked;
                // A stored text such as "S" is kept; a number or a null is replaced from the check
                // state, where a partly checked box counts as "N".
                if (claseDe(celda.valor) != Clase::Texto)
                    celda.valor = marcada ? u"S"_s : u"N"_s;
                celda.texto = celda.valor.toString();
            }
            fila << celda;
        }
        t.filas << fila;
    }
    return t;
}

// Dinero is compared under default because the id of a custom type is given at run time and cannot
// be a case label. A type not listed here is written as text.
Clase claseDe(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return Clase::Vacio;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Clase::Entero;
    case QMetaType::Double:
    case QMetaType::Float:
        return Clase::Decimal;
    case QMetaType::QDate:
        return Clase::Fecha;
    case QMetaType::QDateTime:
        return Clase::FechaHora;
    case QMetaType::QTime:
        return Clase::Hora;
    default:
        if (valor.metaType() == QMetaType::fromType<Dinero>())
            return Clase::Decimal;
        return Clase::Texto;
    }
}

// Counts the digits straight after the last point of the shown text: "1,234.50" gives 2, "12.5 %"
// gives 1 and "1,234" gives 0. Only a cell without text is judged by its value.
int decimales(const Celda &celda)
{
    const qsizetype punto = celda.texto.lastIndexOf(u'.');
    if (punto >= 0) {
        int n = 0;
        for (qsizetype i = punto + 1; i < celda.texto.size() && celda.texto.at(i).isDigit(); ++i)
            ++n;
        return n;
    }
    if (!celda.texto.isEmpty())
        return 0;
    if (celda.valor.metaType() == QMetaType::fromType<Dinero>()) {
        const Dinero d = celda.valor.value<Dinero>();
        // Tries scales from 0 upwards and stops at the first that changes nothing: 2.50 differs
        // when rounded to 0 places but not to 1, so the answer is 1.
        for (int n = 0; n < Dinero::kDecimales; ++n)
            if (d.redondeado(n) == d)
                return n;
        return Dinero::kDecimales;
    }
    return -1; // a double: as many as it needs
}

double numero(const QVariant &valor)
{
    if (valor.metaType() == QMetaType::fromType<Dinero>())
        return valor.value<Dinero>().aDouble();
    return valor.toDouble();
}

QString textoPlano(const Celda &celda)
{
    const QVariant &v = celda.valor;
    switch (claseDe(v)) {
    case Clase::Vacio:
        return {};
    case Clase::Entero:
        return v.toString();
    case Clase::Decimal: {
        // A shown text with more than four decimals is capped at four here.
        if (v.metaType() == QMetaType::fromType<Dinero>())
            return v.value<Dinero>().formato(std::clamp(decimales(celda), 0, 4), false);
        const int d = decimales(celda);
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3.
        return d < 0 ? QString::number(v.toDouble(), 'g', 15)
                     : QString::number(v.toDouble(), 'f', d);
    }
    case Clase::Fecha:
        return formatos::fecha(v.toDate());
    case Clase::FechaHora:
        return formatos::fechaHora(v.toDateTime());
    case Clase::Hora:
        return formatos::hora(v.toTime());
    case Clase::Texto:
        break;
    }
    return v.toString();
}

QString textoVisible(const Celda &celda)
{
    return celda.texto.isEmpty() ? textoPlano(celda) : celda.texto;
}

} // namespace exportar
