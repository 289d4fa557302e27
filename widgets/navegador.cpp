/*
 * Builds a row of buttons that turn a click into a Rejilla::Paso passed to one mover function. The
 * grid constructor only wraps moverFila in such a function and delegates, so both forms share the
 * same layout and wiring.
 */
#include "widgets/navegador.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The lambda keeps the bare pointer, so the grid must outlive the clicks.
Navegador::Navegador(Rejilla *rejilla, bool conRefrescar, QWidget *padre)
    : Navegador([rejilla](Rejilla::Paso paso) { rejilla->moverFila(paso); }, conRefrescar, padre)
{
}

Navegador::Navegador(std::function<void(Rejilla::Paso)> mover, bool conRefrescar, QWidget *padre)
    : QWidget(padre)
{
    setObjectName(u"Navegador"_s);
    const auto boton = [this](const char *nombre, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        // A click leaves the keyboard focus where it was; with auto-default off as well, Enter in
        // a dialog does not press these buttons.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFixedWidth(32);
        return b;
    };
    navPrimero = boton("NavPrimero", u"|<"_s);
    navAnterior = boton("NavAnterior", u"<"_s);
    navSiguiente = boton("NavSiguiente", u">"_s);
    navUltimo = boton("NavUltimo", u">|"_s);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(1);
    const std::pair<QPushButton *, Rejilla::Paso> pasos[] = {
        {navPrimero, Rejilla::Paso::Primera},
        {navAnterior, Rejilla::Paso::Anterior},
        {navSiguiente, Rejilla::Paso::Siguiente},
        {navUltimo, Rejilla::Paso::Ultima}};
    for (const auto &par : pasos) {
        const Rejilla::Paso paso = par.second;
        fila->addWidget(par.first);
        // Captured by value, since both locals are gone when the click comes; each connection
        // holds its own copy of mover.
        connect(par.first, &QPushButton::clicked, this, [mover, paso] { mover(paso); });
    }
    // Without it navRefrescar stays null.
    if (conRefrescar) {
        navRefrescar = boton("NavRefrescar", u"↻"_s);
        fila->addWidget(navRefrescar);
        connect(navRefrescar, &QPushButton::clicked, this, &Navegador::refrescar);
    }
    fila->addStretch();
}
