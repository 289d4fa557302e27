/*
 * Wires up the dialog's form: setMensaje fills the visible label, while setCrudo keeps a separate
 * raw text that both picture buttons read when clicked. The chat button also depends on the
 * function given to setAbrirChat. Set them before exec(), which blocks until the dialog closes.
 */
#include "widgets/menserror.h"

#include "base/errores/html.h"
#include "ui_menserror.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QStyle>

using namespace Qt::StringLiterals;

Tfmenserror::Tfmenserror(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::Tfmenserror>())
{
    m_ui->setupUi(this);
    m_ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    m_ui->AdvGlowButton1->setIcon(
        QIcon::fromTheme(u"edit-copy"_s, style()->standardIcon(QStyle::SP_FileIcon)));
    m_ui->AdvGlowButton2->setIcon(
        QIcon::fromTheme(u"help-faq"_s, style()->standardIcon(QStyle::SP_DialogHelpButton)));
    m_ui->AdvGlowButton2->setVisible(false);

    connect(m_ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->AdvGlowButton1, &QToolButton::clicked, this, &Tfmenserror::AdvGlowButton1Click);
    connect(m_ui->AdvGlowButton2, &QToolButton::clicked, this, &Tfmenserror::AdvGlowButton2Click);
}

// Defined here, where ui_menserror.h makes Ui::Tfmenserror complete; unique_ptr cannot delete a
// type that is only forward-declared.
Tfmenserror::~Tfmenserror() = default;

void Tfmenserror::setMensaje(const QString &mensaje)
{
    m_ui->Label1->setText(mensaje);
}

QString Tfmenserror::mensaje() const
{
    return m_ui->Label1->text();
}

void Tfmenserror::setCrudo(const QString &crudo)
{
    m_crudo = crudo;
}

void Tfmenserror::setAbrirChat(AbrirChat abrirChat)
{
    m_abrirChat = std::move(abrirChat);
    // Tests the member because the argument has been moved from; an empty function hides the
    // button again.
    m_ui->AdvGlowButton2->setVisible(bool(m_abrirChat));
}

void Tfmenserror::AdvGlowButton1Click()
{
    QGuiApplication::clipboard()->setText(errores::Htmlencode(m_crudo));
}

void Tfmenserror::AdvGlowButton2Click()
{
    if (!m_abrirChat)
        return;
    // The chat is called first, so if it throws the dialog stays open.
    m_abrirChat(u"Que significa el mensaje "_s + errores::Htmlencode(m_crudo));
    accept();
}
