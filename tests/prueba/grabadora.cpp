/*
 * Records what the code under test says to its user, so a test can compare the whole conversation
 * afterwards. Boxes and dialogs go to one ordered list, status bar states to another, and beeps
 * are only counted, so the order between those three is not kept. Questions return at once with an
 * answer queued beforehand or the default one.
 */
#include "prueba/grabadora.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace prueba {

// Answers are added behind those still pending; earlier ones are not replaced.
void Grabadora::responder(std::initializer_list<bool> respuestas)
{
    for (const bool r : respuestas)
        m_respuestas.enqueue(r);
}

QStringList Grabadora::textos() const
{
    QStringList r;
    for (const auto &m : mensajes)
        r << nombre(m.tipo) + u": "_s + m.texto;
    return r;
}

QStringList Grabadora::textos(Tipo tipo) const
{
    QStringList r;
    for (const auto &m : mensajes)
        if (m.tipo == tipo)
            r << m.texto;
    return r;
}

// With nothing shown the result looks like an empty information message, so check `mensajes` when
// the difference matters.
Grabadora::Mensaje Grabadora::ultimo() const
{
    return mensajes.isEmpty() ? Mensaje{Tipo::Informacion, {}, {}} : mensajes.last();
}

// The default answer is left as the test set it; only recorded data and queued answers go.
void Grabadora::limpiar()
{
    mensajes.clear();
    historiaBarra.clear();
    barra = {};
    pitidos = 0;
    m_respuestas.clear();
}

QString Grabadora::nombre(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Informacion:
        return u"informacion"_s;
    case Tipo::Error:
        return u"error"_s;
    case Tipo::Pregunta:
        return u"pregunta"_s;
    case Tipo::ErrorTemporal:
        return u"errorTemporal"_s;
    case Tipo::DialogoError:
        return u"dialogoError"_s;
    }
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // when a new kind lacks a name.
    return {};
}

QString Grabadora::nombre(ColorBarra color)
{
    switch (color) {
    case ColorBarra::CelesteReposo:
        return u"celeste"_s;
    case ColorBarra::Boton:
        return u"boton"_s;
    case ColorBarra::Azul:
        return u"azul"_s;
    case ColorBarra::Rojo:
        return u"rojo"_s;
    case ColorBarra::Amarillo:
        return u"amarillo"_s;
    }
    return {};
}

void Grabadora::informacion(const QString &texto)
{
    mensajes.append({Tipo::Informacion, texto, {}});
}

void Grabadora::error(const QString &texto)
{
    mensajes.append({Tipo::Error, texto, {}});
}

bool Grabadora::pregunta(const QString &texto)
{
    // After responder({true, false}) the third question falls back to the default. The answer is
    // taken before recording so that the message carries it.
    const bool r = m_respuestas.isEmpty() ? respuestaPorDefecto : m_respuestas.dequeue();
    mensajes.append({Tipo::Pregunta, texto, {}, r});
    return r;
}

void Grabadora::errorTemporal(const QString &texto)
{
    mensajes.append({Tipo::ErrorTemporal, texto, {}});
}

void Grabadora::dialogoError(const QString &mensaje, const QString &crudo)
{
    mensajes.append({Tipo::DialogoError, mensaje, crudo});
}

void Grabadora::pitido()
{
    ++pitidos;
}

void Grabadora::barraEstado(const QString &texto, ColorBarra color)
{
    barra = {texto, color};
    historiaBarra.append(barra);
}

// The colour stays: red "A" followed by the text "B" is recorded as red "B".
void Grabadora::textoBarraEstado(const QString &texto)
{
    barra.texto = texto;
    historiaBarra.append(barra);
}

// QTest::toString allocates the text with new[], and whoever calls this must release it; QCOMPARE
// does so itself.
char *toString(Grabadora::Tipo tipo)
{
    return QTest::toString(Grabadora::nombre(tipo));
}

char *toString(const Grabadora::Barra &barra)
{
    return QTest::toString(Grabadora::nombre(barra.color) + u" \""_s + barra.texto +
                           QLatin1Char('"'));
}

} // namespace prueba

// Stands outside the namespace because QCOMPARE finds it through the argument's type, and
// Interlocutor is global.
char *toString(Interlocutor::ColorBarra color)
{
    return QTest::toString(prueba::Grabadora::nombre(color));
}
