#pragma once

#include "base/comun/interlocutor.h"
#include "widgets/menserror.h"

#include <QPointer>

class QLabel;
class QStatusBar;
class QWidget;

/// The Interlocutor of the running program: message boxes with Spanish captions and
/// buttons, the self-closing error box, the error dialog and the main window's status bar.
class InterlocutorWidgets : public Interlocutor
{
public:
    /// `ventana` (usually the main window) parents the boxes; it may be set later.
    explicit InterlocutorWidgets(QWidget *ventana = nullptr);

    void setVentana(QWidget *ventana) { m_ventana = ventana; }

    /// The status line: a label, coloured itself...
    void setBarraEstado(QLabel *etiqueta);
    /// ...or a status bar, coloured whole, whose text goes to a label of ours inside it.
    void setBarraEstado(QStatusBar *barra);
    /// Handed to every error dialog, whose chat button appears once this is set.
    void setAbrirChat(Tfmenserror::AbrirChat abrirChat) { m_abrirChat = std::move(abrirChat); }
    /// The self-closing box checks Esc `pasos` times, `msPaso` apart (10 x 500 ms).
    void setTiemposErrorTemporal(int pasos, int msPaso);

    void informacion(const QString &texto) override;
    void error(const QString &texto) override;
    bool pregunta(const QString &texto) override;
    void errorTemporal(const QString &texto) override;
    void dialogoError(const QString &mensaje, const QString &crudo) override;
    void pitido() override;
    void barraEstado(const QString &texto, ColorBarra color) override;
    void textoBarraEstado(const QString &texto) override;

    /// The colour the bar gets for each state of the notice machine.
    static QColor color(ColorBarra color);

private:
    QPointer<QWidget> m_ventana;
    QPointer<QWidget> m_fondoBarra; // what is coloured
    QPointer<QLabel> m_textoBarra;  // what holds the text
    Tfmenserror::AbrirChat m_abrirChat;
    int m_pasos = 10;
    int m_msPaso = 500;
};
