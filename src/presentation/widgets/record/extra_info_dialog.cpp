/*
 * Edits a copy of one extra-information row and hands it back. The constructor fills the four
 * fields from that copy, and result() lays their present contents over it, so what the dialog does
 * not show returns unchanged, apart from the update date when the kind asks for a stamp. A pick in
 * the description box is noted as it happens, while the other three fields are read when result()
 * is called.
 */
#include "presentation/widgets/record/extra_info_dialog.h"

#include "data/models/reference_data.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/edit_field.h"

#include <QVBoxLayout>

ExtraInfoDialog::ExtraInfoDialog(const Kind& kind, ExtraInfo info, bool isNew,
    const std::optional<ReferenceData>& referenceData, const QString& language, QWidget* parent)
    : SubRecordDialog(isNew ? kind.newTitle : kind.editTitle, parent, kind.acceptLabel)
    , m_info(std::move(info))
    , m_stampsUpdate(kind.stampsUpdate)
    , m_choices(
          TypeChoices::descriptions(referenceData, kind.typeResource, m_info.description, language))
    , m_description(new ChoiceBox(QStringLiteral("Description")))
    , m_value(new EditField(QStringLiteral("Valeur")))
    , m_note(new EditField(QStringLiteral("Note")))
    , m_date(new DateField(QStringLiteral("Date")))
{
    QList<ChoiceBox::Item> items;
    for (const TypeChoices::Choice& choice : m_choices)
        items.append({ choice.label, choice.value });
    m_description->setItems(items, m_info.description ? QVariant(*m_info.description) : QVariant());
    connect(m_description, &ChoiceBox::chosen, this,
        [this](const QVariant& value) { m_chosenDescription = value.toString(); });
    m_value->setText(m_info.value.value_or(QString()));
    m_note->setText(m_info.note.value_or(QString()));
    // Connected after setText(), so filling the fields cannot reach markDirty. An empty function
    // is skipped because calling one would throw.
    if (kind.markDirty) {
        for (EditField* field : { m_value, m_note })
            connect(field, &EditField::edited, this, kind.markDirty);
    }
    m_date->setClearable(true);
    m_date->setPickerTitle(QStringLiteral("Date"));
    m_date->setDate(m_info.date ? std::optional<QDate>(m_info.date->date()) : std::nullopt);
    column()->addWidget(m_description);
    column()->addWidget(m_value);
    column()->addWidget(m_note);
    column()->addWidget(m_date);
    applyLook();
}

ExtraInfo ExtraInfoDialog::result() const
{
    ExtraInfo info = m_info;
    // Unset until the user picks something, so a row accepted untouched keeps its own description.
    if (m_chosenDescription)
        info.description = m_chosenDescription;
    info.value = m_value->text();
    info.note = m_note->text();
    const std::optional<QDate>& day = m_date->date();
    // Only the day is kept: a row dated 14:30 comes back at 00:00 of that day.
    info.date = day ? std::optional<QDateTime>(QDateTime(*day, QTime(0, 0))) : std::nullopt;
    if (m_stampsUpdate)
        info.updateDate = QDateTime::currentDateTime();
    return info;
}
