/*
 * Edits one relation as seen from its owner. The constructor keeps a copy of the relation, works
 * out which side is the other contact and fills the fields. From then on m_chosen is the central
 * state: a pick from the search results sets it, the chosen line's clear signal empties it, and
 * _render() shows either the chosen line or the search box to match. mayAccept() tests it, and
 * result() combines it with the field texts in a new Relation, leaving m_relation as it was.
 */
#include "presentation/widgets/record/relation_dialog.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/toast_host.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/search_field.h"
#include "presentation/widgets/record/chosen_record_line.h"
#include "presentation/widgets/record/search_result_list.h"
#include "presentation/widgets/record/type_ahead_search.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
struct RelationField
{
    // Positions in m_fields. They must follow the order of `seeds` in the constructor, which
    // appends the fields; a field added in one place only would shift the texts that result()
    // reads.
    enum { relationText, phone, email, note };
};
} // namespace

RelationDialog::RelationDialog(const SubRecordOwner& owner, Relation relation, bool isNew,
    EntityApiService* search, QWidget* parent)
    : SubRecordDialog(
        isNew ? QStringLiteral("Ajouter Relation") : QStringLiteral("Modifier Relation"), parent)
    , m_relation(std::move(relation))
    , m_owner(owner)
    , m_searchBox(new SearchField(QStringLiteral("Rechercher (Nom, Prénom, Tél...)")))
    , m_searchField(m_searchBox->lineEdit())
    , m_results(new SearchResultList(AppIcon::Symbol::person, m_searchField))
    , m_chosenLine(new ChosenRecordLine(
          AppIcon::symbol(AppIcon::Symbol::person, FixedPalette::deepPurpleAccent()),
          QStringLiteral("Changer de contact")))
    , m_authorised(new QCheckBox(QStringLiteral("Autorisé à partager l'information")))
{
    // The id read is the one that is not the owner's: for owner 7 with A = 7 and B = 12 it is 12.
    // An absent id, 0 or a negative one counts as no contact, and the dialog opens on the search
    // box.
    const std::optional<int> otherId = _isSideB() ? m_relation.idContactB : m_relation.idContactA;
    if (otherId.value_or(0) > 0) {
        // Only the id and the stored name are known here, and the whole name goes into firstname.
        // m_keptOriginal then stops result() from writing a name rebuilt from this partial contact
        // over the stored one.
        Contact kept;
        kept.id = otherId;
        kept.firstname = _isSideB() ? m_relation.contactbName : m_relation.contactaName;
        m_chosen = kept;
        m_keptOriginal = true;
    }
    m_search = new TypeAheadSearch(m_searchField, QStringLiteral("person"), search, this);
    connect(m_search, &TypeAheadSearch::searchingChanged, m_searchBox, &SearchField::setSearching);
    QLabel* caption = plainTextLabel(QStringLiteral("Contact associé"));
    QFont font = caption->font();
    font.setPointSize(8);
    caption->setFont(font);
    column()->addWidget(caption);
    column()->addWidget(m_chosenLine);
    column()->addWidget(m_searchBox);
    column()->addWidget(m_results);
    column()->addWidget(m_search->failureLabel());

    const std::pair<QString, std::optional<QString>> seeds[] = {
        { QStringLiteral("Type de relation (ex: Conjoint, Père)"), m_relation.relation },
        { QStringLiteral("Téléphone"), m_relation.phone },
        { QStringLiteral("Courriel"), m_relation.email },
        { QStringLiteral("Note"), m_relation.note },
    };
    for (const auto& [label, value] : seeds) {
        auto* field = new EditField(label);
        field->setText(value.value_or(QString()));
        m_fields.append(field);
    }
    column()->addWidget(m_fields[RelationField::relationText]);
    auto* pair = new QHBoxLayout;
    pair->addWidget(m_fields[RelationField::phone]);
    pair->addWidget(m_fields[RelationField::email]);
    column()->addLayout(pair);
    column()->addWidget(m_fields[RelationField::note]);
    // Only the value 1 ticks the box; an absent value is read as no consent.
    m_authorised->setChecked(m_relation.autorized.value_or(0) == 1);
    column()->addWidget(m_authorised);

    connect(m_search, &TypeAheadSearch::resultsChanged, this, [this] {
        QList<SearchResultList::Row> rows;
        // An entity that is not a Contact still gets an empty row. The list reports a pick by row
        // number, and that number is used as an index into results(), so skipping one would make
        // later rows pick the wrong contact.
        for (const auto& entity : m_search->results()) {
            const auto* contact = dynamic_cast<const Contact*>(entity.get());
            if (contact)
                rows.append({ contact->getFullname(), contact->phone.value_or(QString()) });
            else
                rows.append({ QString(), QString() });
        }
        m_results->setRows(rows);
        applyLook();
    });
    connect(m_results, &SearchResultList::picked, this, [this](int index) {
        // A result that is not a contact gives null here, so picking its empty row does nothing.
        const auto* contact = dynamic_cast<const Contact*>(m_search->results().value(index).get());
        if (!contact)
            return;
        // A copy: the results it points into are cleared below.
        m_chosen = *contact;
        m_keptOriginal = false;
        // The picked contact's phone and e-mail replace whatever the fields held, and a contact
        // without a phone empties that field.
        m_fields[RelationField::phone]->setText(m_chosen->phone.value_or(QString()));
        m_fields[RelationField::email]->setText(m_chosen->email.value_or(QString()));
        m_search->clearResults();
        _render();
    });
    connect(m_chosenLine, &ChosenRecordLine::cleared, this, [this] {
        // Only the contact and the search are reset; the phone, e-mail and other texts stay as
        // they are. Until another pick, mayAccept() refuses.
        m_chosen.reset();
        m_keptOriginal = false;
        m_searchField->clear();
        m_search->clearResults();
        _render();
    });
    _render();
    applyLook();
}

// Puts the owner on side A, so _isSideB() is true for the new relation and the picked contact is
// written to side B.
Relation RelationDialog::newRelation(const SubRecordOwner& owner)
{
    Relation relation = NewRowStamp::forOwner(owner).newRow<Relation>();
    relation.idContactA = owner.id;
    relation.contactaName = owner.displayName;
    return relation;
}

// True when the other contact is on side B, that is when the owner's id is on side A. For owner 7,
// A = 7 gives true and A = 12 gives false. The constructor and result() both rely on it to read
// and write the same side.
bool RelationDialog::_isSideB() const
{
    return m_relation.idContactA == std::optional<int>(m_owner.id);
}

void RelationDialog::_render()
{
    m_chosenLine->setVisible(m_chosen.has_value());
    m_searchBox->setVisible(!m_chosen);
    if (m_chosen) {
        m_results->hide();
        // A kept contact has its whole stored name in firstname, so that is read first;
        // getFullname() is used only when it is absent.
        const std::optional<QString>& first = m_chosen->firstname;
        m_chosenLine->setName(first ? *first : m_chosen->getFullname());
    } else {
        m_searchField->setFocus();
    }
}

// Looks a field up by its exact label text, such as "Note", and returns null when no label
// matches.
EditField* RelationDialog::field(const QString& label) const
{
    for (EditField* field : m_fields) {
        if (field->label() == label)
            return field;
    }
    return nullptr;
}

// Only the contact is required; the text fields may stay empty.
bool RelationDialog::mayAccept()
{
    if (m_chosen)
        return true;
    Helper::showToaster(ToasterColor::orange, QStringLiteral("Veuillez sélectionner un contact"));
    return false;
}

Relation RelationDialog::result() const
{
    // Starting from the stored relation keeps the owner's side and every value that has no field
    // in the dialog. The other side is rewritten only after a new pick.
    Relation relation = m_relation;
    if (m_chosen && !m_keptOriginal) {
        if (_isSideB()) {
            relation.idContactB = m_chosen->id;
            relation.contactbName = m_chosen->getFullname();
        } else {
            relation.idContactA = m_chosen->id;
            relation.contactaName = m_chosen->getFullname();
        }
    }
    // The texts are assigned without a test, so a phone that was absent comes back as the field's
    // text.
    relation.relation = m_fields[RelationField::relationText]->text();
    relation.note = m_fields[RelationField::note]->text();
    relation.phone = m_fields[RelationField::phone]->text();
    relation.email = m_fields[RelationField::email]->text();
    relation.autorized = m_authorised->isChecked() ? 1 : 0;
    relation.updateDate = QDateTime::currentDateTime();
    return relation;
}
