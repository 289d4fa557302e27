#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace datos {
class ConjuntoDatos;
}

/// Binds edit boxes and selectors to the fields of a data set's current record, both ways:
/// each control shows its field, an edit box hands its text to the field when it is left
/// (or when its owner confirms it), a selector hands its pick at once. What the user is
/// typing in a box is not the record's yet: a refresh leaves that box alone unless forced.
///
/// Nothing is shown or taken while the data set is closed or empty. Every change of a
/// field made through the binding, by the user or by the owner, is told (campoCambiado)
/// after the control shows it.
class VinculoCampos : public QObject
{
    Q_OBJECT
public:
    explicit VinculoCampos(datos::ConjuntoDatos &conjunto, QObject *padre = nullptr);

    /// `caja` shows `campo`. With `alSalir`, an editable box hands its text to the field
    /// when it is left; without, only when the owner confirms it.
    void vincular(QLineEdit *caja, const QString &campo, bool alSalir = true);
    void vincular(QComboBox *selector, const QString &campo);
    /// What a failed assignment from a control reports (a silent abort reports nothing).
    void setAlFallar(std::function<void(const std::exception &)> alFallar)
    {
        m_alFallar = std::move(alFallar);
    }

    /// Sets a field and, when its value changed, shows it and tells.
    void asignar(const QString &campo, const QVariant &valor);
    /// Hands an editable box's text to its field.
    void confirmar(QLineEdit *caja);
    /// Hands the text of every editable box to its field.
    void confirmarTodo();
    /// Shows one field in its control; a box the user is typing in keeps its text unless
    /// `forzar`.
    void refrescar(const QString &campo, bool forzar = false);
    /// Shows every field, typed text included.
    void refrescarTodo();

    /// The bound fields and their controls.
    const QHash<QString, QWidget *> &controles() const { return m_controles; }

signals:
    void campoCambiado(const QString &campo);

private:
    bool hayRegistro() const;
    void fallo(const std::exception_ptr &error);

    datos::ConjuntoDatos &m_conjunto;
    QHash<QString, QWidget *> m_controles;
    std::function<void(const std::exception &)> m_alFallar;
    bool m_refrescando = false;
};
