#include "await_task.h"
#include "editor_driver.h"
#include "editor_world.h"
#include "form_tab_fixture.h"
#include "generous_waits.h"

#include "data/models/contact.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/record_tabs/documents/document_tab.h"
#include "presentation/widgets/record_tabs/forms/form_tab.h"
#include "presentation/widgets/record_tabs/forms/new_form_dialog.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/shared/form_info_dialog.h"
#include "presentation/widgets/tab_button.h"
#include "utils/helper.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Opens Sophie Bernard's record tab as the search does, then its sub-tab of class `SubTab` by
// its button; null when it does not show.
template<typename SubTab> SubTab* openSophiesPapers(EditorWorld& world)
{
    Contact sophie;
    for (const Json& row : world.server().store().list(
             "person.contact", SessionLockFixture::tenant, {}, std::nullopt)) {
        if (row.value("id", 0) == SessionLockFixture::contactId)
            sophie = Contact::fromJson(row);
    }
    const auto listed = std::make_shared<const Contact>(sophie);
    Helper::openTab(world.container(), listed);
    // The record read in full takes the listed one's place and shows the general tab again: the
    // user picks the sub-tab once it has.
    TabNotifier* tabs = world.container().tabProvider();
    const auto readInFull = [tabs, listed] {
        const TabState& state = tabs->state();
        const int active = state.activeIndex;
        return active >= 0 && active < state.openedTabs.size()
            && state.openedTabs.at(active).entity != listed;
    };
    RecordDetailView* view = nullptr;
    if (!QTest::qWaitFor(
            [&world, &view, &readInFull] {
                view = world.home()->findChild<RecordDetailView*>();
                return view && view->isVisible() && readInFull();
            },
            TestWaits::receiptMs))
        return nullptr;
    for (int index = 0; index < view->subTabCount(); ++index) {
        if (auto* papers = qobject_cast<SubTab*>(view->subTab(index))) {
            QTest::mouseClick(view->button(index), Qt::LeftButton);
            return QTest::qWaitFor([papers] { return papers->isVisible(); }, TestWaits::receiptMs)
                ? papers
                : nullptr;
        }
    }
    return nullptr;
}

// Shows `papers` again when its record was read anew meanwhile (the record view then shows its
// general tab): the user presses its sub-tab's button. True once it shows.
bool showAgain(EditorWorld& world, QWidget* papers)
{
    auto* view = world.home() ? world.home()->findChild<RecordDetailView*>() : nullptr;
    if (!view || !papers)
        return false;
    for (int index = 0; index < view->subTabCount() && !papers->isVisible(); ++index) {
        if (view->subTab(index) == papers)
            QTest::mouseClick(view->button(index), Qt::LeftButton);
    }
    return QTest::qWaitFor([papers] { return papers->isVisible(); }, TestWaits::receiptMs);
}

// The work listed for the editors of `kind`: unsaved, or with a save not confirmed.
bool holdsWorkOfKind(EditorWorld& world, EditorKind kind)
{
    for (WorkEntry* entry : world.container().unsavedWork()->entries()) {
        if (entry->kind() == kind && (entry->isUnsaved() || entry->write().isUnconfirmed()))
            return true;
    }
    return false;
}

// The program's web form pages for the forms tabs of the window, as long as the window lives:
// they go with it, before the world puts back its seams.
class WindowFormPages : public QObject
{
public:
    using QObject::QObject;

private:
    InstalledWebFormPages m_pages;
};

// A new form filled in the forms tab of a client's record: a template chosen in "Nouveau
// formulaire", a field of its page typed in, then "Sauvegarder" and the form's name typed in its
// information dialog, the main field. The page stays on screen: the editor is open while it
// shows with work not saved or a save not confirmed. It has no "Annuler": the user leaves the
// held save alone.
class FormPageDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::formPage; }
    QString name() const override { return QStringLiteral("form page"); }

    void open(EditorWorld& world, const QString& text) override
    {
        new WindowFormPages(&world.app());
        storeFormTemplate(world.server().store(), SessionLockFixture::tenant, formTemplateId, 5,
            "Accueil", formTabTemplate);
        awaitTask(world.container().records()->referenceDataNotifierProvider()->refresh());
        m_tab = openSophiesPapers<FormTab>(world);
        QVERIFY(m_tab);
        QTRY_VERIFY(m_tab->newButton()->isEnabled());
        m_tab->newButton()->click();
        NewFormDialog* chooser = nullptr;
        QTRY_VERIFY((chooser = shownDialog<NewFormDialog>()));
        auto* templates = chooser->findChild<QListWidget*>();
        QTRY_VERIFY(templates->count() > 0);
        QListWidgetItem* first = templates->item(0);
        QTest::mouseClick(
            templates->viewport(), Qt::LeftButton, {}, templates->visualItemRect(first).center());
        QTRY_VERIFY_WITH_TIMEOUT(
            m_tab->page() && !m_tab->isPageLoading(), TestWaits::heavyReceiptMs);
        m_proposed = QStringLiteral("Accueil");
        typeIntoPage(m_tab->page(), "motif", QStringLiteral("Consultation"));
        QTRY_VERIFY(holdsWorkOfKind(world, EditorKind::formPage));
        correct(world, text);
    }
    // The name that the user types in the next save's dialog.
    void correct(EditorWorld&, const QString& text) override { m_name = text; }
    // The dialog proposes what was typed in it last (the template's name at first); the user
    // types the name over it.
    void save(EditorWorld& world) override
    {
        ScriptedDialogPresenter& dialogs = world.env().dialogs();
        const qsizetype asked = dialogs.formInfos().size();
        dialogs.queueFormInfo(FormInfo { m_name, QString(), QString(), true });
        m_tab->saveButton()->click();
        QTRY_VERIFY(dialogs.formInfos().size() > asked);
        QCOMPARE(dialogs.formInfos().constLast().name, m_proposed);
        m_proposed = m_name;
    }
    void retry(EditorWorld& world) override
    {
        QTRY_VERIFY(m_tab && !m_tab->isSaving());
        // The window locked first (another call met the forgotten session): the panel over it
        // took the press.
        if (world.container().sessionLock()->isLocked())
            return;
        QVERIFY(showAgain(world, m_tab));
        save(world);
    }
    void cancel(EditorWorld&) override { }
    bool isOpen(EditorWorld& world) override
    {
        return m_tab && m_tab->page() && m_tab->page()->widget()->isVisible()
            && holdsWorkOfKind(world, EditorKind::formPage);
    }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("public.form", "name", text);
    }

private:
    QPointer<FormTab> m_tab;
    QString m_name;
    QString m_proposed;
};

// A document added to a client's record from a picked file, its name typed in its dialog, the
// main field. The dialog closes as its save starts; a save that did not end well is taken up
// again by "ROUVRIR", with what was typed.
class DocumentDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::document; }
    QString name() const override { return QStringLiteral("document of a record"); }

    void open(EditorWorld& world, const QString& text) override
    {
        m_tab = openSophiesPapers<DocumentTab>(world);
        QVERIFY(m_tab);
        world.env().filePicker().queuePick(
            PickedFile { QStringLiteral("compte rendu.txt"), QByteArray("Bonjour") });
        m_tab->frame()->newButton()->click();
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->value().name, QStringLiteral("compte rendu.txt"));
        correct(world, text);
    }
    void correct(EditorWorld& world, const QString& text) override
    {
        reopen(world);
        QLineEdit* field = dialog()->nameField();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void save(EditorWorld& world) override
    {
        const int sent = world.server().callCount(savePath());
        dialog()->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
        QTRY_VERIFY(world.server().callCount(savePath()) > sent);
    }
    void retry(EditorWorld& world) override
    {
        QTRY_VERIFY(m_tab && !m_tab->isAdding());
        reopen(world);
        save(world);
    }
    // The dialog closed as its save started: there is nothing left to cancel.
    void cancel(EditorWorld& world) override
    {
        if (FormInfoDialog* open = dialog()) {
            world.env().dialogs().queueConfirmation(true);
            open->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        }
    }
    // The dialog, or its save that goes on once it closed.
    bool isOpen(EditorWorld&) override { return dialog() || (m_tab && m_tab->isAdding()); }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("public.document", "name", text);
    }

private:
    static FormInfoDialog* dialog() { return shownDialog<FormInfoDialog>(); }
    // The dialog on show, opened again from the notice of its save when it closed.
    static void reopen(EditorWorld& world)
    {
        if (!dialog())
            QVERIFY(world.reopenFromTheBar());
        QTRY_VERIFY(dialog());
    }

    QPointer<DocumentTab> m_tab;
};

} // namespace

AUMIRA_EDITOR_DRIVER(FormPageDriver)
AUMIRA_EDITOR_DRIVER(DocumentDriver)
