/*
 * Wires four section cards to one set of sub-record actions and refills them from a record on
 * demand. The constructor connects the add buttons and the show-all button once; render then
 * replaces the rows of each card. Flipping the show-all button only emits a signal, so the owner
 * has to call render again for the rows to change.
 */
#include "presentation/widgets/record/owner_sections.h"

#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/show_all_products_button.h"
#include "presentation/widgets/record/sub_record_actions.h"

namespace {
// These values index m_cards, so their order must stay that of looks(), from which the cards are
// built.
enum Card { products, extraInfos, communications, addresses };
} // namespace

const QList<GeneralTabFrame::SectionLook>& OwnerSections::looks()
{
    static const QList<GeneralTabFrame::SectionLook> all {
        { "Produits / Services", AppIcon::Symbol::inventory },
        { "Infos Supplémentaires", AppIcon::Symbol::info },
        { "Communications", AppIcon::Symbol::phone },
        { "Adresses", AppIcon::Symbol::locationPin },
    };
    return all;
}

// Cards past the fourth are ignored, but fewer than four would make the indexing below go out of
// range. The add actions capture the raw `actions` pointer, which must therefore outlive the
// cards' use of them.
OwnerSections::OwnerSections(const QList<SectionListCard*>& cards, SubRecordActions* actions,
    const ReferenceDataNotifier* referenceData, SectionRows::Style style, QObject* parent)
    : QObject(parent)
    , m_cards(cards.mid(0, 4))
    , m_actions(actions)
    , m_referenceData(referenceData)
    , m_style(std::move(style))
    , m_showAll(new ShowAllProductsButton)
{
    m_cards[products]->setAddAction([actions] { actions->addProductLine(); });
    m_cards[extraInfos]->setAddAction([actions] { actions->addExtraInfo(); });
    m_cards[communications]->setAddAction([actions] { actions->addCommunication(); });
    m_cards[addresses]->setAddAction([actions] { actions->addAddress(); });
    connect(m_showAll, &ShowAllProductsButton::flipped, this, &OwnerSections::showAllFlipped);
    m_cards[products]->setExtraAction(m_showAll);
}

void OwnerSections::render(
    const Entity& record, const SubRecordRowRule& rule, const QString& language)
{
    const SectionRows::Actions actions = m_actions->rowActions();
    // The button's state is read at each render, and only the product lines depend on it.
    m_cards[products]->setRows(
        SectionRows::productLines(record, m_showAll->showsAll(), m_style, actions), rule);
    m_cards[extraInfos]->setRows(
        SectionRows::extraInfos(record, m_referenceData, m_style, actions, language), rule);
    m_cards[communications]->setRows(
        SectionRows::communications(record, m_style, actions, language), rule);
    m_cards[addresses]->setRows(SectionRows::addresses(record, m_style, actions), rule);
}
