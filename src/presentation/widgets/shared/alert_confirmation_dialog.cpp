/*
 * Asks a question in a modal dialog and gives the answer as the dialog's result: Accepted for the
 * confirm button, Rejected for "Annuler". Everything is set up in the constructor and no state is
 * kept afterwards; the labels and buttons belong to the dialog and go with it.
 */
#include "presentation/widgets/shared/alert_confirmation_dialog.h"

#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AlertConfirmationDialog::AlertConfirmationDialog(const QString& title, const QString& message,
    const QString& confirmLabel, const QColor& confirmColor, QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(title);
    setMinimumWidth(320);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    auto* titleLabel = new QLabel(title, this);
    // Left to itself, QLabel guesses whether a text is rich text; as plain text, a title holding
    // "<b>" shows those characters as typed.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    titleLabel->setProperty("textStyle", QStringLiteral("title"));
    layout->addWidget(titleLabel);
    auto* messageLabel = new QLabel(message, this);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setWordWrap(true);
    layout->addWidget(messageLabel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    cancel->setStyleSheet(
        QStringLiteral("QPushButton { color: grey; border: none; padding: 8px; }"));
    auto* confirm = new QPushButton(confirmLabel, this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    // The label's colour is derived from the fill, so a caller chooses just the one colour. name()
    // gives "#rrggbb", without any alpha.
    confirm->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                       " border-radius: 8px; padding: 8px 16px; }")
            .arg(confirmColor.name(), Helper::adaptiveTextColor(confirmColor).name()));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);

    // Like every question of the program, it opens on "Annuler": Enter at once confirms nothing.
    cancel->setDefault(true);
    // Focus matters as well as the default: a focused auto-default button takes Enter for itself,
    // so Enter would accept if the confirm button had the focus.
    cancel->setFocus(Qt::OtherFocusReason);
    // Escape also ends in reject(), so it gives the same result as "Annuler".
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}
