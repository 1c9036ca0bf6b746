/*
 * Drives three editors reached from a client's record: a note, a note template and a bill. Each
 * open() brings up the record's sub-tab, presses its button for a new item and fills the form as a
 * user would. The template driver passes through the note editor, so it shares openNewNote() with
 * the note driver. Later steps find their dialog afresh by its type, and rowsHolding() counts what
 * the server's store holds.
 */
#include "editor_driver.h"
#include "editor_world.h"
#include "generous_waits.h"

#include "data/models/contact.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_line_dialog.h"
#include "presentation/widgets/record_tabs/billing/billing_tab.h"
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"
#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"
#include "presentation/widgets/record_tabs/cases/template_name_dialog.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/tab_button.h"
#include "utils/helper.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <nlohmann/json.hpp>

namespace {

// Sophie Bernard's record tab, opened as the search does, its sub-tab `Tab` chosen by a click on
// its button; null when it does not show.
template<typename Tab> Tab* openSophiesSubTab(EditorWorld& world)
{
    // The contact is built from the server's stored row, so the tab opens with the same data the
    // server would give.
    Contact sophie;
    for (const Json& row : world.server().store().list(
             "person.contact", SessionLockFixture::tenant, {}, std::nullopt)) {
        if (row.value("id", 0) == SessionLockFixture::contactId)
            sophie = Contact::fromJson(row);
    }
    Helper::openTab(world.container(), std::make_shared<const Contact>(sophie));
    RecordDetailView* view = nullptr;
    // These helpers return a value, so they wait with qWaitFor and report failure as null;
    // QTRY_VERIFY holds a bare return and fits only void functions. The caller turns the null into
    // a test failure.
    if (!QTest::qWaitFor(
            [&world, &view] {
                view = world.home()->findChild<RecordDetailView*>();
                return view && view->isVisible();
            },
            TestWaits::receiptMs))
        return nullptr;
    // The index of a sub-tab is also the index of its button. The cast picks the sub-tab by its
    // class, so neither its position nor its caption matters here.
    for (int index = 0; index < view->subTabCount(); ++index) {
        auto* tab = qobject_cast<Tab*>(view->subTab(index));
        if (!tab)
            continue;
        QTest::mouseClick(view->button(index), Qt::LeftButton);
        // The click alone is not enough: the tab is handed out only once it is visible, and null
        // is returned if that does not happen in time.
        return QTest::qWaitFor([tab] { return tab->isVisible(); }, TestWaits::receiptMs) ? tab
                                                                                         : nullptr;
    }
    return nullptr;
}

// The push button of `parent`'s that reads `text`, or null.
QPushButton* billingButtonReading(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        // The comparison is exact and heeds case, so "Annuler" does not find a button reading
        // "ANNULER". The first match wins.
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The note editor opened by the notes tab's "new" button, a title and a subject typed.
CaseHistoryEditorDialog* openNewNote(EditorWorld& world)
{
    CaseTab* tab = openSophiesSubTab<CaseTab>(world);
    if (!tab)
        return nullptr;
    tab->frame()->newButton()->click();
    if (!QTest::qWaitFor(
            [] { return shownDialog<CaseHistoryEditorDialog>() != nullptr; }, TestWaits::receiptMs))
        return nullptr;
    CaseHistoryEditorDialog* editor = shownDialog<CaseHistoryEditorDialog>();
    // A title already in the field is replaced, while the subject is typed into its field as it
    // stands.
    editor->titleField()->selectAll();
    QTest::keyClicks(editor->titleField(), QStringLiteral("Suivi"));
    QTest::keyClicks(editor->subjectField(), QStringLiteral("Seance du jour"));
    return editor;
}

// A new note of a client's notes tab, the note's text its main field.
class CaseNoteDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::caseNote; }
    QString name() const override { return QStringLiteral("note of a case"); }

    void open(EditorWorld& world, const QString& text) override
    {
        // A null editor ends open() here, before correct() would use a dialog that is not there.
        QVERIFY(openNewNote(world));
        correct(world, text);
    }
    void correct(EditorWorld&, const QString& text) override
    {
        QTextEdit* note = dialog()->noteEditor();
        note->setFocus();
        // The whole text is selected so that typing replaces it; the same code therefore serves
        // the first entry and a correction.
        note->selectAll();
        QTest::keyClicks(note, text);
    }
    void save(EditorWorld&) override { dialog()->saveButton()->click(); }
    void retry(EditorWorld& world) override
    {
        // Waits for the earlier save to end. If the dialog has gone or stays busy, the macro
        // returns and save() is not reached.
        QTRY_VERIFY(dialog() && !dialog()->saving());
        save(world);
    }
    // "Annuler" during a save ends its wait; a second one closes, once the user agreed.
    void cancel(EditorWorld& world) override
    {
        // The answer is queued before the clicks, so it is ready when the question is asked.
        world.env().dialogs().queueConfirmation(true);
        dialog()->cancelButton()->click();
        // The dialog is looked up again because the first click may already have closed it, as it
        // can when no save was running.
        if (CaseHistoryEditorDialog* open = dialog())
            open->cancelButton()->click();
    }
    bool isOpen(EditorWorld&) override { return dialog() != nullptr; }
    // The stored note is encoded: it is read back as the editor reads it.
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        int found = 0;
        for (const Json& row :
            world.server().store().list("public.case_history", std::nullopt, {}, std::nullopt)) {
            // A row may lack a note or hold null, so presence and type are checked before the
            // string is read. A row counts once, however often the text occurs in its note.
            const auto note = row.find("note");
            if (note != row.end() && note->is_string()
                && NoteHtml::decode(QString::fromStdString(note->get<std::string>()))
                       .contains(text))
                ++found;
        }
        return found;
    }

private:
    static CaseHistoryEditorDialog* dialog() { return shownDialog<CaseHistoryEditorDialog>(); }
};

// A note template made from the note editor's "Enregistrer comme modèle", its name the main field.
class NoteTemplateDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::noteTemplate; }
    QString name() const override { return QStringLiteral("note template"); }

    void open(EditorWorld& world, const QString& text) override
    {
        CaseHistoryEditorDialog* note = openNewNote(world);
        QVERIFY(note);
        // Gives the note some content before it is saved as a template; this text is not what the
        // test looks for later.
        QTest::keyClicks(note->noteEditor(), QStringLiteral("Bilan initial"));
        note->saveTemplateButton()->click();
        QTRY_VERIFY(dialog());
        correct(world, text);
    }
    void correct(EditorWorld&, const QString& text) override
    {
        // Replaces the whole name, whether it was proposed by the dialog or typed by an earlier
        // step.
        dialog()->nameField()->selectAll();
        QTest::keyClicks(dialog()->nameField(), text);
    }
    void save(EditorWorld&) override { dialog()->createButton()->click(); }
    void retry(EditorWorld& world) override
    {
        QTRY_VERIFY(dialog() && !dialog()->isSaving());
        save(world);
    }
    void cancel(EditorWorld& world) override
    {
        world.env().dialogs().queueConfirmation(true);
        billingButtonReading(dialog(), QStringLiteral("Annuler"))->click();
    }
    bool isOpen(EditorWorld&) override { return dialog() != nullptr; }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        // Templates are looked for among the settings rows, by their name.
        return world.rowsHolding("public.settings", "name", text);
    }

private:
    static TemplateNameDialog* dialog() { return shownDialog<TemplateNameDialog>(); }
};

// A new sale of a client's billing tab with one line, its name the main field; a correction
// adds a line as well.
class BillDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::bill; }
    QString name() const override { return QStringLiteral("bill"); }

    void open(EditorWorld& world, const QString& text) override
    {
        BillingTab* tab = openSophiesSubTab<BillingTab>(world);
        QVERIFY(tab);
        // The new-sale button is pressed only after the tab has finished loading.
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading(), TestWaits::receiptMs);
        tab->newSaleButton()->click();
        QTRY_VERIFY(dialog());
        // The number proposed, and the numbering's width written to the preferences, before a
        // sweep makes the save path lose its replies.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog()->billNoField()->text().isEmpty(), TestWaits::receiptMs);
        addLine(QStringLiteral("Consultation"));
        retypeName(text);
    }
    void correct(EditorWorld&, const QString& text) override
    {
        retypeName(text);
        // The extra line makes the corrected bill differ in its lines as well as its name: after
        // one correction it has "Consultation" and "Suivi".
        addLine(QStringLiteral("Suivi"));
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
        // This dialog's button is in capitals, unlike that of the template dialog, and the search
        // heeds case.
        billingButtonReading(dialog(), QStringLiteral("ANNULER"))->click();
    }
    bool isOpen(EditorWorld&) override { return dialog() != nullptr; }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("account.bill", "name", text);
    }

private:
    static BillEditDialog* dialog() { return shownDialog<BillEditDialog>(); }

    static void retypeName(const QString& text)
    {
        QLineEdit* field = dialog()->nameField()->lineEdit();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Adds the line `label` at 40.00 through "Ajouter un produit".
    static void addLine(const QString& label)
    {
        // Counted before the line dialog opens, so the final check works for any number of lines:
        // from 0 it expects 1, and on a correction from 1 it expects 2.
        const int before = dialog()->lineTable()->rowCount();
        dialog()->addLineButton()->click();
        QTRY_VERIFY(shownDialog<BillLineDialog>());
        BillLineDialog* line = shownDialog<BillLineDialog>();
        QTest::keyClicks(line->searchField(), label);
        QLineEdit* price = line->priceField()->lineEdit();
        // Without the selection, "40" would be added to whatever price the field already shows.
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("40"));
        line->addButton()->click();
        // Waits until the line has reached the bill's table, so that a save that follows includes
        // it.
        QTRY_COMPARE(dialog()->lineTable()->rowCount(), before + 1);
    }
};

} // namespace

AUMIRA_EDITOR_DRIVER(CaseNoteDriver)
AUMIRA_EDITOR_DRIVER(NoteTemplateDriver)
AUMIRA_EDITOR_DRIVER(BillDriver)
