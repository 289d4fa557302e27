/*
 * Moves values between controls and the current record through one hash from field name to
 * control. An edit goes through asignar, which writes the field, reads it back, redraws the
 * control and emits campoCambiado. Refreshes run the other way through refrescar, with
 * m_refrescando set so that handlers triggered meanwhile return early.
 */
#include "widgets/vinculocampos.h"

#include "base/comun/formatos.h"
#include "base/datos/conjuntodatos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

VinculoCampos::VinculoCampos(datos::ConjuntoDatos &conjunto, QObject *padre)
    : QObject(padre)
    , m_conjunto(conjunto)
{
}

bool VinculoCampos::hayRegistro() const
{
    return m_conjunto.abierto() && m_conjunto.filas() > 0;
}

void VinculoCampos::fallo(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const datos::Abortado &) {
        // already reported by the error path
    } catch (const std::exception &e) {
        if (m_alFallar)
            m_alFallar(e);
    }
}

void VinculoCampos::vincular(QLineEdit *caja, const QString &campo, bool alSalir)
{
    m_controles.insert(campo, caja);
    if (caja->isReadOnly() || !alSalir)
        return;
    // The field takes the text when the box is left.
    connect(caja, &QLineEdit::editingFinished, this, [this, caja] { confirmar(caja); });
}

void VinculoCampos::vincular(QComboBox *selector, const QString &campo)
{
    m_controles.insert(campo, selector);
    // activated comes only from a user's pick, so the setCurrentIndex in refrescar does not come
    // back here.
    connect(selector, &QComboBox::activated, this, [this, selector, campo] {
        if (m_refrescando || !hayRegistro())
            return;
        try {
            asignar(campo, selector->currentData());
        } catch (...) {
            fallo(std::current_exception());
        }
    });
}

void VinculoCampos::asignar(const QString &campo, const QVariant &valor)
{
    const QVariant antes = m_conjunto.valor(campo);
    m_conjunto.asignar(campo, valor);
    // Compares what the data set gives back, not the value passed in: a write that leaves the
    // field as it was emits nothing.
    if (m_conjunto.valor(campo) == antes)
        return;
    refrescar(campo);
    emit campoCambiado(campo);
}

void VinculoCampos::confirmar(QLineEdit *caja)
{
    const QString campo = m_controles.key(caja);
    if (campo.isEmpty() || caja->isReadOnly() || m_refrescando || !hayRegistro())
        return;
    const QString texto = caja->text();
    // Cleared before the assignment, so that the refrescar inside asignar may replace the text
    // with the field's own form even while the box has the focus.
    caja->setModified(false);
    if (m_conjunto.valor(campo).toString() == texto)
        return;
    try {
        // An emptied box stores a null value, not an empty string. Over a field that is already
        // null, the comparison above has returned, since null also reads as empty text.
        asignar(campo, texto.isEmpty() ? QVariant() : QVariant(texto));
    } catch (...) {
        fallo(std::current_exception());
    }
}

void VinculoCampos::confirmarTodo()
{
    for (QWidget *control : std::as_const(m_controles))
        if (auto *caja = qobject_cast<QLineEdit *>(control))
            confirmar(caja);
}

void VinculoCampos::refrescar(const QString &campo, bool forzar)
{
    QWidget *control = m_controles.value(campo);
    if (!control || !hayRegistro())
        return;
    const QVariant valor = m_conjunto.valor(campo);
    const QScopedValueRollback refrescando(m_refrescando, true);
    if (auto *caja = qobject_cast<QLineEdit *>(control)) {
        const QString texto = valor.typeId() == QMetaType::QDateTime
                                  ? formatos::fechaHora(valor.toDateTime())
                                  : valor.toString();
        // What the user is typing is not the record's yet: it stays until the box is left.
        const bool escribiendo = caja->hasFocus() && caja->isModified();
        if (caja->text() != texto && (forzar || !escribiendo)) {
            caja->setText(texto);
            caja->setModified(false);
        }
    } else if (auto *selector = qobject_cast<QComboBox *>(control)) {
        // Index -1 shows no selection; findData also returns it when no item carries the value.
        selector->setCurrentIndex(valor.isNull() ? -1 : selector->findData(valor));
    }
}

void VinculoCampos::refrescarTodo()
{
    for (auto it = m_controles.cbegin(); it != m_controles.cend(); ++it)
        refrescar(it.key(), true);
}
