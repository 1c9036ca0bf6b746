/*
 * Holds an optional day and shows it through two buttons. The day and the look of both buttons
 * change together in setDate, which the constructor, the clear button and the picker all go
 * through. Picking is a coroutine started detached from the click, so it can still be waiting on
 * the dialog when the field goes away.
 */
#include "presentation/widgets/record/optional_date_field.h"

#include "config/themes/fixed_palette.h"
#include "data/services/detached_task.h"
#include "presentation/kit/date_picker_dialog.h"
#include "utils/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

OptionalDateField::OptionalDateField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_pick(new QPushButton(this))
    , m_clear(new QPushButton(QStringLiteral("\u2715"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QLabel* caption = plainTextLabel(label, this);
    QFont font = caption->font();
    font.setPointSize(8);
    caption->setFont(font);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, FixedPalette::white(60));
    caption->setPalette(palette);
    layout->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->addWidget(m_pick, 1);
    m_clear->setToolTip(QStringLiteral("Effacer"));
    m_clear->setFixedWidth(32);
    row->addWidget(m_clear);
    layout->addLayout(row);
    connect(m_pick, &QPushButton::clicked, this,
        [this] { runDetached(_pick(), QStringLiteral("OptionalDateField::pick")); });
    connect(m_clear, &QPushButton::clicked, this, [this] { setDate(std::nullopt); });
    // Gives the buttons their first state; until this call the pick button has no text and the
    // clear button is not hidden.
    setDate(std::nullopt);
}

// Both bounds are included: 2100-01-01 is kept as the start, while 1999-12-31 or no day gives
// today. The stored day itself is left as it is.
QDate OptionalDateField::pickerStart(const std::optional<QDate>& date)
{
    if (date && *date >= firstDate() && *date <= lastDate())
        return *date;
    return QDate::currentDate();
}

void OptionalDateField::setDate(const std::optional<QDate>& date)
{
    m_date = date;
    // The calendar mark while there is no day; the clear button once there is one.
    m_pick->setText(
        date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("\U0001F4C5"));
    m_clear->setVisible(date.has_value());
}

QString OptionalDateField::text() const
{
    return m_date ? m_date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QCoro::Task<> OptionalDateField::_pick()
{
    // The field may be destroyed while the coroutine is suspended in pickDate. This pointer then
    // turns null, and the check after the wait returns before any member is touched.
    const QPointer<OptionalDateField> self(this);
    const QDate start = pickerStart(m_date);
    const QString title = QStringLiteral("Date");
    const std::optional<QDate> date
        = co_await pickDate(this, firstDate(), lastDate(), start, title);
    if (!self || !date)
        co_return;
    self->setDate(*date);
}
