#pragma once

#include <QWidget>

class ChoiceBox;
class ContactFormState;
class ReferenceDataNotifier;

// The "Site" and "Local" dropdowns of a contact's forms, side by side or one above the other,
// bound to the tab's pending choices: another site forgets the room; the room list is every
// site's.
class SiteRoomChoices : public QWidget
{
    Q_OBJECT
public:
    SiteRoomChoices(ContactFormState* state, const ReferenceDataNotifier* referenceData,
        Qt::Orientation orientation, QWidget* parent = nullptr);

    // Fills the lists again from the reference data and shows the pending choices.
    void refresh();
    ChoiceBox* siteBox() const { return m_site; }

signals:
    // The user chose a site or a room.
    void edited();

private:
    void _showSelections();

    ContactFormState* m_state;
    const ReferenceDataNotifier* m_referenceData;
    ChoiceBox* m_site;
    ChoiceBox* m_local;
};
