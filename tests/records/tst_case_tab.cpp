#include "await_task.h"
#include "finished_replies.h"
#include "focus_walk.h"
#include "pdf_text.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "data/models/pure_helper.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/session_notifier.h"
#include "data/providers/spinner_notifier.h"
#include "presentation/kit/note_text_view.h"
#include "presentation/kit/safe_text_document.h"
#include "presentation/widgets/record_tabs/cases/case_details_column.h"
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"
#include "presentation/widgets/record_tabs/cases/case_line_card.h"
#include "presentation/widgets/record_tabs/cases/case_lines_pane.h"
#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"
#include "presentation/widgets/record_tabs/cases/notes_export_dialog.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "utils/helper.h"
#include "utils/picture_reader.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {
// The tab's clock: the cases seeded below lie in its twelve-month window.
const QDateTime caseTabNow(QDate(2025, 5, 31), QTime(10, 0));

Json caseRowJson(int id, const char* title, int deleted, const char* created, Json extra = {})
{
    Json row { { "id", id }, { "id_client", RecordFixture::tenant }, { "is_deleted", deleted },
        { "create_date", created }, { "update_date", created }, { "userid_create", 4 },
        { "resource", "person" }, { "id_resource", 42 }, { "resource_name", "Aimé Delorme" },
        { "name", title }, { "description", title }, { "state", "open" },
        { "priority", "normal" } };
    for (auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

Json caseLineJson(int id, int caseId, const char* subject, const char* updated, int deleted = 0)
{
    return { { "id", id }, { "id_client", RecordFixture::tenant }, { "is_deleted", deleted },
        { "create_date", updated }, { "update_date", updated }, { "userid_create", 4 },
        { "id_case", caseId }, { "resource", "person" }, { "id_resource", 42 },
        { "resource_name", "claire" }, { "description", subject },
        { "note",
            NoteHtml::encode(QStringLiteral("<p>Note de %1</p>").arg(subject)).toStdString() },
        { "date", updated } };
}

// The notes tab of contact 42 over the fixture's server, once its first load is in.
struct CaseTabWorld
{
    RecordFixture fixture;
    std::shared_ptr<const Contact> contact;
    std::unique_ptr<CaseTab> tab;

    CaseTabWorld()
    {
        fixture.loadReferenceData();
        contact = fixture.seedContact(42);
    }

    void seed(const Json& row, const std::string& table = "public.case")
    {
        fixture.server().store().insert(table, row);
    }

    // Case 1 with `count` lines, "Séance 1" to "Séance <count>".
    void seedCaseWithLines(int count)
    {
        seed(caseRowJson(1, "Dossier", 0, "2025-05-01 09:00:00"));
        for (int id = 1; id <= count; ++id) {
            const QByteArray subject = QStringLiteral("Séance %1").arg(id).toUtf8();
            seed(caseLineJson(id, 1, subject.constData(), "2025-05-10 10:00:00"),
                "public.case_history");
        }
    }

    void open()
    {
        // The server dates the rows it saves by the tab's own now.
        fixture.server().store().setClock([] {
            return std::chrono::system_clock::time_point(
                std::chrono::milliseconds(caseTabNow.toMSecsSinceEpoch()));
        });
        tab = std::make_unique<CaseTab>(&fixture.container(), contact,
            QStringLiteral("case_con_42"), nullptr, [] { return caseTabNow; });
        tab->resize(1000, 700);
        QSignalSpy loaded(tab.get(), &CaseTab::casesLoaded);
        QVERIFY(loaded.wait(TestWaits::receiptMs));
    }

    // Opens the listed case `id` as a tap does, and waits for its detail.
    void select(int id)
    {
        QSignalSpy opened(tab.get(), &CaseTab::selectionChanged);
        emit tab->frame()->rowActivated(id);
        QVERIFY(opened.wait(TestWaits::receiptMs));
    }

    void waitForOperation(const std::function<void()>& start)
    {
        QSignalSpy finished(tab.get(), &CaseTab::operationFinished);
        start();
        QVERIFY(finished.wait(TestWaits::receiptMs));
    }

    Json stored(const std::string& table, int id)
    {
        std::optional<Json> row = fixture.storedRow(table, id);
        return row ? *row : Json();
    }

    std::vector<Json> all(const std::string& table)
    {
        return fixture.server().store().list(table, std::nullopt, {}, std::nullopt);
    }

    QStringList toasts(ToasterColor kind) { return fixture.env().toasts().messages(kind); }

    // The subjects of the line cards shown.
    QStringList shownSubjects() const
    {
        QStringList subjects;
        for (const CaseLineCard* card : tab->linesPane()->cards())
            subjects << card->line().description.value_or(QString());
        return subjects;
    }

    // Presses `button`, accepts the export dialog and answers the path it proposed.
    QString exportTo(QAbstractButton* button)
    {
        QString path;
        fixture.env().dialogOpener().whenOpens<NotesExportDialog>(
            [&path](NotesExportDialog* dialog) {
                path = dialog->path();
                dialog->accept();
            });
        waitForOperation([button] { button->click(); });
        return path;
    }

    // The text of the PDF that `button` exports; none when pdftotext cannot run.
    std::optional<QString> exportedText(QAbstractButton* button)
    {
        QFile file(exportTo(button));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return pdfTextOf(file.readAll());
    }
};

// How a test makes the next call to a path fail.
enum class Failure { sessionRefused, serverError, unreadable };

void failNext(testserver::TestServer& server, const std::string& path, Failure failure)
{
    switch (failure) {
    case Failure::sessionRefused:
        server.failNext(path, 401);
        return;
    case Failure::serverError:
        server.failNext(path, 500);
        return;
    case Failure::unreadable:
        server.replyNext(path, { 200, "<html>proxy</html>" });
        return;
    }
}

// Fills the note editor as a user would, then presses "Enregistrer".
void fillAndSave(CaseHistoryEditorDialog* editor, const QString& title, const QString& subject,
    const QString& html)
{
    editor->titleField()->setText(title);
    editor->subjectField()->setText(subject);
    editor->noteEditor()->setHtml(html);
    editor->saveButton()->click();
}

QString decodedNote(const Json& row)
{
    return NoteHtml::decode(textOf(row, "note"));
}

// A square PNG of one colour, as bytes.
QByteArray squarePng(const QColor& colour)
{
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");
    return bytes;
}

// How many pixels of `widget` as drawn are close to `colour`.
int pixelsOf(QWidget* widget, const QColor& colour)
{
    const QImage drawn = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 30
                && std::abs(pixel.green() - colour.green()) < 30
                && std::abs(pixel.blue() - colour.blue()) < 30)
                ++count;
        }
    }
    return count;
}

// Counts the resizes of each line card: each one lays the card's subject and note out again.
class CardResizes : public QObject
{
public:
    CardResizes() { qApp->installEventFilter(this); }
    ~CardResizes() override { qApp->removeEventFilter(this); }

    int mostForOneCard() const
    {
        int most = 0;
        for (const int count : m_counts)
            most = std::max(most, count);
        return most;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && qobject_cast<CaseLineCard*>(watched))
            ++m_counts[watched];
        return false;
    }

private:
    QHash<QObject*, int> m_counts;
};

// Lets every queued show and layout run, up to when all of `cards` are on screen.
bool settled(const QList<CaseLineCard*>& cards)
{
    const bool shown = QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents();
            return std::all_of(
                cards.begin(), cards.end(), [](QWidget* card) { return card->isVisible(); });
        },
        60000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return shown;
}
} // namespace

Q_DECLARE_METATYPE(Failure)

// The notes tab against the test server: its list and its reads, the creation of a case with its
// first line, the edit and deletion of lines, the deactivation of cases, each checked in the
// stored rows.
class TestCaseTab : public QObject
{
    Q_OBJECT

private slots:
    // A case whose lines cannot be read says so in the lines pane, never that it has none;
    // "Réessayer" reads them once the server answers. A refused session is announced.
    void linesThatFailToLoadOfferRetry_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("words");
        QTest::newRow("401") << Failure::sessionRefused << "Votre session a expiré.";
        QTest::newRow("500") << Failure::serverError << "Le serveur a rencontré une erreur (500).";
        QTest::newRow("unreadable")
            << Failure::unreadable << "La réponse du serveur est illisible.";
    }

    void linesThatFailToLoadOfferRetry()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, words);
        CaseTabWorld world;
        world.seedCaseWithLines(30);
        world.open();
        failNext(world.fixture.server(), "/entity/case/detail/1", failure);
        world.select(1);
        CaseLinesPane* pane = world.tab->linesPane();
        QVERIFY(pane->failureBox()->isVisibleTo(pane));
        QVERIFY(pane->failureLabel()->text().endsWith(words));
        QVERIFY(!pane->noLinesLabel()->isVisibleTo(pane));
        QVERIFY(pane->cards().isEmpty());
        QVERIFY(!pane->addLineButton()->isEnabled());
        QCOMPARE(
            world.fixture.container().sessionProvider()->state() == SessionState::SessionRefused,
            failure == Failure::sessionRefused);

        // Behind the lock, Réessayer is reached once the user has signed in again.
        if (failure == Failure::sessionRefused)
            world.fixture.signInAgain();
        QSignalSpy opened(world.tab.get(), &CaseTab::selectionChanged);
        pane->retryButton()->click();
        QVERIFY(opened.wait(TestWaits::receiptMs));
        QVERIFY(!pane->failureBox()->isVisibleTo(pane));
        QCOMPARE(world.tab->selectedCase()->lstCaseHistory.size(), 30);
        QCOMPARE(pane->cards().size(), CaseLinesPane::batchSize);
        QVERIFY(pane->addLineButton()->isEnabled());
    }

    // A list load that fails keeps the rows listed and says so in place of the empty text, with
    // "Réessayer"; the next load that answers clears it.
    void listThatFailsToLoadKeepsItsRows_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("seeded");
        QTest::addColumn<QString>("words");
        QTest::newRow("401, rows listed")
            << Failure::sessionRefused << true << "Votre session a expiré.";
        QTest::newRow("500, rows listed")
            << Failure::serverError << true << "Le serveur a rencontré une erreur (500).";
        QTest::newRow("500, none listed")
            << Failure::serverError << false << "Le serveur a rencontré une erreur (500).";
        QTest::newRow("unreadable, none listed")
            << Failure::unreadable << false << "La réponse du serveur est illisible.";
    }

    void listThatFailsToLoadKeepsItsRows()
    {
        QFETCH(Failure, failure);
        QFETCH(bool, seeded);
        QFETCH(QString, words);
        CaseTabWorld world;
        if (seeded)
            world.seed(caseRowJson(1, "Suivi", 0, "2025-05-01 09:00:00"));
        world.open();
        RecordListFrame* frame = world.tab->frame();
        failNext(world.fixture.server(), "/objects", failure);
        world.seed(caseRowJson(2, "Nouveau", 0, "2025-05-02 09:00:00"));
        frame->refreshButton()->click();
        QTRY_VERIFY(frame->failureBox()->isVisibleTo(frame));
        QVERIFY(frame->failureLabel()->text().endsWith(words));
        QVERIFY(!frame->emptyLabel()->isVisibleTo(frame));
        QCOMPARE(frame->rows().size(), seeded ? 1 : 0);
        QCOMPARE(world.tab->loadedCases().size(), seeded ? 1 : 0);
        QCOMPARE(
            world.fixture.container().sessionProvider()->state() == SessionState::SessionRefused,
            failure == Failure::sessionRefused);

        if (failure == Failure::sessionRefused)
            world.fixture.signInAgain();
        QSignalSpy loaded(world.tab.get(), &CaseTab::casesLoaded);
        frame->retryButton()->click();
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        QVERIFY(!frame->failureBox()->isVisibleTo(frame));
        QCOMPARE(frame->rows().size(), seeded ? 2 : 1);
    }

    void listsActiveCasesAndOpensOne()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Ancien", 0, "2025-01-10 09:00:00"));
        world.seed(caseRowJson(2, "Récent", 0, "2025-05-20 09:00:00", { { "userid_create", 99 } }));
        world.seed(caseRowJson(3, "Désactivé", 1, "2025-04-01 09:00:00"));
        world.seed(caseRowJson(4, "Trop ancien", 0, "2024-01-10 09:00:00"));
        world.seed(caseLineJson(10, 1, "Séance 1", "2025-01-10 10:00:00"), "public.case_history");
        world.seed(caseLineJson(11, 1, "Séance 2", "2025-02-10 10:00:00"), "public.case_history");
        world.open();
        QStringList titles;
        for (const RecordListRow& row : world.tab->frame()->rows())
            titles << row.title;
        QCOMPARE(titles, (QStringList { "Récent", "Ancien" }));
        QVERIFY(world.tab->exportFilteredButton()->isEnabled());

        world.select(1);
        QCOMPARE(world.tab->selectedCase()->lstCaseHistory.size(), 2);
        QCOMPARE(world.tab->linesPane()->cards().size(), 2);
        QVERIFY(world.tab->linesPane()->cards().first()->noteView()->toPlainText().contains(
            "Note de Séance 1"));
        QCOMPARE(
            world.tab->detailsColumn()->valueOf(QStringLiteral("Par :")), QStringLiteral("claire"));
        QCOMPARE(world.tab->frame()->selectedId(), std::optional<int>(1));
        // An author that the reference users do not hold.
        world.select(2);
        QCOMPARE(
            world.tab->detailsColumn()->valueOf(QStringLiteral("Par :")), QStringLiteral("S/O"));

        // "Inactifs" lists the deactivated cases only; the selection stays shown.
        QSignalSpy loaded(world.tab.get(), &CaseTab::casesLoaded);
        world.tab->frame()->inactiveBox()->click();
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        QCOMPARE(world.tab->frame()->rows().size(), 1);
        QVERIFY(world.tab->frame()->rows().first().deleted);
        QCOMPARE(world.tab->selectedCase()->id, std::optional<int>(2));
    }

    // A reply that arrives after a newer load of the list is dropped.
    void staleListReplyIsDropped()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Actif", 0, "2025-05-01 09:00:00"));
        world.seed(caseRowJson(2, "Inactif", 1, "2025-05-02 09:00:00"));
        world.open();
        const int callsBefore = world.fixture.server().callCount("/objects");
        FinishedReplies replies(world.fixture.container().networkAccess());
        world.fixture.server().delayNext("/objects", std::chrono::milliseconds(600));
        QSignalSpy loaded(world.tab.get(), &CaseTab::casesLoaded);
        world.tab->frame()->refreshButton()->click(); // slow: the active list
        QTRY_COMPARE(world.fixture.server().callCount("/objects"), callsBefore + 1);
        world.tab->frame()->inactiveBox()->click(); // fast: the inactive list
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        // The slow reply leaves the server only now; the program has received it once its
        // network manager has handed it over.
        QTRY_COMPARE(world.fixture.server().endedDelays("/objects"), 1);
        QTRY_COMPARE(replies.count(QStringLiteral("/objects")),
            world.fixture.server().callCount("/objects") - callsBefore);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(world.tab->loadedCases().size(), 1);
        QCOMPARE(world.tab->loadedCases().first().id, std::optional<int>(2));
    }

    void createsACaseWithItsFirstLine()
    {
        CaseTabWorld world;
        world.open();
        world.fixture.env().dialogOpener().whenOpens<CaseHistoryEditorDialog>(
            [](CaseHistoryEditorDialog* editor) {
                QCOMPARE(editor->titleField()->text(), QString());
                fillAndSave(editor, QStringLiteral("Suivi été"), QStringLiteral("Première séance"),
                    QStringLiteral("<p>Éléonore a <b>progressé</b> — ça va mieux</p>"));
            });
        world.waitForOperation([&] { world.tab->frame()->newButton()->click(); });
        QCOMPARE(world.toasts(ToasterColor::green), QStringList { "Note créée avec succès" });
        const std::vector<Json> cases = world.all("public.case");
        QCOMPARE(cases.size(), std::size_t(1));
        const Json& stored = cases.front();
        QCOMPARE(textOf(stored, "name"), QStringLiteral("Suivi été"));
        QCOMPARE(textOf(stored, "description"), QStringLiteral("Suivi été"));
        QCOMPARE(textOf(stored, "state"), QStringLiteral("open"));
        QCOMPARE(textOf(stored, "priority"), QStringLiteral("normal"));
        QCOMPARE(textOf(stored, "resource"), QStringLiteral("person"));
        QCOMPARE(textOf(stored, "id_resource"), QStringLiteral("42"));
        QCOMPARE(textOf(stored, "id_client"), QStringLiteral("7"));
        QCOMPARE(textOf(stored, "userid_create"), QStringLiteral("4"));
        const int caseId = stored.value("id", 0);
        const std::vector<Json> lines = world.all("public.case_history");
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines.front().value("id_case", 0), caseId);
        QCOMPARE(textOf(lines.front(), "description"), QStringLiteral("Première séance"));
        QCOMPARE(textOf(lines.front(), "resource"), QStringLiteral("person"));
        const QString note = decodedNote(lines.front());
        QVERIFY2(note.contains(QStringLiteral("Éléonore a "))
                && note.contains(QStringLiteral("ça va mieux")),
            qPrintable(note));
        QVERIFY(!note.contains(QStringLiteral("<style")));
        QVERIFY(!note.contains(QStringLiteral("<body")));
        // The new case is listed and opened with its line.
        QTRY_COMPARE(world.tab->selectedCase()->id, std::optional<int>(caseId));
        QCOMPARE(world.tab->selectedCase()->lstCaseHistory.size(), 1);
        QCOMPARE(world.tab->frame()->rows().size(), 1);
    }

    // A save reply without a readable id: the line cannot be saved, and the user is told.
    void newCaseWithoutIdIsReported()
    {
        CaseTabWorld world;
        world.open();
        world.fixture.server().replyNext("/object/save",
            { 200, R"({"type":"case","success":true,"message":"ok","data":null})" });
        world.fixture.env().dialogOpener().whenOpens<CaseHistoryEditorDialog>(
            [](CaseHistoryEditorDialog* editor) {
                fillAndSave(
                    editor, QStringLiteral("Titre"), QStringLiteral("Sujet"), QStringLiteral("x"));
            });
        const int loads = world.fixture.server().callCount("/objects");
        world.waitForOperation([&] { world.tab->frame()->newButton()->click(); });
        QCOMPARE(world.toasts(ToasterColor::red), QStringList { "Erreur sauvegarde détail" });
        QVERIFY(world.toasts(ToasterColor::green).isEmpty());
        QVERIFY(world.all("public.case_history").empty());
        QVERIFY(world.fixture.server().callCount("/objects") > loads);
    }

    // A save reply that carries the new id as a bare number.
    void newCaseIdFromABareNumber()
    {
        CaseTabWorld world;
        world.open();
        world.fixture.server().replyNext(
            "/object/save", { 200, R"({"type":"case","success":true,"message":"ok","data":17})" });
        world.fixture.env().dialogOpener().whenOpens<CaseHistoryEditorDialog>(
            [](CaseHistoryEditorDialog* editor) {
                fillAndSave(
                    editor, QStringLiteral("Titre"), QStringLiteral("Sujet"), QStringLiteral("x"));
            });
        world.waitForOperation([&] { world.tab->frame()->newButton()->click(); });
        const std::vector<Json> lines = world.all("public.case_history");
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines.front().value("id_case", 0), 17);
        QCOMPARE(world.tab->selectedCase()->id, std::optional<int>(17));
    }

    // After a note is saved from the keyboard, the keyboard is back on the control that opened
    // the editor: the new note's button, or the pencil of the edited line, whose card was built
    // anew with what was saved.
    void keyboardComesBackAfterANoteSave_data()
    {
        QTest::addColumn<bool>("newNote");
        QTest::newRow("a new note") << true;
        QTest::newRow("a line edited") << false;
    }

    void keyboardComesBackAfterANoteSave()
    {
        QFETCH(bool, newNote);
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Suivi", 0, "2025-05-01 09:00:00"));
        world.seed(caseLineJson(10, 1, "Séance", "2025-05-01 10:00:00"), "public.case_history");
        world.open();
        world.select(1);
        world.tab->show();
        world.tab->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(world.tab.get()));
        const auto pencil = [&]() -> QWidget* {
            const QList<CaseLineCard*> cards = world.tab->linesPane()->cards();
            return cards.isEmpty() ? nullptr : cards.first()->editButton();
        };
        const QPointer<QWidget> origin = newNote ? world.tab->frame()->newButton() : pencil();
        QVERIFY(origin);
        origin->setFocus(Qt::TabFocusReason);
        world.fixture.env().dialogOpener().whenOpens<CaseHistoryEditorDialog>(
            [](CaseHistoryEditorDialog* editor) {
                fillAndSave(editor, QStringLiteral("Suivi revu"), QStringLiteral("Séance revue"),
                    QStringLiteral("<p>Revue</p>"));
            });
        world.waitForOperation([&] { QTest::keyClick(origin, Qt::Key_Space); });
        QVERIFY(world.toasts(ToasterColor::red).isEmpty());
        // A desktop gives the window back its activation once the editor has closed; the
        // offscreen platform of the tests does not, so the test does.
        if (!world.tab->isActiveWindow()) {
            world.tab->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(world.tab.get()));
        }
        if (newNote) {
            QTRY_COMPARE(QApplication::focusWidget(), origin.data());
            return;
        }
        QTRY_VERIFY(!origin);
        QTRY_VERIFY(pencil());
        QTRY_COMPARE(QApplication::focusWidget(), pencil());
    }

    void editsALineAndItsCase()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Suivi", 0, "2025-05-01 09:00:00", { { "priority", nullptr } }));
        world.seed(caseLineJson(10, 1, "Séance", "2025-05-01 10:00:00"), "public.case_history");
        world.open();
        world.select(1);
        world.fixture.env().dialogOpener().whenOpens<CaseHistoryEditorDialog>(
            [](CaseHistoryEditorDialog* editor) {
                QCOMPARE(editor->subjectField()->text(), QStringLiteral("Séance"));
                QVERIFY(editor->noteEditor()->toPlainText().contains("Note de Séance"));
                editor->subjectField()->setText(QStringLiteral("Séance revue"));
                editor->saveButton()->click();
            });
        world.waitForOperation(
            [&] { world.tab->linesPane()->cards().first()->editButton()->click(); });
        QCOMPARE(world.toasts(ToasterColor::green), QStringList { "Note mise à jour" });
        QCOMPARE(textOf(world.stored("public.case_history", 10), "description"),
            QStringLiteral("Séance revue"));
        // The case had no priority: saving its line saves it with "normal".
        QCOMPARE(textOf(world.stored("public.case", 1), "priority"), QStringLiteral("normal"));
        QCOMPARE(world.tab->selectedCase()->lstCaseHistory.first().description,
            std::optional<QString>("Séance revue"));
    }

    // A line save that fails (a new case with its line, a line added, a line edited) keeps the
    // editor open with what was typed and stores nothing; the user is told (a refused session
    // names the note), never of a success. The same "Enregistrer" saves it once the server takes
    // it.
    void aLineSaveThatFailsKeepsTheEditor_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("status");
        QTest::newRow("new case, 500") << "new" << 500;
        QTest::newRow("new case, 401") << "new" << 401;
        QTest::newRow("added line, 500") << "add" << 500;
        QTest::newRow("edited line, 500") << "edit" << 500;
        QTest::newRow("edited line, 401") << "edit" << 401;
    }

    void aLineSaveThatFailsKeepsTheEditor()
    {
        QFETCH(QString, start);
        QFETCH(int, status);
        CaseTabWorld world;
        if (start != QLatin1String("new")) {
            world.seed(caseRowJson(1, "Suivi", 0, "2025-05-01 09:00:00"));
            world.seed(caseLineJson(10, 1, "Séance", "2025-05-01 10:00:00"), "public.case_history");
        }
        world.open();
        if (start != QLatin1String("new"))
            world.select(1);
        QPointer<CaseHistoryEditorDialog> editor;
        world.fixture.env().dialogOpener().whenOpens<CaseHistoryEditorDialog>(
            [&editor](CaseHistoryEditorDialog* opened) {
                editor = opened;
                fillAndSave(opened, QStringLiteral("Suivi"), QStringLiteral("Perdue ?"),
                    QStringLiteral("<p>Douleur au genou</p>"));
            });
        world.fixture.server().failNext("/object/save", status);
        world.waitForOperation([&] {
            if (start == QLatin1String("new"))
                world.tab->frame()->newButton()->click();
            else if (start == QLatin1String("add"))
                world.tab->linesPane()->addLineButton()->click();
            else
                world.tab->linesPane()->cards().first()->editButton()->click();
        });
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->subjectField()->text(), QStringLiteral("Perdue ?"));
        QCOMPARE(editor->noteEditor()->toPlainText(), QStringLiteral("Douleur au genou"));
        QVERIFY(editor->saveButton()->isEnabled());
        QVERIFY(world.toasts(ToasterColor::green).isEmpty());
        for (const Json& line : world.all("public.case_history"))
            QCOMPARE(textOf(line, "description"), QStringLiteral("Séance"));
        QCOMPARE(
            world.all("public.case").size(), std::size_t(start == QLatin1String("new") ? 0 : 1));
        if (status == 401) {
            QCOMPARE(
                world.fixture.container().sessionProvider()->state(), SessionState::SessionRefused);
            QCOMPARE(world.fixture.container().failureReporter()->unsavedWork(),
                QStringList { "une note du dossier « Suivi »" });
            QVERIFY(world.toasts(ToasterColor::red).isEmpty());
            // The window is locked; the same user signs in again and finds the editor as left.
            QVERIFY(world.fixture.container().sessionLock()->isLocked());
            world.fixture.signInAgain();
            QVERIFY(!world.fixture.container().sessionLock()->isLocked());
            QVERIFY(editor && editor->isVisible());
        } else {
            const QString heading = start == QLatin1String("new")
                ? QStringLiteral("Erreur sauvegarde dossier")
                : QStringLiteral("Erreur sauvegarde détail");
            QCOMPARE(world.toasts(ToasterColor::red),
                QStringList { heading + ". Le serveur a rencontré une erreur (500)." });
        }

        world.waitForOperation([&] { editor->saveButton()->click(); });
        QTRY_VERIFY(!editor || !editor->isVisible());
        QCOMPARE(world.toasts(ToasterColor::green).size(), 1);
        const std::vector<Json> lines = world.all("public.case_history");
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const Json& line) {
            return textOf(line, "description") == QStringLiteral("Perdue ?");
        }));
        QCOMPARE(lines.size(),
            std::size_t(start == QLatin1String("edit") ? 1
                    : start == QLatin1String("add")    ? 2
                                                       : 1));
        QCOMPARE(world.all("public.case").size(), std::size_t(1));
    }

    void aLineWhoseReplyIsLostIsStoredOnce_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("new case") << "new";
        QTest::newRow("added line") << "add";
        QTest::newRow("edited line") << "edit";
    }

    // A save whose reply is lost after the server stored it (the network layer's own repeat
    // included): nothing is stored twice, the user is told that the server did not confirm the
    // save (no success, no failure), the case shows what is stored, read again, and the editor
    // keeps what was typed; its "Enregistrer" sends the same key again and ends the save with one
    // line.
    void aLineWhoseReplyIsLostIsStoredOnce()
    {
        QFETCH(QString, start);
        CaseTabWorld world;
        if (start != QLatin1String("new")) {
            world.seed(caseRowJson(1, "Suivi", 0, "2025-05-01 09:00:00"));
            world.seed(caseLineJson(10, 1, "Séance", "2025-05-01 10:00:00"), "public.case_history");
        }
        world.open();
        if (start != QLatin1String("new"))
            world.select(1);
        QPointer<CaseHistoryEditorDialog> editor;
        world.fixture.env().dialogOpener().whenOpens<CaseHistoryEditorDialog>(
            [&editor](CaseHistoryEditorDialog* opened) {
                editor = opened;
                fillAndSave(opened, QStringLiteral("Suivi"), QStringLiteral("Perdue ?"),
                    QStringLiteral("<p>Douleur au genou</p>"));
            });
        // The network layer's repeat and the editor's own sending again at once are lost too.
        world.fixture.server().loseReplyAfterWriteNext("/object/save", 4);
        world.waitForOperation([&] {
            if (start == QLatin1String("new"))
                world.tab->frame()->newButton()->click();
            else if (start == QLatin1String("add"))
                world.tab->linesPane()->addLineButton()->click();
            else
                world.tab->linesPane()->cards().first()->editButton()->click();
        });
        const auto lost = [](const Json& line) {
            return textOf(line, "description") == QStringLiteral("Perdue ?");
        };
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->subjectField()->text(), QStringLiteral("Perdue ?"));
        QVERIFY(world.toasts(ToasterColor::green).isEmpty());
        QVERIFY(world.toasts(ToasterColor::red).isEmpty());
        QCOMPARE(world.toasts(ToasterColor::orange).size(), 1);
        QVERIFY(
            world.toasts(ToasterColor::orange).front().contains(QStringLiteral("pas confirmé")));
        QCOMPARE(world.all("public.case").size(), std::size_t(1));
        std::vector<Json> lines = world.all("public.case_history");
        QVERIFY(std::count_if(lines.begin(), lines.end(), lost) <= 1);
        if (start != QLatin1String("new")) {
            // The case, read again, shows the stored line.
            QVERIFY(world.tab->selectedCase());
            const bool storedLine = std::any_of(lines.begin(), lines.end(), lost);
            bool shownLine = false;
            for (const CaseHistory& line : world.tab->selectedCase()->lstCaseHistory)
                shownLine = shownLine || line.description == QStringLiteral("Perdue ?");
            QCOMPARE(shownLine, storedLine);
        }

        world.waitForOperation([&] { editor->saveButton()->click(); });
        QTRY_VERIFY(!editor || !editor->isVisible());
        QCOMPARE(world.toasts(ToasterColor::green).size(), 1);
        lines = world.all("public.case_history");
        QCOMPARE(std::count_if(lines.begin(), lines.end(), lost), std::ptrdiff_t(1));
        QCOMPARE(lines.size(), std::size_t(start == QLatin1String("add") ? 2 : 1));
        QCOMPARE(world.all("public.case").size(), std::size_t(1));
    }

    // A note save that does not answer is waited for in the note editor, where the user is: no
    // busy layer over the window behind the editor, and the editor's "Annuler" ends the wait,
    // the typed note kept and "Enregistrer" usable again.
    void noteSaveWaitIsCancelledInTheEditor()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Suivi", 0, "2025-05-01 09:00:00"));
        world.seed(caseLineJson(10, 1, "Séance", "2025-05-01 10:00:00"), "public.case_history");
        world.open();
        world.select(1);
        QPointer<CaseHistoryEditorDialog> editor;
        world.fixture.env().dialogOpener().whenOpens<CaseHistoryEditorDialog>(
            [&editor](CaseHistoryEditorDialog* opened) {
                editor = opened;
                fillAndSave(opened, QStringLiteral("Suivi"), QStringLiteral("En attente"),
                    QStringLiteral("<p>Douleur au genou</p>"));
            });
        world.fixture.server().delayNext("/object/save", std::chrono::seconds(60));
        world.tab->linesPane()->cards().first()->editButton()->click();
        QTRY_VERIFY(editor && editor->saving());
        QVERIFY(!editor->saveButton()->isEnabled());
        QVERIFY(editor->cancelButton()->isEnabled());

        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        QVERIFY(editor && editor->isVisible());
        QVERIFY(!editor->saving());
        QVERIFY(editor->saveButton()->isEnabled());
        QVERIFY(!world.fixture.container().spinnerNotifierProvider()->state().visible);
        QCOMPARE(editor->subjectField()->text(), QStringLiteral("En attente"));
        QCOMPARE(editor->noteEditor()->toPlainText(), QStringLiteral("Douleur au genou"));
    }

    void deletesALine()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Suivi", 0, "2025-05-01 09:00:00"));
        world.seed(caseLineJson(10, 1, "Séance", "2025-05-01 10:00:00"), "public.case_history");
        world.open();
        world.select(1);
        world.fixture.env().dialogs().queueConfirmation(true);
        world.waitForOperation(
            [&] { world.tab->linesPane()->cards().first()->deleteButton()->click(); });
        QCOMPARE(world.fixture.env().dialogs().confirmations().first().title,
            QStringLiteral("Supprimer la note"));
        QCOMPARE(world.toasts(ToasterColor::green), QStringList { "Note supprimée" });
        QCOMPARE(
            textOf(world.stored("public.case_history", 10), "is_deleted"), QStringLiteral("1"));
    }

    // A line deleted with the bin leaves the pane at once and is no longer exported; the
    // deleted lines come back, no longer editable, only while "Inactifs" is ticked.
    void deletedLinesAreNeitherShownNorExported()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Suivi", 0, "2025-05-01 09:00:00"));
        world.seed(
            caseLineJson(10, 1, "Séance gardée", "2025-05-01 10:00:00"), "public.case_history");
        world.seed(
            caseLineJson(11, 1, "Séance effacée", "2025-05-02 10:00:00"), "public.case_history");
        world.open();
        world.select(1);
        QCOMPARE(world.shownSubjects().size(), 2);
        const auto erased = std::find_if(world.tab->linesPane()->cards().begin(),
            world.tab->linesPane()->cards().end(),
            [](const CaseLineCard* card) { return card->line().id == 11; });
        QVERIFY(erased != world.tab->linesPane()->cards().end());
        world.fixture.env().dialogs().queueConfirmation(true);
        world.waitForOperation([&] { (*erased)->deleteButton()->click(); });
        QCOMPARE(
            textOf(world.stored("public.case_history", 11), "is_deleted"), QStringLiteral("1"));
        QCOMPARE(world.shownSubjects(), QStringList { "Séance gardée" });

        const std::optional<QString> text
            = world.exportedText(world.tab->linesPane()->exportButton());
        if (!text)
            QSKIP("pdftotext is not available");
        QVERIFY(text->contains(QStringLiteral("Séance gardée")));
        QVERIFY(!text->contains(QStringLiteral("Séance effacée")));

        QSignalSpy listed(world.tab.get(), &CaseTab::casesLoaded);
        world.tab->frame()->inactiveBox()->setChecked(true);
        QVERIFY(listed.wait(TestWaits::receiptMs));
        QCOMPARE(world.shownSubjects().size(), 2);
        for (const CaseLineCard* card : world.tab->linesPane()->cards()) {
            const bool deleted = card->line().id == 11;
            QCOMPARE(card->editButton()->isEnabled(), !deleted);
            QCOMPARE(card->deleteButton()->isEnabled(), !deleted);
        }
    }

    // "Exporter les notes filtrées" prints each listed case with its lines as typed, the
    // characters that the note's HTML writes as entities included; a deleted line stays out.
    void filteredExportPrintsTheNotesOfEachCase()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Lombalgie", 0, "2025-05-01 09:00:00"));
        world.seed(caseRowJson(2, "Entorse", 0, "2025-05-03 09:00:00"));
        Json typed = caseLineJson(10, 1, "Programme", "2025-05-01 10:00:00");
        typed["note"] = NoteHtml::encode(
            QStringLiteral("<p>4 séances &amp; exercices &lt;maison&gt; &#233;t&#xE9;</p>"))
                            .toStdString();
        world.seed(typed, "public.case_history");
        world.seed(
            caseLineJson(20, 2, "Bilan cheville", "2025-05-03 10:00:00"), "public.case_history");
        world.seed(
            caseLineJson(21, 2, "Ligne effacée", "2025-05-04 10:00:00", 1), "public.case_history");
        world.open();
        QCOMPARE(world.tab->frame()->rows().size(), 2);

        const std::optional<QString> text = world.exportedText(world.tab->exportFilteredButton());
        if (!text)
            QSKIP("pdftotext is not available");
        for (const char* shown : { "Lombalgie", "Entorse", "Programme", "Bilan cheville",
                 "Note de Bilan cheville", "4 séances & exercices <maison> été" })
            QVERIFY2(text->contains(QString::fromUtf8(shown)), qPrintable(*text));
        QVERIFY(!text->contains(QStringLiteral("Ligne effacée")));
        QCOMPARE(world.toasts(ToasterColor::green), QStringList { "PDF généré avec succès" });
    }

    // A case whose lines cannot be read writes no PDF missing its notes: the failure is told.
    void filteredExportWhoseLinesFailWritesNothing()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Lombalgie", 0, "2025-05-01 09:00:00"));
        world.open();
        world.fixture.server().failNext("/entity/case/detail/1", 500);
        const QString path = world.exportTo(world.tab->exportFilteredButton());
        QVERIFY(!path.isEmpty());
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(world.toasts(ToasterColor::red),
            QStringList { "Erreur lors de l'export. Le serveur a rencontré une erreur (500)." });
        QVERIFY(world.toasts(ToasterColor::green).isEmpty());
        QVERIFY(!world.tab->exportRunning());
    }

    void deactivatesAndReactivatesACase()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "Suivi", 0, "2025-05-01 09:00:00"));
        world.open();
        world.select(1);
        world.fixture.env().dialogs().queueConfirmation(true);
        world.waitForOperation([&] { world.tab->detailsColumn()->chip()->click(); });
        QCOMPARE(textOf(world.stored("public.case", 1), "is_deleted"), QStringLiteral("1"));
        QCOMPARE(world.tab->detailsColumn()->chip()->text(), QStringLiteral("INACTIF"));
        // Gone from the active list, still shown at the right.
        QVERIFY(world.tab->frame()->rows().isEmpty());
        QCOMPARE(world.tab->selectedCase()->id, std::optional<int>(1));

        world.fixture.env().dialogs().queueConfirmation(true);
        world.waitForOperation([&] { world.tab->linesPane()->deleteButton()->click(); });
        QCOMPARE(world.fixture.env().dialogs().confirmations().last().title,
            QStringLiteral("Activer de nouveau la note?"));
        QCOMPARE(textOf(world.stored("public.case", 1), "is_deleted"), QStringLiteral("0"));
        QCOMPARE(world.tab->frame()->rows().size(), 1);
        QStringList actions;
        for (const Json& row : world.all("public.log")) {
            actions << textOf(row, "action");
            // Under the contact; the case's id in the value.
            QCOMPARE(textOf(row, "id_resource"), QStringLiteral("42"));
            QCOMPARE(textOf(row, "value"), QStringLiteral("1"));
        }
        QCOMPARE(actions, (QStringList { "DELETE", "UPDATE" }));
        QCOMPARE(world.toasts(ToasterColor::green),
            (QStringList { "Note sauvegardée !", "Note sauvegardée !" }));
    }

    // Escape in the note editor closes it at once while nothing was typed; once something was,
    // it asks first, as the bill editor does, and keeps the text when the user says no.
    void noteEditorAsksBeforeDroppingTypedText()
    {
        CaseTabWorld world;
        Case record;
        record.id = 1;
        record.description = QStringLiteral("Suivi");
        CaseHistory line;
        line.description = QStringLiteral("Séance");
        auto editor
            = std::make_unique<CaseHistoryEditorDialog>(&world.fixture.container(), line, record);
        editor->show();
        editor->reject();
        QVERIFY(!editor->isVisible());
        QVERIFY(world.fixture.env().dialogs().confirmations().isEmpty());

        editor
            = std::make_unique<CaseHistoryEditorDialog>(&world.fixture.container(), line, record);
        editor->show();
        QTest::keyClicks(editor->noteEditor(), QStringLiteral("Douleur au genou"));
        world.fixture.env().dialogs().queueConfirmation(false);
        QTest::keyClick(editor.get(), Qt::Key_Escape);
        QTRY_COMPARE(world.fixture.env().dialogs().confirmations().size(), 1);
        QCOMPARE(world.fixture.env().dialogs().confirmations().first().title,
            QStringLiteral("Modifications non enregistrées"));
        QTest::qWait(10);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->noteEditor()->toPlainText(), QStringLiteral("Douleur au genou"));

        world.fixture.env().dialogs().queueConfirmation(true);
        QTest::keyClick(editor.get(), Qt::Key_Escape);
        QTRY_VERIFY(!editor->isVisible());
    }

    // The export of one case whose name tries to leave the export folder.
    void exportStaysInTheExportFolder()
    {
        CaseTabWorld world;
        world.seed(caseRowJson(1, "../../../etc/évasion", 0, "2025-05-01 09:00:00"));
        world.open();
        world.select(1);
        QString proposed;
        world.fixture.env().dialogOpener().whenOpens<NotesExportDialog>(
            [&proposed](NotesExportDialog* dialog) {
                proposed = dialog->path();
                dialog->accept();
            });
        world.waitForOperation([&] { world.tab->linesPane()->exportButton()->click(); });
        const QString folder
            = QFileInfo(awaitTask(Helper::getExportPath(QStringLiteral("x.pdf")))).absolutePath();
        QCOMPARE(QFileInfo(proposed).absolutePath(), folder);
        QVERIFY(QFileInfo::exists(proposed));
        QVERIFY(QFileInfo(proposed).fileName().startsWith(QStringLiteral("Note_")));
        QCOMPARE(world.toasts(ToasterColor::green), QStringList { "PDF généré avec succès" });
        QVERIFY(!world.tab->exportRunning());
    }

    // Opening a case on screen lays each line out a few times, however many lines it has: the
    // cards are not shown one by one, each show laying all the others out again.
    void openingACaseLaysEachLineOutBoundedTimes()
    {
        QList<int> most;
        for (const int count : { 20, 200 }) {
            CaseTabWorld world;
            world.seedCaseWithLines(count);
            world.open();
            world.tab->show();
            QVERIFY(QTest::qWaitForWindowExposed(world.tab.get()));
            CardResizes resizes;
            world.select(1);
            QCOMPARE(
                world.tab->linesPane()->cards().size(), std::min(count, CaseLinesPane::batchSize));
            QVERIFY(settled(world.tab->linesPane()->cards()));
            most << resizes.mostForOneCard();
        }
        QVERIFY2(most.last() <= most.first() && most.last() <= 6,
            qPrintable(QStringLiteral("resizes of one card with 20 lines: %1, with 200: %2")
                           .arg(most.first())
                           .arg(most.last())));
    }

    // A case of thousands of lines opens with a first batch of cards, builds more as the pane is
    // scrolled to its end, and Tab from the last card built walks on into the next one.
    void buildsLineCardsAsThePaneIsScrolled()
    {
        constexpr int lineCount = 2000;
        CaseTabWorld world;
        world.seedCaseWithLines(lineCount);
        world.open();
        world.tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.tab.get()));
        world.select(1);
        CaseLinesPane* pane = world.tab->linesPane();
        // Layouts and queued range changes settle first.
        QTest::qWait(100);
        const qsizetype first = pane->cards().size();
        QVERIFY2(
            first > 0 && first <= 2 * CaseLinesPane::batchSize, qPrintable(QString::number(first)));
        QCOMPARE(world.tab->findChildren<CaseLineCard*>().size(), first);

        QScrollBar* bar = pane->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(pane->cards().size() > first);
        const qsizetype scrolled = pane->cards().size();
        QVERIFY(scrolled <= first + 2 * CaseLinesPane::batchSize);
        QCOMPARE(pane->cards().last()->line().id.value_or(0), static_cast<int>(scrolled));

        world.tab->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(world.tab.get()));
        CaseLineCard* last = pane->cards().last();
        last->editButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(pane->cards().size() > scrolled);
        // The new cards show once the events are handled.
        QTest::qWait(50);
        for (int press = 0; press < 5 && last->isAncestorOf(QApplication::focusWidget()); ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(pane->cards().at(scrolled)->isAncestorOf(QApplication::focusWidget()));
    }

    // A picture too large to be shown stands in a note line as its mark at the mark's own size,
    // even where the note gives the picture a small one (48 × 48, as the editor writes): squeezed
    // into it, the mark's words would not read.
    void tooLargePictureShowsItsWholeMark()
    {
        CaseTabWorld world;
        const QByteArray header("P6\n30000 30000\n255\n");
        const QString html
            = QStringLiteral("<p>Avant</p><p><img src=\"data:image/x-portable-pixmap;"
                             "base64,%1\" width=\"48\" height=\"48\"></p><p>Après</p>")
                  .arg(QString::fromLatin1(header.toBase64()));
        Json line = caseLineJson(10, 1, "Radio", "2025-05-10 10:00:00");
        line["note"] = NoteHtml::encode(html).toStdString();
        world.seed(caseRowJson(1, "Dossier", 0, "2025-05-01 09:00:00"));
        world.seed(line, "public.case_history");
        world.open();
        world.tab->show();
        world.select(1);
        NoteTextView* note = world.tab->linesPane()->cards().first()->noteView();
        QTRY_VERIFY(note->isVisible() && note->width() > 0);
        const QImage mark = PictureReader::tooLargeMark(SafeTextDocument::largestShownPicture);
        const QTextBlock pictureLine = note->document()->findBlockByNumber(1);
        const QTextLine laidOut = pictureLine.layout()->lineAt(0);
        QVERIFY2(laidOut.naturalTextWidth() >= mark.width() && laidOut.height() >= mark.height(),
            qPrintable(
                QStringLiteral("%1 × %2").arg(laidOut.naturalTextWidth()).arg(laidOut.height())));
        QVERIFY(note->toPlainText().contains(QStringLiteral("Après")));
    }

    // A note or a template that points at a local file, at /dev/zero or at a relative path
    // shows at once and without those pictures; a picture written inside the note shows, once
    // read.
    void notesDrawNoPictureFromOutside()
    {
        CaseTabWorld world;
        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("rouge.png"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(squarePng(Qt::red));
        file.close();
        const QString html
            = QStringLiteral("<p>Avant</p><img src=\"%1\"><img src=\"%2\"><img src=\"rouge.png\">"
                             "<img src=\"/dev/zero\"><img src=\"data:image/png;base64,%3\">"
                             "<p>Après</p>")
                  .arg(picture, QUrl::fromLocalFile(picture).toString(),
                      QString::fromLatin1(squarePng(Qt::green).toBase64()));
        Json line = caseLineJson(10, 1, "Piège", "2025-05-10 10:00:00");
        line["note"] = NoteHtml::encode(html).toStdString();
        world.seed(caseRowJson(1, "Dossier", 0, "2025-05-01 09:00:00"));
        world.seed(line, "public.case_history");
        world.open();
        QElapsedTimer opening;
        opening.start();
        world.select(1);
        // Reading /dev/zero would never end.
        QVERIFY(opening.elapsed() < 20000);
        NoteTextView* note = world.tab->linesPane()->cards().first()->noteView();
        QVERIFY(note->toPlainText().contains(QStringLiteral("Après")));
        QCOMPARE(pixelsOf(note, Qt::red), 0);
        // The picture written inside is read off the UI thread, after the text.
        QTRY_VERIFY(pixelsOf(note, Qt::green) > 1000);

        Case record;
        record.id = 1;
        CaseHistoryEditorDialog editor(
            &world.fixture.container(), CaseHistory::fromJson(line), record, nullptr, caseTabNow);
        editor.resize(900, 700);
        QCOMPARE(pixelsOf(editor.noteEditor(), Qt::red), 0);
        QTRY_VERIFY(pixelsOf(editor.noteEditor(), Qt::green) > 1000);
        ServerSetting noteTemplate;
        noteTemplate.name = QStringLiteral("Modèle piégé");
        noteTemplate.text = NoteHtml::encode(html);
        editor.applyTemplate(noteTemplate);
        QVERIFY(editor.noteEditor()->toPlainText().contains(QStringLiteral("Avant")));
        QCOMPARE(pixelsOf(editor.noteEditor(), Qt::red), 0);
    }
};

AUMIRA_TEST(TestCaseTab)
#include "tst_case_tab.moc"
