// Small services of the core data module that several business areas share: amounts in
// words, the suite's rounding, document dates against the lock dates, printers per
// document and the reason a document was voided.

#include "base/bd/firebird.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"

#include <QDate>
#include <QFile>
#include <QStringDecoder>

#include <array>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kFormatoFecha = u"yyyy/MM/dd"_s;

/// The words of one group of three digits, each word followed by a blank.
QString palabrasGrupo(int grupo)
{
    static const std::array<const char *, 10> kCentenas = {"",
                                                           "CIENTO ",
                                                           "DOSCIENTOS ",
                                                           "TRESCIENTOS ",
                                                           "CUATROCIENTOS ",
                                                           "QUINIENTOS ",
                                                           "SEISCIENTOS ",
                                                           "SETECIENTOS ",
                                                           "OCHOCIENTOS ",
                                                           "NOVECIENTOS "};
    static const std::array<const char *, 6> kDiez = {
        "DIEZ ", "ONCE ", "DOCE ", "TRECE ", "CATORCE ", "QUINCE "};
    static const std::array<const char *, 10> kDecenas = {"",
                                                          "",
                                                          "",
                                                          "TREINTA ",
                                                          "CUARENTA ",
                                                          "CINCUENTA ",
                                                          "SESENTA ",
                                                          "SETENTA ",
                                                          "OCHENTA ",
                                                          "NOVENTA "};
    static const std::array<const char *, 10> kUnidades = {
        "", "UN ", "DOS ", "TRES ", "CUATRO ", "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE "};

    const int c = grupo / 100, d = grupo / 10 % 10, u = grupo % 10;
    QString s;
    if (c == 1 && d == 0 && u == 0)
        s += u"CIEN "_s;
    else
        s += QLatin1String(kCentenas[c]);
    if (d == 1 && u <= 5)
        s += QLatin1String(kDiez[u]);
    else if (d == 1)
        s += u"DIECI"_s;
    else if (d == 2)
        s += u == 0 ? u"VEINTE "_s : u"VEINTI"_s;
    else
        s += QLatin1String(kDecenas[d]);
    if (d >= 3 && u > 0)
        s += u"Y "_s;
    if (u >= 6 || (u >= 1 && d != 1))
        s += QLatin1String(kUnidades[u]);
    return s;
}

} // namespace

QString Tfdm::numero_a_letras(const Dinero &valor) const
{
    if (valor <= Dinero())
        return {};
    constexpr int64_t kLimite = 1'000'000'000'000;
    const int64_t enteroExacto = valor.valorCrudo() / Dinero::kEscala;
    if (enteroExacto >= kLimite)
        throw std::out_of_range(
            u"El monto %1 es demasiado grande para escribirlo en letras (el mayor es "
            "999,999,999,999.99)."_s.arg(valor.formato(2))
                .toStdString());
    // Cents first: splitting before rounding could read 1234.995 as "100 CENTAVOS". Only
    // the largest amounts, whose cents would carry past the last one in words, keep their
    // whole part and say the rounded hundredths (100) as they are.
    const int64_t centavos = valor.aEscala(2);
    int64_t entero = centavos / 100;
    int h = int(centavos % 100);
    if (entero >= kLimite) {
        entero = enteroExacto;
        h = 100;
    }
    const QString moneda = configuracion(
        u"GENERAL"_s, u"GENERAL"_s, u"NOMBRE DE LA MONEDA A USAR EN LOS MONTOS EN LETRAS"_s);
    const QString fraccion =
        configuracion(u"GENERAL"_s, u"GENERAL"_s, u"FRACCION DE MONEDA EN MONTOS EN LETRAS"_s);
    const QString final =
        configuracion(u"GENERAL"_s, u"GENERAL"_s, u"FINAL DE LA CADENA DE MONTOS EN LETRAS"_s);

    // Thousands of millions, millions, thousands, units.
    const std::array<int, 4> grupos = {int(entero / 1'000'000'000),
                                       int(entero / 1'000'000 % 1000),
                                       int(entero / 1000 % 1000),
                                       int(entero % 1000)};
    QString s;
    for (size_t i = 0; i < grupos.size(); ++i) {
        if (grupos[i] == 0 && s.isEmpty())
            continue;
        s += palabrasGrupo(grupos[i]);
        if ((i == 0 || i == 2) && grupos[i] != 0)
            s += u"MIL "_s;
        if (i == 1)
            s += grupos[i] == 1 ? u"MILLON "_s : u"MILLONES "_s;
    }
    if (s.endsWith(u"MILLON "_s) || s.endsWith(u"MILLONES "_s))
        s += u"DE "_s;
    s += moneda + u' ';
    if (h > 0)
        s += QString::number(h) + u' ' + fraccion;
    return s + u' ' + final;
}

double Tfdm::Redondear(int digito, double valor)
{
    const double p = std::pow(10.0, -digito);
    const double b = valor * p;
    const double r = b - std::floor(b) == 0.5 ? std::round(b + 0.01) : std::round(b);
    return r / p;
}

namespace {

QDate fechaDeAjuste(const QString &texto, const QString &ajuste)
{
    const QDate d = QDate::fromString(texto.trimmed(), kFormatoFecha);
    if (!d.isValid())
        throw std::invalid_argument(
            u"'%1' no es una fecha válida (configuración %2)"_s.arg(texto, ajuste).toStdString());
    return d;
}

/// "FECHA DE BLOQUEO" of the accounting: eight digits, year, month and day together.
QDate fechaContable(const QString &texto)
{
    const QString ajuste = u"CONTABILIDAD-GENERAL-FECHA DE BLOQUEO"_s;
    bool ok = texto.size() == 8;
    for (const QChar c : texto)
        ok = ok && c >= u'0' && c <= u'9';
    if (!ok)
        throw std::invalid_argument(
            u"'%1' no es un valor entero válido (configuración %2)"_s.arg(texto, ajuste)
                .toStdString());
    const QDate d(texto.left(4).toInt(), texto.mid(4, 2).toInt(), texto.right(2).toInt());
    if (!d.isValid())
        throw std::invalid_argument(
            u"'%1' no es una fecha válida (configuración %2)"_s.arg(texto, ajuste).toStdString());
    return d;
}

} // namespace

void Tfdm::valide_fecha(datos::CampoSalida &campo)
{
    const QDate original = campo.valor().toDate();
    if (!original.isValid())
        return;
    const QDate hoy = QDate::currentDate();
    const QDate administrativa = fechaDeAjuste(
        configuracion(u"GENERAL"_s, u"GENERAL"_s, u"FECHA DE BLOQUEO ADMINISTRATIVO"_s),
        u"GENERAL-GENERAL-FECHA DE BLOQUEO ADMINISTRATIVO"_s);
    std::optional<QDate> contable;
    bool contableLeida = false;

    // Out of both locks: each correction moves the date forward, past the lock that
    // closed it, and the corrected date is checked against both again.
    const auto fueraDeBloqueos = [&](QDate fecha) {
        for (int vuelta = 0; vuelta < 4; ++vuelta) {
            if (fecha <= administrativa) {
                m_interlocutor.informacion(u"Los módulos estan bloqueados a: "_s +
                                           administrativa.toString(kFormatoFecha));
                fecha = administrativa.addDays(1);
            }
            if (!contableLeida) {
                contableLeida = true;
                const QString t =
                    configuracion(u"CONTABILIDAD"_s, u"GENERAL"_s, u"FECHA DE BLOQUEO"_s);
                if (!t.isEmpty())
                    contable = fechaContable(t);
            }
            if (!contable || fecha > *contable)
                break;
            m_interlocutor.informacion(u"La contabilidad esta bloqueada a: "_s +
                                       contable->toString(kFormatoFecha));
            // The lock date itself is closed: with the lock ahead of today, the day after.
            fecha = hoy > *contable ? hoy : contable->addDays(1);
        }
        return fecha;
    };

    QDate fecha = fueraDeBloqueos(original);
    // Without an accounting lock the checks end with the administrative one: the limit of
    // future days belongs to the accounting checks (an unset limit then raises nothing).
    if (fecha == original && contable) {
        const int dias = configuracionEntera(
            u"GENERAL"_s, u"GENERAL"_s, u"MAXIMO NUMERO DE DIAS PARA DOCUMENTOS FUTUROS"_s);
        if (hoy.addDays(dias) < fecha) {
            m_interlocutor.informacion(u"La fecha del documento es demasiado lejana. Revise la "
                                       "fecha del mismo y la fecha del sistema."_s);
            fecha = fueraDeBloqueos(hoy);
        }
    }
    if (fecha != original)
        campo.asignar(fecha);
}

QString Tfdm::nombre_impresora(const QString &nombre)
{
    const QString ruta =
        plataforma::ajustes::archivoInstalacion(Diraplicacion(), u"impresoras.cfg"_s);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        m_interlocutor.informacion(u"Error abriendo el archivo"_s + ruta);
        return {};
    }
    const QString buscado = nombre + u',';
    while (!archivo.atEnd()) {
        QByteArray bytes = archivo.readLine();
        // Written on Windows the lines end in CR LF: neither is part of the printer.
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString linea = utf8(bytes);
        if (utf8.hasError())
            linea = QString::fromLatin1(bytes);
        const qsizetype i = linea.indexOf(buscado);
        if (i < 0)
            continue;
        const QString impresora = linea.mid(i + buscado.size());
        if (!impresora.isEmpty())
            return impresora;
    }
    return {};
}

QString Tfdm::razon_anulacion(int tipo, int id)
{
    // A document voided more than once: the latest voiding.
    const QList<QVariantList> filas =
        Tramvel.filas(u"SELECT FIRST 1 AUDI_RAZON, AUDI_USUARIO, AUDI_FECHA FROM AUDITORIA "
                      "WHERE TIDO_COD = ? AND AUDI_IDDOC = ? AND AUDI_OPER = 'A' "
                      "ORDER BY AUDI_FECHA DESC, AUDI_ID DESC"_s,
                      {tipo, id});
    QString razon, quien, cuando;
    if (!filas.isEmpty()) {
        const QVariantList &f = filas.first();
        razon = f.value(0).toString();
        quien = ConGeneral
                    .valor(u"SELECT USUA_NOMBRE FROM USUARIO WHERE USUA_COD = ?"_s,
                           {f.value(1).toString()})
                    .toString();
        cuando = f.value(2).toDate().toString(kFormatoFecha);
    }
    const QString pie = u". Anulado por:"_s + quien + u", el dia: "_s + cuando;
    return (razon.isEmpty() ? u"Sin explicación del usuario"_s : razon) + pie;
}
