/*
 * Edits a copy of one communication: its kind, value and note. The chosen kind is held as a string
 * apart from the dropdown, because the dropdown can't show each kind a stored row may have. The
 * constructor settles the kind and the resource name, a pick replaces the kind, and result()
 * writes both back with the texts. The static methods supply the kinds, their labels and a blank
 * row for an owner.
 */
#include "presentation/widgets/record/communication_dialog.h"

#include "generated/s.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"

#include <QLocale>
#include <QVBoxLayout>

// The initialisers read m_communication, not the moved-from parameter, so it must stay declared
// before m_resourceName and m_chosenKind. A row without a kind starts as "phone".
CommunicationDialog::CommunicationDialog(const SubRecordOwner& owner, Communication communication,
    bool isNew, const QLocale& language, QWidget* parent)
    : SubRecordDialog(
        isNew ? QStringLiteral("Ajouter Communication") : QStringLiteral("Modifier Communication"),
        parent)
    , m_communication(std::move(communication))
    , m_resourceName(owner.renamesCommunication ? owner.displayName : m_communication.resourceName)
    , m_chosenKind(m_communication.key.value_or(QStringLiteral("phone")))
    , m_kind(new ChoiceBox(QStringLiteral("Type")))
    , m_value(new EditField(QStringLiteral("Valeur")))
    , m_note(new EditField(QStringLiteral("Note")))
{
    QList<ChoiceBox::Item> items;
    for (const QString& kind : kinds())
        items.append({ getLabel(kind, language), kind });
    // A stored kind such as "pager" displays as "other" while m_chosenKind still holds "pager",
    // which result() then saves.
    m_kind->setItems(
        items, kinds().contains(m_chosenKind) ? m_chosenKind : QStringLiteral("other"));
    // Connected after the items are set, so filling the dropdown can't overwrite the kept kind.
    connect(m_kind, &ChoiceBox::chosen, this,
        [this](const QVariant& value) { m_chosenKind = value.toString(); });
    m_value->setText(m_communication.value.value_or(QString()));
    m_note->setText(m_communication.note.value_or(QString()));
    for (EditField* field : { m_value, m_note }) {
        if (owner.markDirty)
            connect(field, &EditField::edited, this, owner.markDirty);
    }
    column()->addWidget(m_kind);
    column()->addWidget(m_value);
    column()->addWidget(m_note);
    applyLook();
}

const QStringList& CommunicationDialog::kinds()
{
    static const QStringList list { QStringLiteral("phone"), QStringLiteral("email"),
        QStringLiteral("fax"), QStringLiteral("web_site"), QStringLiteral("social_network"),
        QStringLiteral("other") };
    return list;
}

QString CommunicationDialog::getLabel(const QString& key, const QLocale& language)
{
    // The fallback concerns the language only; an unknown key is handled at the end by returning
    // it as it is.
    const S& texts
        = lookupS(SDelegate::isSupported(language) ? language : QLocale(QLocale::English));
    if (key == QLatin1String("phone"))
        return texts.phone();
    if (key == QLatin1String("email"))
        return texts.email();
    if (key == QLatin1String("fax"))
        return texts.fax();
    if (key == QLatin1String("web_site"))
        return texts.webSite();
    if (key == QLatin1String("social_network"))
        return texts.socialNetwork();
    if (key == QLatin1String("other"))
        return texts.other();
    return key;
}

Communication CommunicationDialog::newCommunication(const SubRecordOwner& owner)
{
    Communication communication = NewRowStamp::forOwner(owner).newRow<Communication>();
    communication.idResource = owner.id;
    communication.resource = owner.resource;
    // Only some owners want zeros here; for the others these three fields stay as newRow() left
    // them.
    if (owner.zeroesNewCommunication) {
        communication.idUser = 0;
        communication.priority = 0;
        communication.isnotModifiable = 0;
    }
    // With three communications already there the new one gets 3, and the first one gets 0: places
    // count from zero.
    communication.ordre = owner.communicationCount;
    communication.resourceName = owner.displayName;
    return communication;
}

Communication CommunicationDialog::result() const
{
    Communication communication = m_communication;
    communication.key = m_chosenKind;
    communication.value = m_value->text();
    communication.note = m_note->text();
    // Either the owner's display name or the name the row came with, as decided in the
    // constructor.
    communication.resourceName = m_resourceName;
    // Stamped on each call, whether or not a field was changed.
    communication.updateDate = QDateTime::currentDateTime();
    return communication;
}
