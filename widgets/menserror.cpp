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
    , ui(std::make_unique<Ui::Tfmenserror>())
{
    ui->setupUi(this);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    ui->AdvGlowButton1->setIcon(
        QIcon::fromTheme(u"edit-copy"_s, style()->standardIcon(QStyle::SP_FileIcon)));
    ui->AdvGlowButton2->setIcon(
        QIcon::fromTheme(u"help-faq"_s, style()->standardIcon(QStyle::SP_DialogHelpButton)));
    ui->AdvGlowButton2->setVisible(false);

    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->AdvGlowButton1, &QToolButton::clicked, this, &Tfmenserror::AdvGlowButton1Click);
    connect(ui->AdvGlowButton2, &QToolButton::clicked, this, &Tfmenserror::AdvGlowButton2Click);
}

Tfmenserror::~Tfmenserror() = default;

void Tfmenserror::setMensaje(const QString &mensaje)
{
    ui->Label1->setText(mensaje);
}

QString Tfmenserror::mensaje() const
{
    return ui->Label1->text();
}

void Tfmenserror::setCrudo(const QString &crudo)
{
    m_crudo = crudo;
}

void Tfmenserror::setAbrirChat(AbrirChat abrirChat)
{
    m_abrirChat = std::move(abrirChat);
    ui->AdvGlowButton2->setVisible(bool(m_abrirChat));
}

void Tfmenserror::AdvGlowButton1Click()
{
    QGuiApplication::clipboard()->setText(errores::Htmlencode(m_crudo));
}

void Tfmenserror::AdvGlowButton2Click()
{
    if (!m_abrirChat)
        return;
    m_abrirChat(u"Que significa el mensaje "_s + errores::Htmlencode(m_crudo));
    accept();
}
