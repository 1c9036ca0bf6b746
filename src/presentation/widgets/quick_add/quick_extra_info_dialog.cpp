/*
 * Lets the user fill in one extra information row and builds it on request; nothing is stored or
 * sent here. The texts live in their widgets until value() reads them, while the date lives in
 * m_date and the button only displays it. Each change of date, from the constructor, the picker or
 * the clear button, goes through setDate(), which keeps the two in step. Accepting closes the
 * dialog directly, and rejecting goes through the unsaved changes question.
 */
#include "presentation/widgets/quick_add/quick_extra_info_dialog.h"

#include "data/models/user.h"
#include "data/services/detached_task.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/date_picker_dialog.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/typed_fields.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "utils/helper.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QuickExtraInfoDialog::QuickExtraInfoDialog(const QList<std::pair<QString, QString>>& choices,
    QString resource, int tenant, std::optional<int> author, QWidget* parent)
    : QDialog(parent)
    , m_resource(std::move(resource))
    , m_tenant(tenant)
    , m_author(author)
    , m_description(new QComboBox(this))
    , m_value(new QLineEdit(this))
    , m_note(new QLineEdit(this))
    , m_dateButton(new QPushButton(this))
    , m_clearDate(new QToolButton(this))
{
    setWindowTitle(QStringLiteral("Ajouter Info"));
    setMinimumWidth(360);
    for (const auto& [alias, name] : choices)
        m_description->addItem(name, alias);
    // Adding the first item to an empty combo box selects it. Index -1 undoes that, so the
    // placeholder shows and value() doesn't save a description nobody chose.
    m_description->setCurrentIndex(-1);
    m_description->setPlaceholderText(QStringLiteral("Description"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Description"), m_description);
    form->addRow(QStringLiteral("Valeur"), m_value);
    form->addRow(QStringLiteral("Note"), m_note);
    auto* dateRow = new QHBoxLayout;
    m_clearDate->setIcon(
        AppIcon::icon(AppIcon::Glyph::close, palette().color(QPalette::WindowText), 14));
    m_clearDate->setToolTip(QStringLiteral("Effacer"));
    m_clearDate->setAutoRaise(true);
    dateRow->addWidget(m_dateButton, 1);
    dateRow->addWidget(m_clearDate);
    form->addRow(QStringLiteral("Date"), dateRow);
    connect(m_dateButton, &QPushButton::clicked, this, &QuickExtraInfoDialog::_pickDate);
    connect(m_clearDate, &QToolButton::clicked, this, [this] { setDate(std::nullopt); });
    // Puts the button and the clear button in their empty state; before this call neither reflects
    // that m_date has no value.
    setDate(std::nullopt);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QPushButton* save
        = buttons->addButton(QStringLiteral("Enregistrer"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    EditorKeys::install(this, save);
    auto* typed = new TypedFields(this);
    // The date is tested apart from the typed fields because it is held in m_date, not in an
    // input. A date alone is therefore enough to make the dialog ask.
    m_closeQuestion
        = new UnsavedChangesQuestion(this, QStringLiteral("Fermer sans ajouter l'information ?"),
            [this, typed] { return typed->changed() || m_date.has_value(); });
}

void QuickExtraInfoDialog::reject()
{
    // The close is left to the question instead of calling QDialog::reject() here. The "Annuler"
    // button arrives through this override, as does Escape.
    m_closeQuestion->closeOrAsk();
}

void QuickExtraInfoDialog::setDate(const std::optional<QDate>& date)
{
    // With 5 March 2024 the button reads "2024-03-05", has no icon and the clear button shows.
    // With no date the text is empty, the calendar icon takes its place and the clear button
    // hides.
    m_date = date;
    m_dateButton->setText(date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString());
    m_dateButton->setIcon(date ? QIcon()
                               : AppIcon::icon(AppIcon::Glyph::calendarMonth,
                                   palette().color(QPalette::WindowText), 16));
    m_clearDate->setVisible(date.has_value());
}

ExtraInfo QuickExtraInfoDialog::value() const
{
    ExtraInfo info;
    info.id = 0;
    info.idResource = 0;
    info.resource = m_resource;
    info.idClient = m_tenant;
    info.isDeleted = 0;
    info.createDate = Helper::updateDate();
    // Copied rather than computed again, so a new row has exactly the same creation and update
    // date.
    info.updateDate = info.createDate;
    info.useridCreate = m_author;
    // The saved description is the alias stored as item data, not the name on screen. With no
    // choice the field keeps its default.
    if (m_description->currentIndex() >= 0)
        info.description = m_description->currentData().toString();
    info.value = m_value->text();
    info.note = m_note->text();
    // A day becomes a date and time at its first moment in local time.
    if (m_date)
        info.date = m_date->startOfDay();
    return info;
}

void QuickExtraInfoDialog::_pickDate()
{
    auto* picker = new QDialog(this);
    picker->setWindowTitle(QStringLiteral("Date"));
    auto* layout = new QVBoxLayout(picker);
    auto* calendar = new QCalendarWidget(picker);
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    // Opens on the date already chosen, or on today when there is none.
    calendar->setSelectedDate(m_date.value_or(QDate::currentDate()));
    showReadableWeekends(calendar);
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, picker);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, picker, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, picker, &QDialog::reject);
    connect(calendar, &QCalendarWidget::activated, picker, &QDialog::accept);
    // The date is read only on acceptance, so cancelling the picker leaves m_date as it was.
    // Activating a day in the calendar accepts as well, without the Ok button.
    connect(
        picker, &QDialog::accepted, this, [this, calendar] { setDate(calendar->selectedDate()); });
    picker->setAttribute(Qt::WA_DeleteOnClose);
    openDialog(picker);
}
