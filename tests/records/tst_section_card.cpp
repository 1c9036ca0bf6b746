/*
 * Drives the record page's section widgets through synthetic events, direct calls and scripted
 * saves, then checks their flags, geometry and painted pixels. ScriptedSave stands behind the
 * card's save action: a test starts a save, looks at the card while the action is held, sets
 * `released`, and waits for the outcome. rowData builds the plain rows that the list and row tests
 * feed to their widgets. Functions ending in `_data` supply the table for the test of the same
 * name, which Qt Test runs once per table row, so each row gets its own widgets and counters.
 */
#include "await_task.h"
#include "test_registry.h"

#include "data/models/readable_ink.h"
#include "presentation/kit/section_grid_layout.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/sub_record_row.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <QCoro/QCoroTimer>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {
// An onSave that runs until released, then answers saved, answers not saved, or throws.
struct ScriptedSave
{
    enum class End { saved, notSaved, throws };
    // Read again at each wake-up of a waiting action; a test sets it only after checking the state
    // in mid-save.
    bool released = false;
    End end = End::saved;
    // Counts the runs that were started, finished or not, so a repeated save shows up at once.
    int calls = 0;

    // The returned lambda is a coroutine that reads and writes this object through `this` after
    // each suspension, so the ScriptedSave has to outlive every save started with it.
    EditableSectionCard::SaveAction action()
    {
        return [this](WriteAction) -> QCoro::Task<bool> {
            ++calls;
            // The short sleeps hand control back to the event loop, which lets the test act on the
            // card between two polls. As `released` starts out false, an action suspends here at
            // least once before it can answer.
            while (!released)
                co_await QCoro::sleepFor(5ms);
            if (end == End::throws)
                throw std::runtime_error("refusé");
            // Both non-throwing ends finish here: `saved` answers true, `notSaved` answers false.
            co_return end == End::saved;
        };
    }
};

// Leaves the callbacks, the leading mark and the trailing text at their defaults; a test that
// needs them sets them on the returned value.
SubRecordRowData rowData(const QString& title, const QString& subtitle, bool inactive)
{
    SubRecordRowData row;
    row.title = title;
    row.subtitle = subtitle;
    row.inactive = inactive;
    return row;
}
} // namespace

// The editable card's states and transitions, the section list card's rows, and the section
// grid's width rule.
class TestSectionCard : public QObject
{
    Q_OBJECT

private slots:
    void pencilShowsOnlyWhileHoveredAndNotEditing()
    {
        EditableSectionCard card(QStringLiteral("Emplacement"), QIcon());
        card.show();
        QVERIFY(!card.isPencilShown());
        // The event is built by hand and sent synchronously, so hovering doesn't depend on where
        // the real pointer is, and the flag can be read on the next line.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&card, &enter);
        QVERIFY(card.isPencilShown());
        card.startEditing();
        QVERIFY(!card.isPencilShown());
        // The pointer leaves while the form is open. Cancelling then returns to view mode without
        // hover, so the pencil has to stay hidden: the card must follow the hover during editing
        // too.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&card, &leave);
        card.cancel();
        QVERIFY(!card.isPencilShown());
    }

    // From the keyboard alone: Tab reaches the pencil, which shows while it has the focus, and
    // Space starts editing.
    void pencilIsReachedWithTab()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("Avant"), &window);
        layout->addWidget(before);
        auto* card = new EditableSectionCard(QStringLiteral("Emplacement"), QIcon(), &window);
        card->setViewContent(new QLabel(QStringLiteral("12 rue Haute")));
        auto* form = new QWidget;
        auto* fields = new QVBoxLayout(form);
        auto* street = new QLineEdit(form);
        auto* city = new QLineEdit(form);
        fields->addWidget(street);
        fields->addWidget(city);
        card->setEditContent(form);
        layout->addWidget(card);
        window.show();
        window.activateWindow();
        // QApplication::focusWidget() only reports a widget of the active window, so the focus
        // checks below mean nothing before activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Gives Tab a known starting point just before the card, and shows that the pencil is
        // hidden while the focus is elsewhere.
        before->setFocus(Qt::OtherFocusReason);
        QVERIFY(!card->isPencilShown());
        QTest::keyClick(&window, Qt::Key_Tab);
        // The cast gives null when the focus landed on something other than a button; the check
        // after it then ends the test before the pointer is used.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(focused);
        QVERIFY(card->isAncestorOf(focused));
        QVERIFY(card->isPencilShown());
        QTest::keyClick(focused, Qt::Key_Space);
        QVERIFY(card->isEditing());
        // The keyboard goes on in the form, then to "Annuler" and "Sauvegarder".
        QCOMPARE(QApplication::focusWidget(), street);
        // Each key goes to the widget that was just found to hold the focus, so a wrong tab order
        // fails at the step where it breaks.
        QTest::keyClick(street, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), city);
        QTest::keyClick(city, Qt::Key_Tab);
        auto* next = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(next);
        QCOMPARE(next->text(), QStringLiteral("Annuler"));
    }

    // Each script starts in edit mode and runs "Sauvegarder"; what the card shows while the save
    // runs, after "Annuler" (when pressed during the save), and once the save has ended.
    void transitions_data()
    {
        using End = ScriptedSave::End;
        QTest::addColumn<End>("end");
        QTest::addColumn<bool>("cancelWhileSaving");
        QTest::addColumn<bool>("endsEditing");
        QTest::addColumn<bool>("throwsOn");
        QTest::newRow("save succeeds: back to view mode") << End::saved << false << false << false;
        QTest::newRow("save not confirmed: stays in edit mode")
            << End::notSaved << false << true << false;
        QTest::newRow("save throws: stays in edit mode, failure passed on")
            << End::throws << false << true << true;
        QTest::newRow("Annuler while saving: view mode at once, save completes")
            << End::saved << true << false << false;
        QTest::newRow("Annuler while an unconfirmed save runs: stays in view mode")
            << End::notSaved << true << false << false;
        QTest::newRow("Annuler while a failing save runs: stays in view mode")
            << End::throws << true << false << true;
    }

    // Runs one save from start to end and looks at the card at three moments: in mid-save, after
    // an optional cancel, and after the release. For "save not confirmed", the action answers
    // false once released, so editing stays true, `threw` stays false and `cancels` stays 0.
    void transitions()
    {
        QFETCH(ScriptedSave::End, end);
        QFETCH(bool, cancelWhileSaving);
        QFETCH(bool, endsEditing);
        QFETCH(bool, throwsOn);
        EditableSectionCard card(QStringLiteral("Informations du Contact"), QIcon());
        ScriptedSave save;
        save.end = end;
        int cancels = 0;
        card.setOnSave(save.action());
        card.setOnCancel([&cancels] { ++cancels; });
        card.startEditing();

        bool threw = false;
        bool done = false;
        // The lambda is a named local because its coroutine reaches the captured references
        // through the closure after resuming; a temporary closure would be gone by then.
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await card.save();
            } catch (const std::exception&) {
                threw = true;
            }
            done = true;
        };
        // A QCoro task starts running when it is called and returns at its first real suspension,
        // here the sleep in the scripted action. That is why the saving state can be checked
        // without waiting. `running` keeps the task while the test goes on.
        auto running = run();
        QVERIFY(card.isEditing() && card.isSaving());
        // The disabled button: a second press does nothing.
        awaitTask(card.save());
        // The first save is still held, so the second one has to end without waiting for it, and a
        // count of 1 shows that it never reached the action.
        QCOMPARE(save.calls, 1);
        if (cancelWhileSaving) {
            // Cancelling reports to the callback and leaves edit mode at once, but doesn't stop
            // the running save: isSaving() stays true until the action ends.
            card.cancel();
            QCOMPARE(cancels, 1);
            QVERIFY(!card.isEditing());
            QVERIFY(card.isSaving());
        }
        save.released = true;
        QTRY_VERIFY(done);
        // After a cancel this is false for all three ends: a late refusal or exception must not
        // bring the form back.
        QCOMPARE(card.isEditing(), endsEditing);
        QVERIFY(!card.isSaving());
        // An exception reaches whoever awaits save(), even when the user cancelled in the
        // meantime.
        QCOMPARE(threw, throwsOn);
        // Only the explicit cancel may run the callback; the end of a save, good or bad, must not
        // add to the count.
        QCOMPARE(cancels, cancelWhileSaving ? 1 : 0);
    }

    // Replaces both contents in the middle of editing, as a data refresh could, and expects the
    // card to stay in edit mode.
    void newContentsKeepTheFlags()
    {
        EditableSectionCard card(QStringLiteral("Informations du Contact"), QIcon());
        card.setViewContent(new QLabel(QStringLiteral("avant")));
        card.startEditing();
        card.setViewContent(new QLabel(QStringLiteral("après")));
        card.setEditContent(new QLabel(QStringLiteral("formulaire")));
        QVERIFY(card.isEditing());
    }

    // Deletes the card while its save is suspended. The save must still run to its end once
    // released, without touching the deleted card.
    void cardGoneWhileSavingIsLeftAlone()
    {
        auto* card = new EditableSectionCard(QStringLiteral("Emplacement"), QIcon());
        ScriptedSave save;
        card->setOnSave(save.action());
        card->startEditing();
        bool done = false;
        // The task is moved into a parameter, which lives in this coroutine's frame, so the save
        // stays owned after the card is deleted. `done` is set only if the save ends without
        // throwing.
        auto run = [&done](QCoro::Task<> task) -> QCoro::Task<> {
            co_await std::move(task);
            done = true;
        };
        auto running = run(card->save());
        delete card;
        save.released = true;
        QTRY_VERIFY(done);
    }

    void listsRowsByTheRule_data()
    {
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QList<bool>>("inactive");
        QTest::addColumn<bool>("showInactive");
        QTest::addColumn<int>("rows");
        QTest::newRow("absent list") << true << QList<bool> {} << false << 0;
        QTest::newRow("empty list") << false << QList<bool> {} << false << 0;
        QTest::newRow("every row filtered out")
            << false << QList<bool> { true, true } << false << 0;
        QTest::newRow("inactive hidden")
            << false << QList<bool> { false, true, false } << false << 2;
        QTest::newRow("inactive shown") << false << QList<bool> { false, true, false } << true << 3;
    }

    // Builds the optional list from the flags, one row per flag, and compares what the card lists
    // with the expected count.
    void listsRowsByTheRule()
    {
        QFETCH(bool, absent);
        QFETCH(QList<bool>, inactive);
        QFETCH(bool, showInactive);
        QFETCH(int, rows);
        SectionListCard card(QStringLiteral("Adresses"), QIcon());
        // An empty optional stands for the absent list, while emplace() below makes a present list
        // with no rows; the card must show its empty text for both.
        std::optional<QList<SubRecordRowData>> data;
        if (!absent) {
            data.emplace();
            for (bool flag : inactive)
                data->append(rowData(QStringLiteral("Rue"), QString(), flag));
        }
        // The predicate answers true for a row to keep. With the flags false, true, false it keeps
        // 2 rows when inactive ones are hidden and 3 when they are shown.
        card.setRows(data,
            [showInactive](const SubRecordRowData& row) { return showInactive || !row.inactive; });
        QCOMPARE(card.rows().size(), rows);
        // The empty text follows the rows listed, not the rows given: two inactive rows that are
        // both filtered out still bring it up.
        QCOMPARE(card.isEmptyTextShown(), rows == 0);
        QVERIFY(!card.addButton()->isEnabled());
    }

    // Checks an active row with callbacks and no subtitle, then an inactive one with a subtitle
    // and no callbacks.
    void rowShowsItsTextsAndActions()
    {
        int edits = 0;
        int toggles = 0;
        SubRecordRowData activeData = rowData(QStringLiteral("<b>Rue</b>"), QString(), false);
        activeData.onEdit = [&edits] { ++edits; };
        activeData.onToggle = [&toggles] { ++toggles; };
        SubRecordRow active(activeData);
        QVERIFY(!active.isSubtitleShown());
        QVERIFY(!active.titleFont().strikeOut());
        active.editButton()->click();
        active.toggleButton()->click();
        QCOMPARE(edits, 1);
        QCOMPARE(toggles, 1);

        // Being inactive strikes out both texts and turns the toggle's tooltip into the offer to
        // reactivate. The edit button is disabled here with the row inactive and no onEdit set.
        SubRecordRow inactive(rowData(QStringLiteral("Rue"), QStringLiteral("H2X 1Y4"), true));
        QVERIFY(inactive.titleFont().strikeOut());
        QVERIFY(inactive.isSubtitleShown());
        QVERIFY(inactive.subtitleFont().strikeOut());
        QCOMPARE(inactive.toggleButton()->toolTip(), QStringLiteral("Réactiver"));
        QVERIFY(!inactive.editButton()->isEnabled());
    }

    // The row draws its own texts and marks: the parts keep their places at any width, long
    // texts wrap instead of running under the buttons, and presses and the dot's tooltip reach
    // the part under the pointer.
    void rowPlacesItsParts()
    {
        int edits = 0;
        SubRecordRowData data = rowData(QStringLiteral("12 avenue du Maréchal Foch, bâtiment B, "
                                                       "escalier 3, deuxième étage, porte gauche"),
            QStringLiteral("Lyon 69006"), false);
        data.leading = SubRecordRowData::Dot { Qt::green, QStringLiteral("Autorisé") };
        data.trailing = QStringLiteral("x 3");
        data.onEdit = [&edits] { ++edits; };
        QWidget holder;
        auto* layout = new QVBoxLayout(&holder);
        // Without margins the row can take the holder's full width, and the stretch below it
        // absorbs the spare height, so the row keeps the height that its width asks for.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* row = new SubRecordRow(data, &holder);
        layout->addWidget(row);
        layout->addStretch();
        holder.resize(360, 400);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));

        // A narrower row needs more wrapped lines, so its height has to grow as the width shrinks.
        QVERIFY(row->heightForWidth(300) > row->heightForWidth(900));
        QCOMPARE(row->height(), row->heightForWidth(row->width()));
        const QRect texts = row->textRect();
        const QRect edit = row->editButton()->geometry();
        const QRect toggle = row->toggleButton()->geometry();
        // QRect::right() is the last column inside the rectangle, so a button flush with the edge
        // of a 360 pixel row ends at 359.
        QCOMPARE(toggle.right(), row->width() - 1);
        QVERIFY(edit.right() < toggle.left());
        QVERIFY(texts.left() > 8);
        QVERIFY(texts.right() < edit.left());
        QCOMPARE(toggle.center().y(), row->rect().center().y());

        // The title's wrapped lines are all drawn inside the texts' place.
        QImage image(row->size(), QImage::Format_ARGB32);
        const QColor ground = row->palette().color(QPalette::Window);
        // A new QImage holds undefined pixels, so it is filled with the same colour that the ink
        // is measured against.
        image.fill(ground);
        // Empty render flags leave out the window background and the child widgets, so the buttons
        // can't add ink: only what the row paints itself is in the image.
        row->render(&image, {}, {}, QWidget::RenderFlags());
        // Counts pixel rows, not lines of text: the break ends the scan of a row at its first
        // contrasting pixel.
        int inkLines = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = texts.left(); x <= texts.right(); ++x) {
                if (ReadableInk::contrastRatio(QColor(image.pixel(x, y)), ground) > 2.0) {
                    ++inkLines;
                    break;
                }
            }
        }
        // With a font height of 16, more than 24 pixel rows must hold ink, which a single title
        // line can't fill by itself.
        QVERIFY2(inkLines > 3 * QFontMetrics(row->titleFont()).height() / 2, "lines missing");

        // A click on the texts edits like the button does, while the click at x = 2, left of the
        // texts, must leave the count at 1.
        QTest::mouseClick(row, Qt::LeftButton, {}, texts.center());
        QCOMPARE(edits, 1);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(2, row->height() / 2));
        QCOMPARE(edits, 1);
        // Sending the help event directly skips the hover delay; x = 4 lies in the space left of
        // the texts, where the dot is.
        QHelpEvent help(QEvent::ToolTip, QPoint(4, row->height() / 2),
            row->mapToGlobal(QPoint(4, row->height() / 2)));
        QCoreApplication::sendEvent(row, &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Autorisé"));
        // The tooltip is application-wide, so it is cleared before it can reach a later check.
        QToolTip::hideText();

        // onEdit is still set in `data`, so an unchanged count can only come from the inert texts.
        data.textsInert = true;
        // Declared after its parent, this local row is destroyed first and leaves the holder's
        // children, so it isn't deleted twice. It is in no layout, hence the resize by hand.
        SubRecordRow inert(data, &holder);
        inert.resize(360, inert.heightForWidth(360));
        QTest::mouseClick(&inert, Qt::LeftButton, {}, inert.textRect().center());
        QCOMPARE(edits, 1);
    }

    // Up to 900 a card takes the full width; from 901 two share a line with 24 between them. For
    // 901, (901 - 24) / 2 rounds down to 438 and the second card starts at 438 + 24 = 462; for
    // 1000 the same sum gives 488 and 512.
    void gridWidthRule_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cardWidth");
        QTest::addColumn<int>("secondX");
        QTest::newRow("900: full width") << 900 << 900 << 0;
        QTest::newRow("901: two a line") << 901 << 438 << 462;
        QTest::newRow("1000: 488 each") << 1000 << 488 << 512;
        QTest::newRow("600: full width") << 600 << 600 << 0;
    }

    void gridWidthRule()
    {
        QFETCH(int, width);
        QFETCH(int, cardWidth);
        QFETCH(int, secondX);
        // Checks the bare width calculation first, then the same numbers on real cards placed by
        // the layout.
        QCOMPARE(SectionGridLayout::cardWidth(width), cardWidth);
        QWidget holder;
        auto* grid = new SectionGridLayout(&holder);
        auto* first = new SectionListCard(QStringLiteral("Adresses"), QIcon(), &holder);
        auto* second = new SectionListCard(QStringLiteral("Relations"), QIcon(), &holder);
        grid->addWidget(first);
        grid->addWidget(second);
        holder.resize(width, 800);
        holder.show();
        // The layout may be applied only once events are processed, so the first width is polled;
        // the values after it come from the same pass.
        QTRY_COMPARE(first->width(), cardWidth);
        QCOMPARE(second->width(), cardWidth);
        QCOMPARE(second->x(), secondX);
        // A second card at x = 0 means one card per line, so it has to sit below the first by the
        // grid's spacing; otherwise both share the same top.
        if (secondX == 0)
            QCOMPARE(second->y(), first->height() + SectionGridLayout::spacingPixels);
        else
            QCOMPARE(second->y(), first->y());
    }
};

AUMIRA_TEST(TestSectionCard)
#include "tst_section_card.moc"
