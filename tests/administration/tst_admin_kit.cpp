/*
 * Runs Qt Test cases, several of them table-driven, against small widgets and plain rule
 * functions, with no server or container behind them. A slot whose name ends in _data fills the
 * rows that the slot of the same base name fetches, so each column must keep the name and type of
 * its QFETCH. The widget tests build their own window, holder or card and read back colours,
 * geometry, pixels, tooltips or signals. The rule tests pass in rows and JSON and compare what
 * comes out. The class has no fields, so no slot depends on another having run.
 */
#include "json_compare.h"
#include "test_registry.h"

#include "data/models/json.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/kit/card_flow_layout.h"
#include "presentation/kit/color_picker_dialog.h"
#include "presentation/widgets/admin_frame/admin_card.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <nlohmann/json.hpp>

// The shared pieces of the administration screens: the colour picker, the card grid and the
// frame's rules.
class TestAdminKit : public QObject
{
    Q_OBJECT

private slots:
    void colorTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const char* texts[] = { "#F44336", "#E91E63", "#9C27B0", "#673AB7", "#3F51B5", "#2196F3",
            "#03A9F4", "#00BCD4", "#009688", "#4CAF50", "#8BC34A", "#CDDC39", "#FFEB3B", "#FFC107",
            "#FF9800", "#FF5722", "#795548", "#9E9E9E", "#607D8B", "#000000" };
        // The row names count from 1 while the index column counts from 0: "1 #F44336" carries
        // index 0. The bound is written by hand and must follow the length of `texts`.
        for (int index = 0; index < 20; ++index)
            QTest::addRow("%d %s", index + 1, texts[index])
                << index << QString::fromLatin1(texts[index]);
    }
    // Each disc writes its colour as "#RRGGBB" in upper case, once, and closes the picker.
    void colorTable()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QWidget editor;
        editor.show();
        QStringList written;
        // The callback appends instead of assigning, so a second call for the same click would
        // show as a list of two texts.
        ColorPickerDialog* picker = ColorPickerDialog::open(&editor,
            [&written](QColor color) { written.append(ColorPickerDialog::colorText(color)); });
        // Checked before the indexing below, which would run past the end if there were fewer
        // discs.
        QCOMPARE(picker->swatchButtons().size(), 20);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->windowTitle(), QStringLiteral("Choisir une couleur"));
        picker->swatchButtons()[index]->click();
        QCOMPARE(written, QStringList { text });
        QVERIFY(!picker->isVisible());
        // fromRgba keeps the alpha byte, whereas building a QColor straight from the number would
        // make it opaque whatever it held. A swatch written without its alpha fails here.
        QCOMPARE(QColor::fromRgba(ColorPickerDialog::swatches()[index]).alpha(), 255);
    }

    void pickerClosedWithoutAChoiceWritesNothing()
    {
        QWidget editor;
        editor.show();
        int calls = 0;
        ColorPickerDialog* picker = ColorPickerDialog::open(&editor, [&calls](QColor) { ++calls; });
        // The key is sent to the picker itself, so the result does not depend on which window has
        // the focus.
        QTest::keyClick(picker, Qt::Key_Escape);
        QVERIFY(!picker->isVisible());
        QCOMPARE(calls, 0);
        // QColor::name() writes its digits in lower case, so the upper case has to come from
        // colorText.
        QCOMPARE(ColorPickerDialog::colorText(QColor(QStringLiteral("#ff9800"))),
            QStringLiteral("#FF9800"));
    }

    void cardGridColumns_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        // Cards at most 390 wide, 16 apart.
        QTest::newRow("narrower than a card") << 300 << 1 << 300;
        QTest::newRow("exactly one card") << 390 << 1 << 390;
        // A single card would be 391 wide, over the limit, so a second column opens: (391 - 16) /
        // 2 = 187, the half pixel dropped.
        QTest::newRow("a pixel more") << 391 << 2 << 187;
        // The widest grid that two full cards fill: 2 * 390 + 16 = 796.
        QTest::newRow("exactly two cards") << 796 << 2 << 390;
        QTest::newRow("default window") << 760 << 2 << 372;
        // Three columns would give (1600 - 32) / 3 = 522, over 390, so a fourth is needed: (1600 -
        // 48) / 4 = 388.
        QTest::newRow("wide") << 1600 << 4 << 388;
    }
    void cardGridColumns()
    {
        QFETCH(int, available);
        QFETCH(int, columns);
        QFETCH(int, width);
        CardFlowLayout layout(390, 280);
        QCOMPARE(layout.columnsFor(available), columns);
        QCOMPARE(layout.cardWidthFor(available), width);
        QVERIFY(layout.cardWidthFor(available) <= 390);
    }

    // Every card stands at the place of its index, in lines of the grid's width: after cards are
    // added to a grid laid out, one is taken out, or the grid gets narrower.
    void cardGridPlacesEveryCard_data()
    {
        QTest::addColumn<int>("removed"); // the card taken out, -1: none
        QTest::addColumn<int>("width");
        QTest::newRow("cards added") << -1 << 796;
        QTest::newRow("a card taken out") << 1 << 796;
        QTest::newRow("narrower") << -1 << 390;
    }
    // Lays the grid out twice with a change in between. A place kept from the first pass, or an
    // item left behind by a deleted card, shows in the second.
    void cardGridPlacesEveryCard()
    {
        QFETCH(int, removed);
        QFETCH(int, width);
        QWidget holder;
        auto* grid = new CardFlowLayout(390, 100, &holder);
        QList<QWidget*> cards;
        const auto addCards = [&](int count) {
            for (int index = 0; index < count; ++index) {
                // `holder` is the parent of each card and deletes those still alive at the end;
                // `cards` only records the order in which they were added.
                cards << new QWidget(&holder);
                grid->addWidget(cards.last());
            }
        };
        addCards(3);
        // The first pass, three cards in two columns. It has to come before the next cards are
        // added, as the test is about changing a grid that already has its places.
        grid->setGeometry(QRect(0, 0, 796, grid->heightForWidth(796)));
        addCards(2);
        // Deleting a widget also takes its item out of the layout, and takeAt drops the pointer
        // from the list, so both keep the same order. With index 1 taken out, four of the five
        // cards remain and the later ones move up by one.
        if (removed >= 0)
            delete cards.takeAt(removed);
        grid->setGeometry(QRect(0, 0, width, grid->heightForWidth(width)));
        const int columns = grid->columnsFor(width);
        // The division rounds the number of lines up, and the last line has no gap under it. Five
        // cards in two columns make (5 + 1) / 2 = 3 lines, so 3 * 116 - 16 = 332; in one column
        // they make 5 * 116 - 16 = 564.
        QCOMPARE(grid->heightForWidth(width),
            (int(cards.size()) + columns - 1) / columns * (100 + 16) - 16);
        for (qsizetype index = 0; index < cards.size(); ++index) {
            const int column = int(index) % columns;
            const int line = int(index) / columns;
            QCOMPARE(cards.at(index)->geometry(),
                QRect(column * (grid->cardWidthFor(width) + 16), line * 116,
                    grid->cardWidthFor(width), 100));
        }
    }

    // A deleted row's card is drawn faded, the lines its screen adds after it is made too.
    void deletedCardIsDrawnFaded()
    {
        QWidget window;
        // White and black are the two ends of the grey scale, so the darkest pixel measures the
        // ink directly: 0 for full ink, about 128 for half.
        QPalette look = window.palette();
        look.setColor(QPalette::Window, Qt::white);
        look.setColor(QPalette::WindowText, Qt::black);
        window.setPalette(look);
        window.setAutoFillBackground(true);
        const auto inkOf = [&window](bool deleted) {
            AdminCard card(AppIcon::Glyph::person, QString(), deleted, 0.5, &window);
            // The label is made after the card's constructor has run, so fading only what the
            // constructor built would not reach it. Full blocks give solid areas of ink, where
            // thin letters might be drawn in smoothed greys only.
            auto* line = new QLabel(QStringLiteral("██████"), &card);
            card.body()->addWidget(line);
            card.resize(300, 160);
            card.show();
            const QImage drawn = card.grab(line->geometry()).toImage();
            // Starts at white, the value that a label without any ink would return.
            int darkest = 255;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x)
                    darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
            }
            return darkest;
        };
        // Shown before the cards are made, because a child widget is visible only while its parent
        // is.
        window.show();
        // The reference measure: it shows that full ink does reach 0, so a lighter result for the
        // deleted card comes from the fading.
        QCOMPARE(inkOf(false), 0);
        // Half of the ink over the white behind the card.
        QVERIFY2(std::abs(inkOf(true) - 128) < 16, qPrintable(QString::number(inkOf(true))));
    }

    // The rules read a row only through the two accessors passed in, so a local struct can stand
    // for a model. The codes are Z 90, b 98 and é 233, hence the order Zed, bob, éva.
    void visibleRowsSortByCodes()
    {
        struct Row
        {
            QString name;
            int deleted;
        };
        const QList<Row> rows { { QStringLiteral("bob"), 0 }, { QStringLiteral("Zed"), 0 },
            { QStringLiteral("éva"), 0 }, { QStringLiteral("Anne"), 1 } };
        const auto names = [](const QList<Row>& shown) {
            QStringList out;
            for (const Row& row : shown)
                out.append(row.name);
            return out;
        };
        const auto name = [](const Row& row) { return row.name; };
        const auto deleted = [](const Row& row) { return row.deleted != 0; };
        // Upper case before lower case, accents after: no locale.
        QCOMPARE(names(AdminFrameRules::visibleRows(rows, false, name, deleted)),
            QStringList({ "Zed", "bob", "éva" }));
        // A deleted row takes its place by name among the others; it is not put at the end.
        QCOMPARE(names(AdminFrameRules::visibleRows(rows, true, name, deleted)),
            QStringList({ "Anne", "Zed", "bob", "éva" }));
    }

    // A shared system row offers no button, whatever its state; other rows offer theirs.
    void systemRowsAreLocked_data()
    {
        QTest::addColumn<bool>("system");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("system row") << true << false << QStringList();
        QTest::newRow("deleted system row") << true << true << QStringList();
        QTest::newRow("tenant row") << false << false << QStringList({ "Modifier", "Supprimer" });
        QTest::newRow("deleted tenant row") << false << true << QStringList({ "Restaurer" });
    }
    void systemRowsAreLocked()
    {
        QFETCH(bool, system);
        QFETCH(bool, deleted);
        QFETCH(QStringList, buttons);
        AdminCard card(AppIcon::Glyph::person, QStringLiteral("Ligne"), deleted, 0.6);
        AdminRowActions actions;
        actions.systemRow = system;
        card.addRowActions(actions);
        QStringList shown;
        // findChildren searches the whole card, so a button nested in an inner row is found too.
        // The texts are compared as a list, which makes the order of the buttons count.
        for (QToolButton* button : card.findChildren<QToolButton*>())
            shown.append(button->toolTip());
        QCOMPARE(shown, buttons);
        bool locked = false;
        for (QLabel* label : card.findChildren<QLabel*>())
            locked
                = locked || label->toolTip() == QStringLiteral("Donnée système (non modifiable)");
        QCOMPARE(locked, system);
        // System rows have nothing to click. For the others the first button is "Modifier" on a
        // live row and "Restaurer" on a deleted one, so one of the two spies gets one signal. The
        // spies are made before the click because they record only from then on.
        if (!buttons.isEmpty()) {
            QSignalSpy edits(&card, &AdminCard::editRequested);
            QSignalSpy restores(&card, &AdminCard::restoreRequested);
            card.action(buttons.first())->click();
            QCOMPARE(edits.size() + restores.size(), 1);
        }
    }

    // The map is the whole row with its flag changed and `update_date` added, a key that the row
    // did not have. Passing the time in keeps the expected text fixed.
    void softDeleteKeepsEveryOtherKey()
    {
        const Json row { { "id", 4 }, { "name", "x" }, { "is_deleted", 0 } };
        const Json map = AdminFrameRules::softDeleteMap(
            row, true, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        COMPARE_JSON(map,
            Json({ { "id", 4 }, { "name", "x" }, { "is_deleted", 1 },
                { "update_date", "2026-01-02 03:04:05" } }));
        // An absent value and 0 count alike as a system row, so both forms need their own check.
        QVERIFY(AdminFrameRules::isSystemRow(std::nullopt));
        QVERIFY(AdminFrameRules::isSystemRow(0));
        QVERIFY(!AdminFrameRules::isSystemRow(7));
    }
};

// The include that follows must stay after the class: moc writes the meta-object code of a
// Q_OBJECT class defined in a .cpp file for inclusion there, and without it the link fails.
AUMIRA_TEST(TestAdminKit)
#include "tst_admin_kit.moc"
