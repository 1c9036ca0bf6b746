/*
 * Builds a form around a fixed start time and turns its state into a PeriodRequest. The
 * constructor fills the fields from the given period, the agenda's period types and the reference
 * data. The minus and plus buttons then change m_durationMinutes and m_repeatCount through
 * _updateDuration and setRepeatCount, and _refresh copies both into the labels. result() reads
 * those two members and the widgets. Row 0 of the professional box stands for everybody, a
 * convention the constructor sets up and result() relies on.
 */
#include "presentation/widgets/agenda/period_settings_dialog.h"

#include "data/models/reference_data.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/signed_in_session.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/note_field_keys.h"
#include "presentation/kit/typed_fields.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace {

QLabel* periodBoldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from guessing that a caption is rich text and interpreting markup in it.
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* bigLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont big = label->font();
    big.setPixelSize(18);
    label->setFont(big);
    label->setAlignment(Qt::AlignCenter);
    // The minimum width keeps the minus and plus buttons in place while the number between them
    // changes length.
    label->setMinimumWidth(120);
    return label;
}

} // namespace

// m_step is at least 1, since a step of 0 would leave the duration buttons without effect and a
// negative one would swap them. m_durationMinutes reads the member m_period, not the parameter,
// which has been moved from by then; this needs m_period declared before m_durationMinutes in the
// class.
PeriodSettingsDialog::PeriodSettingsDialog(int step, QString periodName, Period period,
    QDateTime startTime, AppContainer* container, QWidget* parent)
    : QDialog(parent)
    , m_step(std::max(step, 1))
    , m_period(std::move(period))
    , m_startTime(std::move(startTime))
    , m_durationMinutes(m_period.duration)
{
    // A missing id counts as 0, so a period not yet stored gets the title for adding.
    setWindowTitle(m_period.id.value_or(0) < 1 ? QStringLiteral("Ajouter une nouvelle période")
                                               : QStringLiteral("Modifier la période"));
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    column->addWidget(periodBoldLabel(QStringLiteral("Type de période:"), content));
    m_typeBox = new QComboBox(content);
    RdvNotifier* rdvs = container->agenda()->rdvNotifierProvider();
    QStringList names;
    // Without loaded agenda data the box stays empty, and the given name goes into the placeholder
    // below.
    if (rdvs->state().hasValue()) {
        for (const TypePeriod& type : rdvs->state().value().lstPeriodType) {
            // The answer carries only the type's name, so two entries with the same name could not
            // be told apart.
            if (!names.contains(type.name))
                names << type.name;
        }
    }
    m_typeBox->addItems(names);
    // An unknown name gives -1, which leaves the box with no current row.
    m_typeBox->setCurrentIndex(static_cast<int>(names.indexOf(periodName)));
    if (m_typeBox->currentIndex() < 0) {
        m_typeBox->setEditable(false);
        // The placeholder does more than show the name: result() reads it back when no row is
        // chosen, so a name that is not among the types survives an untouched dialog.
        m_typeBox->setPlaceholderText(periodName);
    }
    column->addWidget(m_typeBox);

    m_startLabel = new QLabel(content);
    m_endLabel = new QLabel(content);
    column->addWidget(m_startLabel);
    column->addWidget(m_endLabel);

    column->addWidget(periodBoldLabel(QStringLiteral("Durée de la période:"), content));
    auto* durationRow = new QHBoxLayout;
    m_durationMinus = new QPushButton(QStringLiteral("−"), content);
    m_durationLabel = bigLabel(content);
    m_durationPlus = new QPushButton(QStringLiteral("+"), content);
    durationRow->addWidget(m_durationMinus);
    durationRow->addWidget(m_durationLabel);
    durationRow->addWidget(m_durationPlus);
    column->addLayout(durationRow);
    connect(m_durationMinus, &QPushButton::clicked, this, [this] { _updateDuration(-m_step); });
    connect(m_durationPlus, &QPushButton::clicked, this, [this] { _updateDuration(m_step); });

    column->addWidget(periodBoldLabel(QStringLiteral("Répéter (nombre de jours):"), content));
    auto* repeatRow = new QHBoxLayout;
    m_repeatMinus = new QPushButton(QStringLiteral("−"), content);
    m_repeatLabel = bigLabel(content);
    m_repeatPlus = new QPushButton(QStringLiteral("+"), content);
    repeatRow->addWidget(m_repeatMinus);
    repeatRow->addWidget(m_repeatLabel);
    repeatRow->addWidget(m_repeatPlus);
    column->addLayout(repeatRow);
    connect(
        m_repeatMinus, &QPushButton::clicked, this, [this] { setRepeatCount(m_repeatCount - 1); });
    connect(
        m_repeatPlus, &QPushButton::clicked, this, [this] { setRepeatCount(m_repeatCount + 1); });

    column->addWidget(periodBoldLabel(QStringLiteral("Note (optionnel):"), content));
    m_note = new QPlainTextEdit(m_period.note.value_or(QString()), content);
    NoteFieldKeys::install(m_note);
    m_note->setPlaceholderText(QStringLiteral("Ex: Pause déjeuner, Tâche administrative"));
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 3 + 12);
    column->addWidget(m_note);

    column->addWidget(periodBoldLabel(QStringLiteral("Appliquer au professionnel:"), content));
    m_professionalBox = new QComboBox(content);
    // The entry for everybody must come first: the loop over the professionals skips it and
    // result() treats row 0 as no particular professional.
    m_professionals.append(container->signedInSession()->userTous());
    std::optional<ReferenceData> reference;
    try {
        reference = container->records()->referenceDataNotifierProvider()->getReferenceData();
    } catch (const std::exception&) {
        // The reference data failed to load: the lists stay as without it.
    }
    if (reference) {
        for (const User& user : reference->lstUsers) {
            // A user without a deletion mark counts as not deleted.
            if (user.isProfessional() && user.isDeleted.value_or(0) == 0)
                m_professionals.append(user);
        }
    }
    const int selected = container->agenda()->selectedProfessionalIdProvider()->state();
    int current = 0;
    for (qsizetype i = 0; i < m_professionals.size(); ++i) {
        // One row per entry, in the same order, lets result() use the box's row as an index into
        // m_professionals.
        m_professionalBox->addItem(m_professionals[i].key);
        // Preselects the first professional with the selected id. Row 0 is skipped, and a selected
        // id of 0 matches nobody, so both that case and an id not in the list fall back to
        // everybody.
        if (i > 0 && current == 0 && m_professionals[i].idContact == selected && selected != 0)
            current = static_cast<int>(i);
    }
    m_professionalBox->setCurrentIndex(current);
    column->addWidget(m_professionalBox);
    column->addStretch();

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    auto* save = new QPushButton(QStringLiteral("Sauvegarder"), this);
    save->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(save);
    // The buttons go into the outer layout, outside the scroll area, so they stay in view however
    // long the form gets.
    outer->addLayout(actions);
    // reject is virtual, so this connection reaches the override below and its question, while
    // saving goes straight to accept.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 560);
    _refresh();
    EditorKeys::install(this, save);
    auto* typed = new TypedFields(this);
    // The starting duration and repeat count are copied into the check, so it compares values
    // rather than clicks: going from 30 to 45 minutes and back to 30 counts as unchanged. This has
    // to come after the fields are filled.
    m_closeQuestion
        = new UnsavedChangesQuestion(this, QStringLiteral("Fermer sans enregistrer la période ?"),
            [this, typed, duration = m_durationMinutes, repeat = m_repeatCount] {
                return typed->changed() || m_durationMinutes != duration || m_repeatCount != repeat;
            });
}

void PeriodSettingsDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

QStringList PeriodSettingsDialog::periodNames() const
{
    QStringList names;
    for (int i = 0; i < m_typeBox->count(); ++i)
        names << m_typeBox->itemText(i);
    return names;
}

QStringList PeriodSettingsDialog::professionalNames() const
{
    QStringList names;
    for (const User& user : m_professionals)
        names << user.key;
    return names;
}

// Only the time is shown, so a period that runs past midnight shows the next day's time: 23:30
// plus 60 minutes gives 00:30. The 60LL makes the multiplication 64-bit.
QString PeriodSettingsDialog::estimatedEndText() const
{
    return QLocale().toString(
        m_startTime.addSecs(m_durationMinutes * 60LL).time(), QLocale::ShortFormat);
}

// A change that would go under one step is dropped, not clamped. With a step of 15, 30 minutes
// goes down to 15, and the next minus would give 0 and is ignored.
void PeriodSettingsDialog::_updateDuration(int delta)
{
    if (m_durationMinutes + delta < m_step)
        return;
    m_durationMinutes += delta;
    _refresh();
}

void PeriodSettingsDialog::setRepeatCount(int count)
{
    // Clamped here as well as by the disabled minus button, because setRepeatCount is public and
    // may be given 0 or less.
    m_repeatCount = std::max(count, 1);
    _refresh();
}

// Has to run after each change of the duration or the repeat count, as the labels are not bound to
// them.
void PeriodSettingsDialog::_refresh()
{
    m_startLabel->setText(
        QStringLiteral("Début : ") + QLocale().toString(m_startTime.time(), QLocale::ShortFormat));
    m_endLabel->setText(QStringLiteral("Fin estimée : ") + estimatedEndText());
    m_durationLabel->setText(QString::number(m_durationMinutes) + QStringLiteral(" minutes"));
    m_repeatLabel->setText(QString::number(m_repeatCount) + QStringLiteral(" fois"));
    m_repeatMinus->setEnabled(m_repeatCount >= 2);
}

PeriodRequest PeriodSettingsDialog::result() const
{
    const qsizetype chosen = m_professionalBox->currentIndex();
    // With no current row the index is -1, and entry 0 is taken instead.
    const User& user = m_professionals.value(chosen < 0 ? 0 : chosen);
    const bool everybody = chosen <= 0;
    PeriodRequest request;
    request.startTime = m_startTime;
    request.durationMinutes = m_durationMinutes;
    request.note = m_note->toPlainText().trimmed();
    // Everybody is answered as id 0 with a fixed name, whatever the first entry holds. A
    // professional without a contact id also gives 0, but keeps their own name.
    request.idProf = everybody ? 0 : user.idContact.value_or(0);
    request.profName = everybody ? QStringLiteral("Tous") : user.key;
    request.periodName
        = m_typeBox->currentIndex() >= 0 ? m_typeBox->currentText() : m_typeBox->placeholderText();
    request.repeatCount = m_repeatCount;
    return request;
}
