/*
 * Lays out a centred caption, an address and a button, and passes the button's click on as
 * openRequested() without opening anything itself.
 */
#include "presentation/widgets/record_tabs/documents/web_address_prompt.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WebAddressPrompt::WebAddressPrompt(QWidget* parent)
    : QWidget(parent)
    , m_address(new QLabel(this))
    , m_open(new QPushButton(QStringLiteral("Ouvrir le document"), this))
{
    auto* caption
        = new QLabel(QStringLiteral("Ce document se trouve à une adresse web extérieure :"), this);
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    // The address comes from outside this widget, so it is shown literally: markup in it is not
    // rendered and no part becomes a link.
    m_address->setTextFormat(Qt::PlainText);
    m_address->setWordWrap(true);
    m_address->setAlignment(Qt::AlignCenter);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont italic = m_address->font();
    italic.setItalic(true);
    m_address->setFont(italic);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch();
    layout->addWidget(caption);
    layout->addWidget(m_address);
    layout->addWidget(m_open, 0, Qt::AlignCenter);
    layout->addStretch();
    // The signal carries no address; a receiver has to know which one was set last.
    connect(m_open, &QPushButton::clicked, this, &WebAddressPrompt::openRequested);
}

void WebAddressPrompt::setAddress(const QString& address)
{
    m_address->setText(address);
}
