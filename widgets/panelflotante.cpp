#include "widgets/panelflotante.h"

namespace {
/// Property of a panel whose keys are its own.
const char *const kTeclasPropias = "teclasPropias";
} // namespace

PanelFlotante::PanelFlotante(QWidget *ventana,
                             const QString &nombre,
                             const QString &titulo,
                             QSize tamano,
                             bool teclasPropias)
    : QWidget(ventana, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    resize(tamano);
    setProperty(kTeclasPropias, teclasPropias);
    if (teclasPropias)
        removeEventFilter(ventana); // put there when it was added to the window
    setVisible(false);
}

bool PanelFlotante::teclasPropias(const QObject *objeto)
{
    return objeto->property(kTeclasPropias).toBool();
}
