/*
 * Builds a reminder's card once, in the constructor: a title row, up to three detail lines and a
 * row of action buttons. Nothing here refreshes it later, so a changed reminder needs a new card.
 * The card changes no data itself: its buttons emit signals that carry the reminder, and the
 * receiver does the work. The title, the warning, the overdue state and whether the reminder can
 * be acknowledged come ready in the marks.
 */
#include "presentation/widgets/left_sidebar/reminder_card.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/plain_tool_tip.h"
#include "presentation/widgets/left_sidebar/action_button.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel* cardIconLabel(const QPixmap& pixmap, const QString& tooltip, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setToolTip(plainToolTip(tooltip));
    return label;
}

// A label paints its text with its foreground role, which follows the background role of its
// nearest parent that sets one: on the sidebar's Base surface that is Text, not WindowText. The
// label keeps to WindowText, where its colour is set.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
}

// An absent text and an empty one count the same: neither gets a line on the card.
bool isSet(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}
} // namespace

ReminderCard::ReminderCard(const Reminder& reminder, const Marks& marks, QWidget* parent)
    : QFrame(parent)
    , m_reminder(reminder)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 4);
    column->setSpacing(2);
    // m_reminder must be set by now, as this method and _buildActions() read it.
    column->addWidget(_buildTitleRow(marks));
    // Also keeps each label in m_details, in the order shown, for detailTexts() to read.
    const auto addDetail = [this, column](const QString& text, bool italic) {
        QLabel* label = plainTextLabel(text, this);
        label->setWordWrap(true);
        QFont font = label->font();
        font.setItalic(italic);
        label->setFont(font);
        column->addWidget(label);
        m_details.append(label);
    };
    if (isSet(reminder.resourceNameConcerned))
        addDetail(QStringLiteral("Concerne: ") + *reminder.resourceNameConcerned, false);
    if (isSet(reminder.resourceNameLinked))
        addDetail(QStringLiteral("Lié à: ") + *reminder.resourceNameLinked, false);
    if (isSet(reminder.note))
        addDetail(*reminder.note, true);
    column->addWidget(_buildActions(marks.canAcknowledge));
}

QWidget* ReminderCard::_buildTitleRow(const Marks& marks)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_title = plainTextLabel(marks.title, row);
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title, 1);
    // m_warning is set only in this branch, and m_date only when there is a reminder date, so code
    // that uses them must allow for a card without them.
    if (marks.todayOrPast) {
        m_warning = cardIconLabel(AppIcon::pixmap(AppIcon::Glyph::warning, 16,
                                      FixedPalette::orange(), devicePixelRatioF()),
            QStringLiteral("La date de ce rappel est aujourd'hui ou dépassée."), row);
        layout->addWidget(m_warning);
    }
    if (m_reminder.reminderDate) {
        // A reminder without a time shows its date followed by the space alone.
        m_date = plainTextLabel(
            *m_reminder.reminderDate + QLatin1Char(' ') + m_reminder.time.value_or(QString()), row);
        QFont small = m_date->font();
        // Scales the label's own font, so 10 points become 8.5.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        m_date->setFont(small);
        // The colour goes by marks.overdue and the icon by marks.todayOrPast, so a card can show
        // the warning beside a grey date.
        setTextColor(m_date, marks.overdue ? FixedPalette::red600() : FixedPalette::grey());
        layout->addWidget(m_date);
    }
    m_creator = cardIconLabel(
        AppIcon::pixmap(AppIcon::Glyph::info, 16, FixedPalette::grey(), devicePixelRatioF()),
        marks.creatorTooltip, row);
    layout->addWidget(m_creator);
    return row;
}

QWidget* ReminderCard::_buildActions(bool canAcknowledge)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    // The lambdas hold copies of the reminder as it was when the card was built, and such a copy
    // goes out with the signal.
    const Reminder reminder = m_reminder;
    layout->addWidget(new ActionButton(
        AppIcon::symbol(AppIcon::Symbol::pencil, FixedPalette::blue600()), QStringLiteral("Éditer"),
        [this, reminder] { emit editRequested(reminder); }, row));
    // Without this button the other two keep their order, and actionButton() returns null for
    // "Acquitter".
    if (canAcknowledge)
        layout->addWidget(new ActionButton(
            AppIcon::symbol(AppIcon::Symbol::check, FixedPalette::green600()),
            QStringLiteral("Acquitter"), [this, reminder] { emit acknowledgeRequested(reminder); },
            row));
    layout->addWidget(new ActionButton(
        AppIcon::symbol(AppIcon::Symbol::deleteBin, FixedPalette::red600()),
        QStringLiteral("Supprimer"), [this, reminder] { emit deleteRequested(reminder); }, row));
    return row;
}

QString ReminderCard::title() const
{
    return m_title->text();
}

QStringList ReminderCard::detailTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_details)
        texts << label->text();
    return texts;
}

// Finds a button by its tooltip, so the words given in _buildActions() serve as keys: rewording
// one breaks the callers that look for it. The search covers all descendants, which it must, since
// the buttons are children of the action row and not of the card.
ActionButton* ReminderCard::actionButton(const QString& tooltip) const
{
    for (ActionButton* button : findChildren<ActionButton*>()) {
        if (button->toolTip() == tooltip)
            return button;
    }
    return nullptr;
}
