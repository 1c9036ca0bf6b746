#pragma once

#include "presentation/widgets/record/general_tab_frame.h"
#include "presentation/widgets/record/section_rows.h"
#include "presentation/widgets/record/sub_record_row_data.h"

#include <QList>
#include <QObject>

class Entity;
class ReferenceDataNotifier;
class SectionListCard;
class ShowAllProductsButton;
class SubRecordActions;

// The four sections that every owner of sub-records (contact, company) carries, in this order:
// "Produits / Services", "Infos Supplémentaires", "Communications", "Adresses". It gives their
// "+" the add actions, puts the show-all button in the products' header, and fills the four
// cards from the owner's record, worded in the tab's style.
class OwnerSections : public QObject
{
    Q_OBJECT
public:
    // The looks of the four cards, for GeneralTabFrame::sectionGrid.
    static const QList<GeneralTabFrame::SectionLook>& looks();

    // `cards` holds at least the four cards built from looks(), first.
    OwnerSections(const QList<SectionListCard*>& cards, SubRecordActions* actions,
        const ReferenceDataNotifier* referenceData, SectionRows::Style style, QObject* parent);

    // Fills the four cards with the rows of `record` that `rule` lets through, translated into
    // `language`.
    void render(const Entity& record, const SubRecordRowRule& rule, const QString& language);
    ShowAllProductsButton* showAllButton() const { return m_showAll; }

signals:
    // The show-all button was pressed: the rows are to be filled again.
    void showAllFlipped();

private:
    QList<SectionListCard*> m_cards;
    SubRecordActions* m_actions;
    const ReferenceDataNotifier* m_referenceData;
    SectionRows::Style m_style;
    ShowAllProductsButton* m_showAll;
};
