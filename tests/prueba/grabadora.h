#pragma once

#include "base/comun/interlocutor.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

namespace prueba {

/// An Interlocutor for tests: keeps everything that was shown, in order, answers questions
/// from a queue (or with a default answer) and keeps the status bar's text and colour.
///
///     prueba::Grabadora g;
///     g.responder({true, false});
///     regla.ejecutar(g);
///     QCOMPARE(g.textos(), QStringList{"pregunta: ¿Seguro?", "informacion: Listo."});
class Grabadora : public Interlocutor
{
public:
    enum class Tipo { Informacion, Error, Pregunta, ErrorTemporal, DialogoError };

    struct Mensaje
    {
        Tipo tipo;
        QString texto;
        QString crudo;          ///< only for DialogoError: the raw text behind the message
        bool respuesta = false; ///< only for Pregunta: what was answered
    };

    struct Barra
    {
        QString texto;
        ColorBarra color = ColorBarra::CelesteReposo;
        bool operator==(const Barra &) const = default;
    };

    /// Answers for the next questions, in order; once used up, `respuestaPorDefecto`.
    void responder(std::initializer_list<bool> respuestas);
    bool respuestaPorDefecto = true;

    /// Every box and dialog shown, in order.
    QList<Mensaje> mensajes;
    /// Every state the status bar went through (text and colour), in order.
    QList<Barra> historiaBarra;
    /// The status bar as it stands; it starts sky blue and empty, like the main window's.
    Barra barra;
    int pitidos = 0;

    /// The messages as "tipo: texto" lines ("informacion", "error", "pregunta",
    /// "errorTemporal", "dialogoError"), handy for one QCOMPARE of a whole conversation.
    QStringList textos() const;
    /// Only the texts of one kind.
    QStringList textos(Tipo tipo) const;
    /// The last message; a default-constructed one when nothing was shown.
    Mensaje ultimo() const;
    /// Forgets everything shown and pending answers; the bar returns to its start.
    void limpiar();

    static QString nombre(Tipo tipo);
    static QString nombre(ColorBarra color);

    void informacion(const QString &texto) override;
    void error(const QString &texto) override;
    bool pregunta(const QString &texto) override;
    void errorTemporal(const QString &texto) override;
    void dialogoError(const QString &mensaje, const QString &crudo) override;
    void pitido() override;
    void barraEstado(const QString &texto, ColorBarra color) override;
    void textoBarraEstado(const QString &texto) override;

private:
    QQueue<bool> m_respuestas;
};

/// Let QCOMPARE print what it compares.
char *toString(Grabadora::Tipo tipo);
char *toString(const Grabadora::Barra &barra);

} // namespace prueba

char *toString(Interlocutor::ColorBarra color);
