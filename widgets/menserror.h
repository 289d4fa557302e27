#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class Tfmenserror;
}

/// The error dialog of the error path: the message for the user, and two picture buttons
/// that work on the raw exception text: copy it (HTML-encoded) to the clipboard, or ask the
/// support chat what it means. One dialog per error, shown modally.
class Tfmenserror : public QDialog
{
    Q_OBJECT

public:
    /// Opens the support chat without waiting for it, with `linea` added to its question
    /// box.
    using AbrirChat = std::function<void(const QString &linea)>;

    explicit Tfmenserror(QWidget *parent = nullptr);
    ~Tfmenserror() override;

    void setMensaje(const QString &mensaje);
    QString mensaje() const;
    void setCrudo(const QString &crudo);
    const QString &crudo() const { return m_crudo; }

    /// The chat button shows only once there is a chat to open.
    void setAbrirChat(AbrirChat abrirChat);

    /// Copies the HTML-encoded raw text to the clipboard.
    void AdvGlowButton1Click();
    /// Hands "Que significa el mensaje " + the HTML-encoded raw text to the chat and closes.
    void AdvGlowButton2Click();

private:
    std::unique_ptr<Ui::Tfmenserror> m_ui;
    QString m_crudo;
    AbrirChat m_abrirChat;
};
