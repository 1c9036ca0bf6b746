#include "editor_driver.h"
#include "editor_world.h"

#include "data/models/contact.h"
#include "generous_waits.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_chooser.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/quick_contact_edit_dialog.h"
#include "presentation/widgets/record/communication_dialog.h"
#include "presentation/widgets/record/contact_edit_form.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_client.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/section_list_card.h"
#include "utils/helper.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The contact "Sophie Bernard" as stored.
Contact storedSophie(EditorWorld& world)
{
    for (const Json& row : world.server().store().list(
             "person.contact", SessionLockFixture::tenant, {}, std::nullopt)) {
        if (row.value("id", 0) == SessionLockFixture::contactId)
            return Contact::fromJson(row);
    }
    return Contact();
}

// Opens Sophie Bernard's record tab as the search does, and answers its general tab once it
// shows; null when it does not.
GeneralTabClient* openSophiesTab(EditorWorld& world)
{
    Helper::openTab(world.container(), std::make_shared<const Contact>(storedSophie(world)));
    RecordDetailView* view = nullptr;
    const bool shown = QTest::qWaitFor(
        [&world, &view] {
            view = world.home()->findChild<RecordDetailView*>();
            return view && view->isVisible();
        },
        TestWaits::receiptMs);
    return shown ? qobject_cast<GeneralTabClient*>(view->generalTab()) : nullptr;
}

// The button of `parent`'s that reads `text`, or null.
QPushButton* recordButton(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Types `text` over what `field` holds, as a user does.
void retype(EditField* field, const QString& text)
{
    QLineEdit* line = field->lineEdit();
    line->selectAll();
    QTest::keyClicks(line, text);
}

// The contact card of a client's general tab, its last name changed.
class ContactCardDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::recordCard; }
    QString name() const override { return QStringLiteral("contact card"); }

    void open(EditorWorld& world, const QString& text) override
    {
        m_tab = openSophiesTab(world);
        QVERIFY(m_tab);
        m_tab->contactCard()->startEditing();
        QVERIFY(m_tab->contactCard()->isEditing());
        correct(world, text);
    }
    void correct(EditorWorld&, const QString& text) override
    {
        retype(m_tab->contactForm()->field(QStringLiteral("Nom")), text);
    }
    void save(EditorWorld&) override
    {
        recordButton(m_tab->contactCard(), QStringLiteral("Sauvegarder"))->click();
    }
    void retry(EditorWorld& world) override
    {
        QTRY_VERIFY(m_tab && !m_tab->contactCard()->isSaving());
        QVERIFY(m_tab->contactCard()->isEditing());
        save(world);
    }
    // The card asks nothing: its typed values stay with the tab until it is closed.
    void cancel(EditorWorld&) override
    {
        recordButton(m_tab->contactCard(), QStringLiteral("Annuler"))->click();
    }
    bool isOpen(EditorWorld&) override
    {
        return m_tab && m_tab->contactCard()->isVisible() && m_tab->contactCard()->isEditing();
    }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("person.contact", "lastname", text);
    }

private:
    QPointer<GeneralTabClient> m_tab;
};

// A phone added to a client's record: the dialog closes as its save starts, and a save that
// did not end well is taken up again by "ROUVRIR", with what was typed.
class PhoneDialogDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::subRecord; }
    QString name() const override { return QStringLiteral("phone of a record"); }

    void open(EditorWorld& world, const QString& text) override
    {
        m_tab = openSophiesTab(world);
        QVERIFY(m_tab);
        m_tab->section(GeneralTabClient::Section::communications)->addButton()->click();
        QTRY_VERIFY(dialog());
        correct(world, text);
    }
    void correct(EditorWorld& world, const QString& text) override
    {
        reopen(world);
        retype(dialog()->valueField(), text);
    }
    // The dialog closes at once; its save starts on the next turn of the event loop, and is
    // under way from then on (isOpen). The activity row shares the save's path on the server, so
    // the tab's busy flag, not the server's count, tells that the save started.
    void save(EditorWorld&) override
    {
        QVERIFY(m_tab);
        GeneralTabOperations* operations = m_tab->operations();
        bool started = false;
        // Goes with this call, whatever way it ends.
        QObject watching;
        QObject::connect(operations->busy(), &NotifierBase::changed, &watching,
            [operations, &started] { started = started || operations->isBusy(); });
        dialog()->acceptButton()->click();
        QTRY_VERIFY(started);
    }
    void retry(EditorWorld& world) override
    {
        reopen(world);
        save(world);
    }
    // The dialog closed as its save started: there is nothing left to cancel.
    void cancel(EditorWorld&) override
    {
        if (CommunicationDialog* open = dialog())
            open->cancelButton()->click();
    }
    // The dialog, or its save that goes on once it closed.
    bool isOpen(EditorWorld&) override
    {
        return dialog() || (m_tab && m_tab->operations()->isBusy());
    }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("person.communication", "value", text);
    }

private:
    QPointer<GeneralTabClient> m_tab;

    static CommunicationDialog* dialog() { return shownDialog<CommunicationDialog>(); }
    // The dialog on show, opened again from the notice of its save when it closed.
    static void reopen(EditorWorld& world)
    {
        if (!dialog())
            QVERIFY(world.reopenFromTheBar());
        QTRY_VERIFY(dialog());
    }
};

// The quick edit of a client chosen in the appointment dialog's list of clients, its last name
// changed.
class AppointmentClientDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::appointmentClient; }
    QString name() const override { return QStringLiteral("client of an appointment"); }

    void open(EditorWorld& world, const QString& text) override
    {
        m_chooser = new ClientChooser(&world.container(), world.home());
        m_chooser->searchField()->setText(QStringLiteral("Bernard"));
        QTRY_VERIFY(!m_chooser->results().isEmpty());
        m_chooser->pick(0);
        // The quick edit opens on a client's full record only.
        QTRY_VERIFY(m_chooser->isFull(SessionLockFixture::contactId));
        m_chooser->_showQuickContactEditDialog(0);
        QTRY_VERIFY(dialog());
        correct(world, text);
    }
    void correct(EditorWorld&, const QString& text) override
    {
        retype(dialog()->field(QStringLiteral("Nom")), text);
    }
    void save(EditorWorld&) override { dialog()->saveButton()->click(); }
    void retry(EditorWorld& world) override
    {
        QTRY_VERIFY(dialog() && !dialog()->isSaving());
        save(world);
    }
    void cancel(EditorWorld& world) override
    {
        world.env().dialogs().queueConfirmation(true);
        recordButton(dialog(), QStringLiteral("Annuler"))->click();
    }
    bool isOpen(EditorWorld&) override { return dialog() != nullptr; }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("person.contact", "lastname", text);
    }

private:
    static QuickContactEditDialog* dialog() { return shownDialog<QuickContactEditDialog>(); }

    QPointer<ClientChooser> m_chooser;
};

} // namespace

AUMIRA_EDITOR_DRIVER(ContactCardDriver)
AUMIRA_EDITOR_DRIVER(PhoneDialogDriver)
AUMIRA_EDITOR_DRIVER(AppointmentClientDriver)
