/*
 * Binds two dropdowns to a ContactFormState, which holds the chosen ids; the widget keeps no copy
 * of its own. A user's choice goes from a box into the state and then out as edited(), while the
 * state's changed signal makes both boxes show what it holds.
 */
#include "presentation/widgets/record/site_room_choices.h"

#include "presentation/kit/choice_box.h"
#include "presentation/widgets/record/contact_choices.h"
#include "presentation/widgets/record/contact_form_state.h"

#include <QBoxLayout>

namespace {
// An absent id becomes an invalid QVariant, so "nothing chosen" stays distinct from an id of 0.
QVariant variantOf(const std::optional<int>& id)
{
    return id ? QVariant(*id) : QVariant();
}
} // namespace

SiteRoomChoices::SiteRoomChoices(ContactFormState* state,
    const ReferenceDataNotifier* referenceData, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_referenceData(referenceData)
    , m_site(new ChoiceBox(QStringLiteral("Site"), this))
    , m_local(new ChoiceBox(QStringLiteral("Local"), this))
{
    auto* layout = new QBoxLayout(
        orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_site, 1);
    layout->addWidget(m_local, 1);
    // The state is written before edited() goes out, so that listeners read the new choice from
    // it.
    connect(m_site, &ChoiceBox::chosen, this, [this](const QVariant& value) {
        m_state->setSite(value.toInt());
        emit edited();
    });
    connect(m_local, &ChoiceBox::chosen, this, [this](const QVariant& value) {
        m_state->setLocal(value.toInt());
        emit edited();
    });
    connect(m_state, &ContactFormState::changed, this, &SiteRoomChoices::_showSelections);
    refresh();
}

void SiteRoomChoices::refresh()
{
    m_site->setItems(
        ContactChoices::sites(m_referenceData), variantOf(m_state->selections().siteId));
    m_local->setItems(
        ContactChoices::locals(m_referenceData), variantOf(m_state->selections().localId));
}

// Moves the selections only; the item lists stay as refresh() last filled them.
void SiteRoomChoices::_showSelections()
{
    m_site->select(variantOf(m_state->selections().siteId));
    m_local->select(variantOf(m_state->selections().localId));
}
