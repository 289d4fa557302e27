/*
 * Cuts an SQL script into statements in one pass over its characters, then runs them in order on a
 * connection. Text gathers in a buffer; at each terminator found outside quotes and comments, the
 * buffer is either taken as a new terminator, dropped as blank, or stored with its starting line.
 * The whole script is split before the first statement runs, and a failure leaves the earlier
 * statements committed.
 */
#include "base/bd/guionsql.h"

#include "base/bd/errorbd.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace bd {

namespace {

// What is left of a statement past its leading blanks and comments.
QStringView sinComentariosIniciales(QStringView t)
{
    qsizetype i = 0;
    // Each pass skips one blank or one whole comment. A comment that never closes swallows the
    // rest, so the result is then empty.
    while (i < t.size()) {
        if (t.at(i).isSpace()) {
            ++i;
        } else if (t.mid(i).startsWith(u"--")) {
            const qsizetype fin = t.indexOf(u'\n', i);
            i = fin < 0 ? t.size() : fin + 1;
        } else if (t.mid(i).startsWith(u"/*")) {
            const qsizetype fin = t.indexOf(u"*/", i + 2);
            i = fin < 0 ? t.size() : fin + 2;
        } else {
            break;
        }
    }
    return t.mid(i);
}

bool soloEspaciosYComentarios(const QString &t)
{
    return sinComentariosIniciales(t).isEmpty();
}

// "SET TERM ^ ;" -> "^" (the statement arrives without its terminator).
bool esSetTerm(const QString &sentencia, QString *nuevo)
{
    static const QRegularExpression re(uR"(^SET\s+TERM\s+(\S+)\s*$)"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sinComentariosIniciales(sentencia).toString());
    if (!m.hasMatch())
        return false;
    *nuevo = m.captured(1);
    return true;
}

} // namespace

QList<SentenciaGuion> dividirGuion(const QString &guion)
{
    QList<SentenciaGuion> sentencias;
    QString terminador = u";"_s;
    QString actual;
    int linea = 1;
    int lineaInicio = 1;

    // Ends the statement held in the buffer. With "^" in force, "SET TERM ; ^" arrives here as
    // "SET TERM ; " and puts ";" back; it is never stored as a statement, since the server does
    // not run it.
    auto cerrar = [&]() {
        QString nuevo;
        if (esSetTerm(actual, &nuevo))
            terminador = nuevo;
        else if (!soloEspaciosYComentarios(actual))
            sentencias.append({actual.trimmed(), lineaInicio});
        actual.clear();
    };

    qsizetype i = 0;
    const qsizetype n = guion.size();
    while (i < n) {
        const QChar c = guion.at(i);
        if (actual.isEmpty() || soloEspaciosYComentarios(actual))
            lineaInicio = linea;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text runs to the next lone quote of the same kind ('' is an escape).
            qsizetype j = i + 1;
            while (j < n) {
                if (guion.at(j) == c) {
                    if (j + 1 < n && guion.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const QString trozo = guion.mid(i, j - i + 1);
            linea += int(trozo.count(QLatin1Char('\n')));
            actual += trozo;
            i = j + 1;
        } else if (guion.mid(i, 2) == u"--"_s) {
            // Stops before the newline, which the last branch then adds and counts; counting it
            // here too would shift later line numbers.
            qsizetype fin = guion.indexOf(QLatin1Char('\n'), i);
            if (fin < 0)
                fin = n;
            actual += guion.mid(i, fin - i);
            i = fin;
        } else if (guion.mid(i, 2) == u"/*"_s) {
            qsizetype fin = guion.indexOf(u"*/"_s, i + 2);
            fin = fin < 0 ? n : fin + 2;
            const QString trozo = guion.mid(i, fin - i);
            linea += int(trozo.count(QLatin1Char('\n')));
            actual += trozo;
            i = fin;
        } else if (guion.mid(i, terminador.size()) == terminador) {
            i += terminador.size(); // before cerrar(), which may change the terminator
            cerrar();
        } else {
            if (c == QLatin1Char('\n'))
                ++linea;
            actual += c;
            ++i;
        }
    }
    // The last statement may lack a terminator.
    cerrar();
    return sentencias;
}

void ejecutarGuion(bd::Conexion &db, const QString &guion, const QString &nombre)
{
    for (const SentenciaGuion &s : dividirGuion(guion)) {
        try {
            db.ejecutar(s.texto);
        } catch (const ErrorBD &e) {
            // Rethrown with the script's name and the statement's starting line, which the
            // connection does not know.
            throw ErrorBD(e.textoBD(), u"%1, línea %2"_s.arg(nombre).arg(s.linea), s.texto);
        }
    }
}

} // namespace bd
