/*
 * Builds a small dialog with two day fields and turns what they hold into a window. The
 * constructor gives both fields the same limits, and window() reads them on demand and sorts them,
 * so either field may hold the earlier day.
 */
#include "presentation/widgets/record_tabs/date_window_dialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {
QDateEdit* windowDayEdit(const QDate& day, const QDate& today, QWidget* parent)
{
    auto* edit = new QDateEdit(day, parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Comes after the day is set: an initial day outside the range moves to the nearer end, so
    // 1998-05-01 opens as 2000-01-01.
    edit->setDateRange(QDate(2000, 1, 1), today);
    return edit;
}
} // namespace

DateWindowDialog::DateWindowDialog(
    const RecordListWindow& initial, const QDate& today, QWidget* parent)
    : QDialog(parent)
    , m_start(windowDayEdit(initial.start.date(), today, this))
    , m_end(windowDayEdit(initial.end.date(), today, this))
{
    setWindowTitle(QStringLiteral("Période"));
    setMaximumSize(500, 450);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Du"), m_start);
    form->addRow(QStringLiteral("Au"), m_end);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

RecordListWindow DateWindowDialog::window() const
{
    const QDate first = std::min(m_start->date(), m_end->date());
    const QDate last = std::max(m_start->date(), m_end->date());
    // Both ends are midnights, so a time of day in `initial` is not carried over.
    return { QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0)) };
}
