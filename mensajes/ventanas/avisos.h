#pragma once

#include "mensajes/reglas/buzon.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace mensajes {

/// The desktop alerts of unread messages: one alert at a time with "%d of %d", the
/// buttons "Anterior", "Siguiente", "Cerrar" and "Contestar al autor", centred on the
/// screen and fading in to 180 of 255. It never hides itself: a click on the alert's text
/// or an answer asks its owner to act, and the owner hides it.
class VentanaAvisos : public QWidget
{
    Q_OBJECT
public:
    explicit VentanaAvisos(QWidget *padre = nullptr);

    /// Shows these alerts from the first one.
    void mostrar(const QList<Aviso> &avisos);
    const QList<Aviso> &avisos() const { return m_avisos; }
    int indice() const { return m_indice; }
    /// The alert's text as shown (see Aviso::texto()).
    QString textoActual() const;

    QLabel *texto, *posicion;
    QToolButton *botonAnterior, *botonSiguiente, *botonCerrar, *botonContestar;

signals:
    /// The user clicked the alert's text: mark this message read.
    void leido(int id);
    /// The user wants to answer this message's author.
    void contestar(int id);
    /// The window went away (closed or hidden).
    void cerrada();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;

private:
    void irA(int indice);
    QList<Aviso> m_avisos;
    int m_indice = 0;
    int m_opacidad = 0;
    QTimer m_fundido;
};

} // namespace mensajes
