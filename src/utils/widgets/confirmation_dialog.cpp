/*
 * Builds the dialog in its constructor: disc, title and message stacked above a row of two
 * buttons. The confirm colour fills both the disc and the confirm button, with one ink colour
 * computed from it for both. The caller reads the answer from the dialog's result, accepted or
 * rejected.
 */
#include "utils/widgets/confirmation_dialog.h"

#include "utils/helper.h"
#include "utils/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString colorName(const QColor& color)
{
    // HexRgb gives "#rrggbb" without alpha, so a translucent colour is drawn opaque.
    return color.name(QColor::HexRgb);
}

QLabel* iconDisc(const QString& icon, const QColor& fill, const QColor& ink, QWidget* parent)
{
    auto* disc = new QLabel(icon, parent);
    disc->setFixedSize(64, 64);
    disc->setAlignment(Qt::AlignCenter);
    // The radius is half of the fixed 64 pixels, which turns the square label into a circle;
    // change the two together.
    disc->setStyleSheet(
        QStringLiteral("background:%1; color:%2; border-radius:32px; font-size:30px;")
            .arg(colorName(fill), colorName(ink)));
    return disc;
}
} // namespace

ConfirmationDialog::ConfirmationDialog(const QString& title, const QString& message,
    const QString& confirmLabel, const QColor& confirmColor, const QString& icon, QWidget* parent)
    : QDialog(parent)
    , m_title(title)
    , m_message(message)
{
    setModal(true);
    setWindowTitle(title);
    setMaximumWidth(450);
    // Computed from the fill, so that the icon and the confirm label stay readable on a light or a
    // dark colour.
    const QColor ink = Helper::adaptiveTextColor(confirmColor);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addWidget(iconDisc(icon, confirmColor, ink, this), 0, Qt::AlignHCenter);

    // The title and the message go through plain-text labels, so markup in a name they quote is
    // shown as typed.
    QLabel* titleLabel = plainTextLabel(title, this);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(QStringLiteral("font-size:20px; font-weight:bold;"));
    layout->addWidget(titleLabel);

    QLabel* messageLabel = plainTextLabel(message, this);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(QStringLiteral("color: grey;"));
    layout->addWidget(messageLabel);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* confirm = new QPushButton(confirmLabel, this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setStyleSheet(QStringLiteral("background:%1; color:%2; font-weight:bold; padding:8px;")
                               .arg(colorName(confirmColor), colorName(ink)));
    // Equal stretch keeps both buttons the same width, however long the confirm label is.
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm, 1);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}
