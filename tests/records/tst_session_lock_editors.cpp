#include "await_task.h"
#include "billing_fixture.h"
#include "test_registry.h"

#include "data/models/item.h"
#include "data/models/reminder.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/bill_editor_source.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/unsaved_work.h"
#include "data/services/detached_task.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_chooser.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_creation_dialog.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/left_sidebar/reminders_widget.h"
#include "presentation/widgets/record/company_link_dialog.h"
#include "presentation/widgets/record/product_line_dialog.h"
#include "presentation/widgets/record/relation_dialog.h"
#include "presentation/widgets/record/search_result_list.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/sub_record_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"
#include "presentation/widgets/record_tabs/cases/case_lines_pane.h"
#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <memory>
#include <set>

using testserver::Json;

namespace {

const std::string lockSavePath = "/object/save";

// Where the refusal is first met: at the editor's own save, or before it, on the agenda's load.
enum class LockFirst { atTheSave, atTheAgendaLoad };

// The tables that the record tabs' sub-record dialogs save to.
const char* const subRecordTables[] = { "location.address", "person.communication",
    "public.extra_info", "person.contact_company", "person.relation", "product.item_resource" };

// How many stored rows of `table` hold `text` as one of their texts (decoded for a note).
int rowsHolding(RecordFixture& fixture, const std::string& table, const QString& text)
{
    int found = 0;
    for (const Json& row : fixture.server().store().list(table, std::nullopt, {}, std::nullopt)) {
        bool holds = false;
        for (const auto& [key, value] : row.items()) {
            if (!value.is_string())
                continue;
            const QString stored = QString::fromStdString(value.get<std::string>());
            holds = holds || stored == text
                || (key == "note" && NoteHtml::decode(stored).contains(text));
        }
        found += holds ? 1 : 0;
    }
    return found;
}

// The Idempotency-Keys of the saves that carried `text`, the refused ones included.
std::set<std::string> keysOfSavesCarrying(RecordFixture& fixture, const QString& text)
{
    std::set<std::string> keys;
    const std::string needle = text.toStdString();
    for (const testserver::SeenCall& call : fixture.server().recentCalls(lockSavePath)) {
        if (call.body.find(needle) != std::string::npos)
            keys.insert(call.idempotencyKey.value_or(std::string()));
    }
    return keys;
}

// The notice "ROUVRIR" that the same user's return offers, run; false when none shows.
bool reopenRefusedWork(RecordFixture& fixture)
{
    for (const ToastRecorder::Toast& toast : fixture.env().toasts().toasts()) {
        if (toast.action && toast.action->label == QStringLiteral("ROUVRIR")) {
            toast.action->run();
            return true;
        }
    }
    return false;
}

// The server forgets the session (as after its restart); the refusal is met at once on the
// agenda's load, or left for the editor's save.
void endTheSession(RecordFixture& fixture, LockFirst first)
{
    fixture.server().sessions().endUser(RecordFixture::tenant, 4);
    if (first == LockFirst::atTheAgendaLoad) {
        fixture.container().agenda()->rdvNotifierProvider()->invalidate();
        QTRY_VERIFY_WITH_TIMEOUT(
            fixture.container().sessionLock()->isLocked(), TestWaits::receiptMs);
    }
}

// The same user signs in again once the settings writes under the refused token are answered,
// as they are long before a password is typed.
void signInAgainAtTheLock(RecordFixture& fixture)
{
    SettingsNotifier2* settings = fixture.container().appSettingsProvider();
    QTRY_VERIFY(!settings->isWriting());
    fixture.signInAgain();
}

// ---- The record tabs' sub-record dialogs ----

struct SubRecordScreen
{
    TabType type;
    std::string entityPath;
    std::function<std::shared_ptr<const Entity>(RecordFixture&)> seed;
};

SubRecordScreen subRecordScreenOf(TabType type)
{
    switch (type) {
    case TabType::company:
        return { type, "/entity/company/9",
            [](RecordFixture& fixture) { return fixture.seedCompany(9); } };
    case TabType::product:
        return { type, "/entity/product/9", [](RecordFixture& fixture) {
                    const Json row { { "id", 9 }, { "id_client", RecordFixture::tenant },
                        { "is_deleted", 0 }, { "name", "Massage" }, { "ref", "M-1" },
                        { "price_unit_sell", 12.5 } };
                    fixture.server().store().insert("product.item", row);
                    return std::make_shared<const Item>(Item::fromJson(row));
                } };
    default:
        return { TabType::client, "/entity/person/9",
            [](RecordFixture& fixture) { return fixture.seedContact(9); } };
    }
}

// The records that the dialogs' searches find for "Abcd": a company, a contact, a product.
void seedSearchedRecords(RecordFixture& fixture)
{
    testserver::RowStore& store = fixture.server().store();
    store.insert("person.company",
        { { "id", 60 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
            { "name", "Abcd Conseil" }, { "phone", "555-0100" } });
    fixture.seedContact(12, { { "firstname", "Jean" }, { "lastname", "Abcde" } });
    store.insert("product.item",
        { { "id", 61 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
            { "name", "Abcd huile" }, { "ref", "H-1" }, { "price_unit_sell", 8.0 } });
}

// The search field of a dialog that needs a record chosen, or null.
QLineEdit* searchFieldOf(QDialog* dialog)
{
    if (auto* link = qobject_cast<CompanyLinkDialog*>(dialog))
        return link->searchField();
    if (auto* relation = qobject_cast<RelationDialog*>(dialog))
        return relation->searchField();
    if (auto* line = qobject_cast<ProductLineDialog*>(dialog))
        return line->searchField();
    return nullptr;
}

// The field that takes the typed text: a product line's note, else the dialog's first free
// text field (not its search, not a number, a list or a date), else its first text area.
QWidget* typedFieldOf(QDialog* dialog)
{
    if (auto* line = qobject_cast<ProductLineDialog*>(dialog))
        return line->noteField()->lineEdit();
    const QLineEdit* search = searchFieldOf(dialog);
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        bool number = false;
        edit->text().toDouble(&number);
        if (edit != search && edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()
            && !number && !edit->parent()->inherits("QComboBox")
            && !edit->parent()->inherits("QDateEdit") && !edit->parent()->inherits("QTimeEdit")
            && !edit->parent()->inherits("PickerField"))
            return edit;
    }
    for (QPlainTextEdit* area : dialog->findChildren<QPlainTextEdit*>()) {
        if (area->isVisible() && !area->isReadOnly())
            return area;
    }
    for (QTextEdit* area : dialog->findChildren<QTextEdit*>()) {
        if (area->isVisible() && !area->isReadOnly())
            return area;
    }
    return nullptr;
}

QString shownText(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(field))
        return area->toPlainText();
    if (const auto* area = qobject_cast<const QTextEdit*>(field))
        return area->toPlainText();
    return QString();
}

// The sub-record dialog shown over `view`, once it shows; null when none does.
SubRecordDialog* shownSubRecordDialog(QWidget* view)
{
    SubRecordDialog* shown = nullptr;
    const bool found = QTest::qWaitFor(
        [&] {
            for (SubRecordDialog* dialog : view->findChildren<SubRecordDialog*>()) {
                if (dialog->isVisible())
                    shown = dialog;
            }
            return shown != nullptr;
        },
        TestWaits::receiptMs);
    return found ? shown : nullptr;
}

// Fills `dialog` as a user would: the record its search finds chosen, a whole quantity and a
// price where it asks them, and `typed` in its text field.
void fillSubRecordDialog(SubRecordDialog* dialog, const QString& typed)
{
    if (QLineEdit* search = searchFieldOf(dialog)) {
        SearchResultList* results = dialog->findChild<SearchResultList*>();
        QVERIFY(results);
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("Abcd"));
        QTRY_VERIFY_WITH_TIMEOUT(results->count() > 0, TestWaits::receiptMs);
        emit results->picked(0);
    }
    if (auto* line = qobject_cast<ProductLineDialog*>(dialog)) {
        if (!ProductLineDialog::readQuantity(line->quantityField()->text()))
            line->quantityField()->setText(QStringLiteral("1"));
        if (!ProductLineDialog::readPrice(line->priceField()->text()))
            line->priceField()->setText(QStringLiteral("8"));
    }
    QWidget* field = typedFieldOf(dialog);
    QVERIFY2(field, dialog->metaObject()->className());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, typed);
    QCOMPARE(shownText(field), typed);
}

int subRecordRowsHolding(RecordFixture& fixture, const QString& text)
{
    int found = 0;
    for (const char* table : subRecordTables)
        found += rowsHolding(fixture, table, text);
    return found;
}

// ---- The other editors ----

// One editor of the sweep in its own world: opened with values typed, saved, and read back.
class LockedEditor
{
public:
    virtual ~LockedEditor() = default;

    virtual RecordFixture& fixture() = 0;
    // Opens the editor and types `typed()`.
    virtual void open() = 0;
    // The user's save, which meets the refused token.
    virtual void sendRefusedSave() = 0;
    // Whether the editor closes before its save is answered: "ROUVRIR" brings it back.
    virtual bool closesBeforeItsSave() const { return false; }
    // Called before "ROUVRIR" runs, for an editor that takes the dialog it opens.
    virtual void expectReopen() { }
    // What the editor shows of the typed values.
    virtual QString shown() = 0;
    // The save that the server takes; waits for its receipt.
    virtual void save() = 0;
    // The stored rows that hold the typed values.
    virtual int storedCopies() = 0;

    QString typed() const { return QStringLiteral("Verrou sans perte 7"); }
};

// A line added to a case, its note typed.
class LockedCaseNoteEditor : public LockedEditor
{
public:
    LockedCaseNoteEditor()
    {
        m_fixture.loadReferenceData();
        m_contact = m_fixture.seedContact(42);
        testserver::RowStore& store = m_fixture.server().store();
        const QDateTime created = QDateTime::currentDateTime().addDays(-2);
        const std::string stamp
            = created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        store.insert("public.case",
            { { "id", 1 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
                { "create_date", stamp }, { "update_date", stamp }, { "userid_create", 4 },
                { "resource", "person" }, { "id_resource", 42 },
                { "resource_name", "Aimé Delorme" }, { "name", "Suivi" },
                { "description", "Suivi" }, { "state", "open" }, { "priority", "normal" } });
    }

    RecordFixture& fixture() override { return m_fixture; }

    void open() override
    {
        m_tab = std::make_unique<CaseTab>(
            &m_fixture.container(), m_contact, QStringLiteral("case_con_42"), nullptr);
        QSignalSpy loaded(m_tab.get(), &CaseTab::casesLoaded);
        m_tab->resize(1000, 700);
        m_tab->show();
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        QSignalSpy selected(m_tab.get(), &CaseTab::selectionChanged);
        emit m_tab->frame()->rowActivated(1);
        QVERIFY(selected.wait(TestWaits::receiptMs));
        const QString typedText = typed();
        m_fixture.env().dialogOpener().whenOpens<CaseHistoryEditorDialog>(
            [this, typedText](CaseHistoryEditorDialog* editor) {
                m_editor = editor;
                editor->subjectField()->setText(typedText);
                editor->noteEditor()->setPlainText(typedText);
            });
        m_tab->linesPane()->addLineButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_editor && m_editor->isVisible(), TestWaits::receiptMs);
    }

    void sendRefusedSave() override { m_editor->saveButton()->click(); }

    QString shown() override
    {
        return m_editor && m_editor->isVisible() ? m_editor->noteEditor()->toPlainText()
                                                 : QString();
    }

    void save() override
    {
        QSignalSpy finished(m_tab.get(), &CaseTab::operationFinished);
        m_editor->saveButton()->click();
        QVERIFY(finished.wait(TestWaits::receiptMs));
        QTRY_VERIFY(!m_editor || !m_editor->isVisible());
    }

    int storedCopies() override { return rowsHolding(m_fixture, "public.case_history", typed()); }

private:
    RecordFixture m_fixture;
    std::shared_ptr<const Contact> m_contact;
    std::unique_ptr<CaseTab> m_tab;
    QPointer<CaseHistoryEditorDialog> m_editor;
};

// A new sale with one line, its name typed.
class LockedBillEditor : public LockedEditor
{
public:
    LockedBillEditor()
        : m_source(&m_fixture.container())
    {
        m_fixture.loadReferenceData();
    }

    RecordFixture& fixture() override { return m_fixture; }

    void open() override
    {
        BillEditorInput input;
        input.record = m_fixture.contact();
        input.startValue = QStringLiteral("0");
        m_editor = std::make_unique<BillEditDialog>(&m_fixture.container(), &m_source, input);
        m_editor->show();
        QTRY_VERIFY_WITH_TIMEOUT(!m_editor->billNoField()->text().isEmpty(), TestWaits::receiptMs);
        m_editor->nameField()->setText(typed());
        m_fixture.addLine(m_editor.get(), QStringLiteral("Consultation"), QStringLiteral("1"),
            QStringLiteral("60"), true, QStringLiteral("Première visite"));
    }

    void sendRefusedSave() override { m_editor->saveButton()->click(); }

    QString shown() override
    {
        return m_editor->isVisible() && m_editor->lineTable()->rowCount() == 1
            ? m_editor->nameField()->text()
            : QString();
    }

    void save() override
    {
        m_fixture.env().toasts().clear();
        m_editor->saveButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_editor->isSaving() && !m_editor->isVisible(), TestWaits::receiptMs);
        QTRY_VERIFY(!m_fixture.env().toasts().messages(ToasterColor::green).isEmpty());
    }

    int storedCopies() override
    {
        const int bills = rowsHolding(m_fixture, "account.bill", typed());
        // The bill goes with its line, once.
        const int lines = rowsHolding(m_fixture, "product.item_resource", "Première visite");
        return bills == lines ? bills : -1;
    }

private:
    BillingFixture m_fixture;
    BillEditorSource m_source;
    std::unique_ptr<BillEditDialog> m_editor;
};

// A new appointment of the contact 11, its reason typed.
class LockedAppointmentEditor : public LockedEditor
{
public:
    LockedAppointmentEditor()
    {
        testserver::RowStore& store = m_fixture.server().store();
        store.insert("security.role",
            { { "id", 2 }, { "id_client", 0 }, { "name", "Professionnel" },
                { "rights", Json::array() } });
        store.insert("person.user",
            { { "id", 2 }, { "id_client", 7 }, { "is_deleted", 0 }, { "key", "marc" },
                { "value", "marc@demo.local" }, { "id_contact", 2 },
                { "roles", Json::array({ 2 }) }, { "active", 1 } });
        store.insert("location.site",
            { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Cabinet" },
                { "is_rdv", 1 }, { "is_default", 1 } });
        store.insert("location.local",
            { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Salle A" },
                { "id_site", 1 }, { "is_rdv", 1 } });
        store.insert("public.status",
            { { "id", 2 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name_fr", "À confirmer" },
                { "resource", "rdv" }, { "alias", "unconfirmed" } });
        store.insert("public.type",
            { { "id", 4 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name_fr", "Suivi" },
                { "resource", "rdv" }, { "color", "#4CAF50" } });
        store.insert("agenda.day",
            { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Journée" },
                { "key", "08:00" }, { "value", "18:00" }, { "period_time", 20 },
                { "is_default", 1 } });
        m_fixture.seedContact(11, { { "firstname", "Alice" }, { "lastname", "Martin" } });
        AppContainer& app = m_fixture.container();
        OrderedTextMap values { { "api.baseUrl",
                                    QString::fromStdString(m_fixture.server().baseUrl()) },
            { "agenda.mode", "day" }, { "professionalId", "2" } };
        SettingsState2 settings;
        settings.appSettings = AppSettings(AppTheme::dark, values);
        app.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
        app.agenda()->selectedDateProvider()->setState(QDateTime(m_day, QTime(0, 0)));
        m_fixture.loadReferenceData();
    }

    RecordFixture& fixture() override { return m_fixture; }

    void open() override
    {
        AppContainer& app = m_fixture.container();
        QTRY_VERIFY(app.records()->referenceDataNotifierProvider()->state().bundle);
        QTRY_VERIFY_WITH_TIMEOUT(
            app.agenda()->rdvNotifierProvider()->state().hasValue(), TestWaits::receiptMs);
        m_dialog = std::make_unique<RdvCreationDialog>(&app,
            RdvDialogInputs { QDateTime(m_day, QTime(9, 30)), std::nullopt, QString(), 2, 15 });
        m_dialog->show();
        QVERIFY(m_dialog->hasForm());
        ClientChooser* chooser = m_dialog->clientChooser();
        awaitTask(chooser->_performClientSearch(QStringLiteral("Alice")));
        QVERIFY(!chooser->results().isEmpty());
        chooser->pick(0);
        m_dialog->setTexts(typed(), QStringLiteral("Apporter les radios"));
    }

    void sendRefusedSave() override { awaitTask(m_dialog->_onSave()); }

    QString shown() override
    {
        return m_dialog->isVisible() && m_dialog->clientChooser()->clients().size() == 1
            ? m_dialog->state().reason
            : QString();
    }

    void save() override
    {
        awaitTask(m_dialog->_onSave());
        QTRY_COMPARE_WITH_TIMEOUT(m_dialog->result(), int(QDialog::Accepted), TestWaits::receiptMs);
    }

    int storedCopies() override { return rowsHolding(m_fixture, "agenda.rdv", typed()); }

private:
    const QDate m_day = QDate::currentDate();
    RecordFixture m_fixture;
    std::unique_ptr<RdvCreationDialog> m_dialog;
};

// A new reminder, its note typed in the editor.
class LockedReminderEditor : public LockedEditor
{
public:
    LockedReminderEditor()
    {
        m_fixture.loadReferenceData();
        m_panel = std::make_unique<RemindersWidget>(&m_fixture.container());
        m_panel->resize(300, 600);
        m_panel->show();
    }

    RecordFixture& fixture() override { return m_fixture; }

    void open() override
    {
        _scriptEditor();
        Reminder created
            = RemindersWidget::newReminder(QDateTime::currentDateTime(), RecordFixture::tenant, 4);
        created.subject = QStringLiteral("Fournisseur");
        created.name = created.subject;
        runDetached(m_panel->_editReminder(created, WriteAction()), QStringLiteral("reminder"));
        QTRY_VERIFY_WITH_TIMEOUT(m_editor && m_editor->isVisible(), TestWaits::receiptMs);
    }

    void sendRefusedSave() override { m_editor->_onSave(); }

    QString shown() override
    {
        // The editor stays open, under the lock, until its save is stored.
        if (!QTest::qWaitFor(
                [this] { return m_editor && m_editor->isVisible() && !m_editor->isSaving(); },
                TestWaits::receiptMs))
            return QString();
        return m_editor->noteField()->toPlainText();
    }

    void save() override
    {
        m_editor->_onSave();
        QTRY_COMPARE_WITH_TIMEOUT(storedCopies(), 1, TestWaits::receiptMs);
    }

    int storedCopies() override { return rowsHolding(m_fixture, "public.reminder", typed()); }

private:
    void _scriptEditor()
    {
        const QString typedText = typed();
        m_fixture.env().dialogOpener().whenOpens<ReminderEditorDialog>(
            [this, typedText](ReminderEditorDialog* editor) {
                m_editor = editor;
                editor->noteField()->setPlainText(typedText);
            });
    }

    RecordFixture m_fixture;
    std::unique_ptr<RemindersWidget> m_panel;
    QPointer<ReminderEditorDialog> m_editor;
};

enum class EditorKind { caseNote, bill, appointment, reminder };

std::unique_ptr<LockedEditor> editorOf(EditorKind kind)
{
    switch (kind) {
    case EditorKind::caseNote:
        return std::make_unique<LockedCaseNoteEditor>();
    case EditorKind::bill:
        return std::make_unique<LockedBillEditor>();
    case EditorKind::appointment:
        return std::make_unique<LockedAppointmentEditor>();
    case EditorKind::reminder:
        return std::make_unique<LockedReminderEditor>();
    }
    return nullptr;
}

const char* lockFirstName(LockFirst first)
{
    return first == LockFirst::atTheSave ? "refused at the save" : "refused on the agenda's load";
}

} // namespace

Q_DECLARE_METATYPE(LockFirst)
Q_DECLARE_METATYPE(EditorKind)

// The editors that a record tab opens as dialogs, and the case note, bill, appointment and
// reminder editors, with values typed while the server forgets the session: the refusal is met
// at the editor's save or first on the agenda's load; the window locks, and the same user
// signing in again finds the values (the editor as left, or brought back by "ROUVRIR" when it
// had closed for its save); one save then stores them once, under the key of the refused save.
class TestSessionLockEditors : public QObject
{
    Q_OBJECT

private slots:
    void subRecordWorkOutlivesTheRefusedToken_data()
    {
        QTest::addColumn<TabType>("type");
        QTest::addColumn<LockFirst>("first");
        // How many sections offer "+" (the product's list only): a section that comes to offer
        // it changes the count, and its dialog joins the sweep.
        QTest::addColumn<int>("dialogs");
        const std::tuple<const char*, TabType, int> screens[] = { { "contact", TabType::client, 6 },
            { "company", TabType::company, 4 }, { "product", TabType::product, 0 } };
        for (const auto& [screen, type, dialogs] : screens) {
            for (const LockFirst first : { LockFirst::atTheSave, LockFirst::atTheAgendaLoad })
                QTest::addRow("%s, %s", screen, lockFirstName(first)) << type << first << dialogs;
        }
    }

    // Every section of the screen's general tab, its "+" opening the dialog of its kind.
    void subRecordWorkOutlivesTheRefusedToken()
    {
        QFETCH(TabType, type);
        QFETCH(LockFirst, first);
        QFETCH(int, dialogs);
        SubRecordFixture fixture;
        const SubRecordScreen screen = subRecordScreenOf(type);
        seedSearchedRecords(fixture);
        fixture.loadReferenceData();
        const AppTab tab = fixture.openTab(screen.seed(fixture), screen.type);
        const std::unique_ptr<RecordDetailView> view(
            RecordDetailView::create(&fixture.container(), tab));
        view->resize(1200, 900);
        view->show();
        QTRY_COMPARE_WITH_TIMEOUT(
            fixture.server().callCount(screen.entityPath), 1, TestWaits::receiptMs);
        const QList<SectionListCard*> sections = view->findChildren<SectionListCard*>();
        AppContainer& app = fixture.container();
        SessionLock* lock = app.sessionLock();
        int typedDialogs = 0;
        for (SectionListCard* section : sections) {
            if (!section->addButton()->isVisibleTo(view.get())
                || !section->addButton()->isEnabled())
                continue;
            ++typedDialogs;
            const QString typed = QStringLiteral("Verrou %1").arg(typedDialogs);
            fixture.env().toasts().clear();
            section->addButton()->click();
            QPointer<SubRecordDialog> dialog = shownSubRecordDialog(view.get());
            QVERIFY2(dialog, qPrintable(typed));
            const QString name = QString::fromLatin1(dialog->metaObject()->className());
            fillSubRecordDialog(dialog, typed);
            if (QTest::currentTestFailed())
                return;

            endTheSession(fixture, first);
            if (first == LockFirst::atTheSave) {
                dialog->acceptButton()->click();
                QTRY_VERIFY2_WITH_TIMEOUT(lock->isLocked(), qPrintable(name), TestWaits::receiptMs);
            }
            // The refused save, or the dialog open with what was typed, is named in the list
            // that the lock shows before anyone else signs in.
            QVERIFY2(!UnsavedWork::ofSession(app).isEmpty(), qPrintable(name));
            QVERIFY(fixture.env().toasts().messages(ToasterColor::red).isEmpty());
            signInAgainAtTheLock(fixture);
            QVERIFY(!lock->isLocked());
            if (first == LockFirst::atTheSave) {
                // The dialog closed for its save: its notice brings it back as typed.
                QVERIFY2(reopenRefusedWork(fixture), qPrintable(name));
                dialog = shownSubRecordDialog(view.get());
                QVERIFY2(dialog, qPrintable(name));
            }
            QVERIFY2(dialog && dialog->isVisible(), qPrintable(name));
            const QWidget* field = typedFieldOf(dialog);
            QVERIFY2(field, qPrintable(name));
            QCOMPARE(shownText(field), typed);

            fixture.env().toasts().clear();
            fixture.confirm(dialog, screen.entityPath);
            QCOMPARE(subRecordRowsHolding(fixture, typed), 1);
            const std::set<std::string> keys = keysOfSavesCarrying(fixture, typed);
            QVERIFY2(keys.size() == 1 && !keys.begin()->empty(), qPrintable(name));
            QTRY_VERIFY2(UnsavedWork::ofSession(app).isEmpty(),
                qPrintable(UnsavedWork::ofSession(app).join(QLatin1Char('|'))));
        }
        QCOMPARE(typedDialogs, dialogs);
    }

    void editorWorkOutlivesTheRefusedToken_data()
    {
        QTest::addColumn<EditorKind>("kind");
        QTest::addColumn<LockFirst>("first");
        const std::pair<const char*, EditorKind> editors[]
            = { { "case note", EditorKind::caseNote }, { "bill", EditorKind::bill },
                  { "appointment", EditorKind::appointment },
                  { "reminder", EditorKind::reminder } };
        for (const auto& [editor, kind] : editors) {
            for (const LockFirst first : { LockFirst::atTheSave, LockFirst::atTheAgendaLoad })
                QTest::addRow("%s, %s", editor, lockFirstName(first)) << kind << first;
        }
    }

    void editorWorkOutlivesTheRefusedToken()
    {
        QFETCH(EditorKind, kind);
        QFETCH(LockFirst, first);
        const std::unique_ptr<LockedEditor> editor = editorOf(kind);
        RecordFixture& fixture = editor->fixture();
        AppContainer& app = fixture.container();
        editor->open();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editor->shown(), editor->typed());

        endTheSession(fixture, first);
        if (first == LockFirst::atTheSave) {
            editor->sendRefusedSave();
            QTRY_VERIFY_WITH_TIMEOUT(app.sessionLock()->isLocked(), TestWaits::receiptMs);
        }
        // The refused save, or the editor open with what was typed, is named in the list that
        // the lock shows before anyone else signs in.
        QVERIFY(!UnsavedWork::ofSession(app).isEmpty());
        QVERIFY(fixture.env().toasts().messages(ToasterColor::red).isEmpty());
        QCOMPARE(editor->storedCopies(), 0);
        fixture.env().toasts().clear();
        signInAgainAtTheLock(fixture);
        QVERIFY(!app.sessionLock()->isLocked());
        if (first == LockFirst::atTheSave && editor->closesBeforeItsSave()) {
            editor->expectReopen();
            QVERIFY(reopenRefusedWork(fixture));
        }
        QCOMPARE(editor->shown(), editor->typed());

        editor->save();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editor->storedCopies(), 1);
        const std::set<std::string> keys = keysOfSavesCarrying(fixture, editor->typed());
        QCOMPARE(keys.size(), std::size_t(1));
        QVERIFY(!keys.begin()->empty());
        QTRY_VERIFY2(UnsavedWork::ofSession(app).isEmpty(),
            qPrintable(UnsavedWork::ofSession(app).join(QLatin1Char('|'))));
    }
};

AUMIRA_TEST(TestSessionLockEditors)

#include "tst_session_lock_editors.moc"
