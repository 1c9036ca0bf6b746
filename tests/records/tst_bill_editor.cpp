/*
 * Drives real billing dialogs, and in one test a whole billing tab, against a test server that
 * belongs to the fixture, then compares the widgets with the rows the server holds. A typical test
 * opens an editor with open(), types into it, saves with save(), reads the notices from the toast
 * recorder and checks the stored tables. Failures are arranged beforehand: the server is told to
 * refuse, delay or lose coming replies, and the file picker and the confirmation dialog get their
 * answers queued before the click that needs them. The fixture, the source and the editor are made
 * and dropped around every test row, so bill numbers and row counts start from an empty store.
 */
#include "billing_fixture.h"
#include "finished_replies.h"
#include "focus_walk.h"
#include "test_registry.h"

#include "data/providers/auth_notifier.h"
#include "data/providers/bill_editor_source.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/session_notifier.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/search_field.h"
#include "presentation/widgets/message_area.h"
#include "presentation/widgets/record_tabs/billing/bill_account_picker.h"
#include "presentation/widgets/record_tabs/billing/bill_attachments_panel.h"
#include "presentation/widgets/record_tabs/billing/bill_draft.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_line_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_party_picker.h"
#include "presentation/widgets/record_tabs/billing/bill_row.h"
#include "presentation/widgets/record_tabs/billing/bill_totals.h"
#include "presentation/widgets/record_tabs/billing/billing_tab.h"
#include "presentation/widgets/toast_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

namespace {

// The exact text of the green notice, compared as a one-element list, so a second green notice
// fails a test too. The same words are expected when the bill has no document at all.
const QString billSavedMessage = QStringLiteral("Facture et documents enregistrés");

// Reads a whole number from a column that may come as a JSON string or as a JSON number. A missing
// key, a null or a text that does not start with a number throws, so this is for columns known to
// be filled.
int billIntAt(const Json& row, const char* key)
{
    return row.at(key).is_string() ? std::stoi(row.at(key).get<std::string>())
                                   : row.at(key).get<int>();
}

} // namespace

// The bill editor against the test server: the bill and its lines saved, read back with the same
// totals, edited and removed; attachments saved once and a removed one stored deleted; a failed
// save told and finished by a second try; the number proposal; the question before closing with
// changes; the amounts typed in a line; the pickers' searches.
class TestBillEditor : public QObject
{
    Q_OBJECT

private:
    // Declared in order of dependence: the source is built on the fixture's container, and the
    // editor on both. Members are destroyed in reverse, so the editor goes first even if cleanup()
    // did not run.
    std::unique_ptr<BillingFixture> m_fixture;
    std::unique_ptr<BillEditorSource> m_source;
    // The editor last made by open(). It stays alive after its window closes, so a test can still
    // read its fields and total after a successful save. The next open() destroys it.
    std::unique_ptr<BillEditDialog> m_editor;

    // Valid between init() and cleanup() only. Qt Test runs a _data function before init(), when
    // this pointer is null, so a _data function must describe its rows without the fixture, the
    // source or the toasts.
    BillingFixture& fixture() { return *m_fixture; }
    BillEditorSource* source() { return m_source.get(); }
    ToastRecorder& toasts() { return m_fixture->env().toasts(); }

    // Builds and shows an editor on the fixture's contact, and keeps it in m_editor. With no bill
    // given it edits a new one. The pointer returned by an earlier call dangles after this one,
    // which is why the tests assign the new result to the same variable. The default start value
    // of 0 leads to the number 000001 in an empty store.
    BillEditDialog* open(std::optional<Bill> bill = std::nullopt, bool isExpense = false,
        int isQuote = 0, QString startValue = QStringLiteral("0"))
    {
        // Noted before the bill is moved into the input, so the wait below does not depend on a
        // moved-from optional.
        const bool isNew = !bill;
        BillEditorInput input;
        input.record = fixture().contact();
        input.bill = std::move(bill);
        input.isExpense = isExpense;
        input.isQuote = isQuote;
        input.startValue = std::move(startValue);
        // The new dialog is constructed before the assignment destroys the previous one, so for a
        // moment both exist.
        m_editor
            = std::make_unique<BillEditDialog>(&fixture().container(), source(), std::move(input));
        // The wait needs the event loop to bring the server's answer. A missing number is only a
        // warning here, because QVERIFY uses a bare return and cannot stand in a function that
        // returns a pointer; the test's own checks then tell the failure.
        m_editor->show();
        // A new bill's number proposal (and the width setting it may store) comes first.
        if (isNew
            && !QTest::qWaitFor([this] { return !m_editor->billNoField()->text().isEmpty(); },
                TestWaits::receiptMs))
            qWarning("No bill number was proposed");
        return m_editor.get();
    }

    // Clicks the save button and waits for the save to end, whether it succeeded or not: the
    // caller checks the outcome. A failed check in here returns from this helper only, and the
    // calling test runs on, already marked as failed.
    void save(BillEditDialog* editor)
    {
        // Cleared first, so what the caller compares afterwards comes from this save and not from
        // an earlier one in the same test.
        toasts().clear();
        editor->saveButton()->click();
        // The save must have begun within the click itself. Without this check the wait below
        // would pass at once on an editor that never started to save.
        QVERIFY(editor->isSaving());
        QTRY_VERIFY(!editor->isSaving());
    }

private slots:
    // Qt Test calls this before each row of a data-driven test as well, so rows cannot see each
    // other's bills. The source is made second because it takes the fixture's container.
    void init()
    {
        m_fixture = std::make_unique<BillingFixture>();
        m_source = std::make_unique<BillEditorSource>(&fixture().container());
    }
    // The reverse of init(): the editor holds the source and the container, the source holds the
    // container, and the container lives in the fixture. Dropping the fixture first would leave
    // the other two with dangling pointers.
    void cleanup()
    {
        m_editor.reset();
        m_source.reset();
        m_fixture.reset();
    }

    // Follows one bill through three editors: created with three lines, reopened and changed, then
    // reopened once more. The row ids kept from the first save show later which stored line was
    // removed.
    void savesLinesAndReadsThemBack()
    {
        BillEditDialog* editor = open();
        QTRY_COMPARE(editor->billNoField()->text(), QStringLiteral("000001"));
        editor->nameField()->setText(QStringLiteral("Séances"));
        fixture().addLine(editor, QStringLiteral("Consultation"), QStringLiteral("1"),
            QStringLiteral("100"), true);
        // The price is typed with a decimal comma, as a French keyboard gives it, and must be
        // stored as 12.5.
        fixture().addLine(
            editor, QStringLiteral("Suivi"), QStringLiteral("2"), QStringLiteral("12,50"), true);
        fixture().addLine(
            editor, QStringLiteral("Dossier"), QStringLiteral("1"), QStringLiteral("15"), false);
        // Taxed lines make 100 + 2 x 12.50 = 125, the untaxed one adds 15, so the subtotal is 140.
        // The taxes on 125 are 6.25 and 12.47 (12.46875 rounded), and 140 + 6.25 + 12.47 = 158.72.
        // The text is kept to compare with the reopened bill.
        const QString total = editor->totalText();
        QCOMPARE(total, QStringLiteral("TOTAL : 158.72 $"));
        save(editor);
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        QVERIFY(!editor->isVisible());

        const std::vector<Json> bills = fixture().rows("account.bill");
        QCOMPARE(bills.size(), 1u);
        // The id is the server's, unknown beforehand; each stored line must point to it.
        const int billId = bills.front().at("id").get<int>();
        // On a sale the contact stands in id_company and resource_company, even when it is a
        // person. An expense uses the other pair, id_customer and resource, as
        // savesAnExpenseOnTheRecordSide checks.
        QCOMPARE(billIntAt(bills.front(), "id_company"), BillingFixture::contactId);
        QCOMPARE(textOf(bills.front(), "resource_company"), QStringLiteral("person"));
        QCOMPARE(textOf(bills.front(), "billno"), QStringLiteral("000001"));
        const std::vector<Json> lines = fixture().rows("product.item_resource");
        QCOMPARE(lines.size(), 3u);
        for (const Json& line : lines) {
            QCOMPARE(line.at("id_bill").get<int>(), billId);
            QCOMPARE(textOf(line, "resource"), QStringLiteral("billing"));
        }
        QCOMPARE(textOf(lines.at(1), "item_name"), QStringLiteral("Suivi"));
        QCOMPARE(lines.at(1).at("quantity").get<int>(), 2);
        QCOMPARE(lines.at(1).at("price").get<double>(), 12.5);
        // The third line was added with its tax box off, which is stored as 0.
        QCOMPARE(lines.at(2).at("taxe").get<int>(), 0);

        // Read back, the bill shows the same lines and totals.
        QList<Bill> stored = fixture().readBills();
        QCOMPARE(stored.size(), 1);
        editor = open(stored.first());
        QCOMPARE(editor->lineTable()->rowCount(), 3);
        // Columns used by these tests: 0 the name, 2 the quantity, 3 the unit price, 4 the tax
        // box, 5 the line's total and 6 the delete button. The quantity is stored as the whole
        // number 2 and shown as 2.0.
        QCOMPARE(editor->lineTable()->item(1, 2)->text(), QStringLiteral("2.0"));
        QCOMPARE(editor->lineTable()->item(1, 3)->text(), QStringLiteral("12.50 $"));
        QCOMPARE(editor->lineTable()->item(2, 4)->checkState(), Qt::Unchecked);
        QCOMPARE(editor->totalText(), total);

        // Edited: one line removed, one added; the others keep their rows.
        editor->removeLine(1);
        fixture().addLine(
            editor, QStringLiteral("Atelier"), QStringLiteral("3"), QStringLiteral("10"), true);
        // This save must update the stored bill: the check below still finds one row in
        // account.bill, not two.
        save(editor);
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        QCOMPARE(fixture().rows("account.bill").size(), 1u);
        // A removed line is marked, not erased, and rows() counts marked rows too: three first
        // lines plus the added one make 4. The removed one is then looked up by the id it had
        // after the first save.
        QCOMPARE(fixture().rows("product.item_resource").size(), 4u);
        QCOMPARE(fixture()
                     .storedRow("product.item_resource", lines.at(1).at("id").get<int>())
                     ->at("is_deleted")
                     .get<int>(),
            1);
        stored = fixture().readBills();
        editor = open(stored.first());
        // Names are read in table order, so this checks the order as well: the kept lines first,
        // the added one last, with no gap where the removed line stood.
        QStringList names;
        for (int row = 0; row < editor->lineTable()->rowCount(); ++row)
            names.append(editor->lineTable()->item(row, 0)->text());
        QCOMPARE(names, (QStringList { "Consultation", "Dossier", "Atelier" }));
        // Now 100 + 15 + 3 x 10 = 145, of which 130 is taxed. The taxes are 6.50 and 12.97
        // (12.9675 rounded), which makes 164.47.
        QCOMPARE(editor->totalText(), QStringLiteral("TOTAL : 164.47 $"));
        // The stored total is compared too, since the editor's text could be right while the bill
        // kept the total of its first save.
        QCOMPARE(moneyText(*stored.first().total), QStringLiteral("164.47 $"));
    }

    // The amounts the editor shows are each to the cent and its parts make its total; the bill
    // is stored with those amounts, written without binary noise, and its lines with their
    // totals to the cent.
    void shownAmountsAddUp_data()
    {
        // Each line is written as quantity, price and a flag, parted by spaces: t for taxed,
        // anything else for untaxed. So no part may hold a space itself.
        QTest::addColumn<QStringList>("lines");
        // The four amounts in the order shown: subtotal, first tax, second tax, total.
        QTest::addColumn<QStringList>("shown");
        // Shows why the parts are rounded before they are added. The taxes on 362.50 are 18.125
        // and 36.159375. Rounded first, they give 362.50 + 18.13 + 36.16 = 416.79; added first and
        // rounded last, they would give 416.78, a cent off the amounts above it.
        QTest::newRow("a quote of 5 x 72.50")
            << QStringList { "5 72,50 t" } << QStringList { "362.50", "18.13", "36.16", "416.79" };
        QTest::newRow("100 taxed: 9.975 of tax shows 9.98")
            << QStringList { "1 100 t" } << QStringList { "100.00", "5.00", "9.98", "114.98" };
        QTest::newRow("a tax of binary noise")
            << QStringList { "1 155,20 t" } << QStringList { "155.20", "7.76", "15.48", "178.44" };
        // Only 30.49 + 0.30 = 30.79 is taxed, giving 1.54 and 3.07. The subtotal also takes the
        // untaxed 39.98, so 70.77 + 1.54 + 3.07 = 75.38.
        QTest::newRow("taxed and untaxed lines") << QStringList { "1 30,49 t", "3 0,10 t",
            "2 19,99 n" } << QStringList { "70.77", "1.54", "3.07", "75.38" };
    }
    // Checks the same four amounts in two places, the editor's labels and the stored bill, for a
    // quote rather than a plain sale.
    void shownAmountsAddUp()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, shown);
        BillEditDialog* editor = open(std::nullopt, false, 1);
        for (const QString& line : lines) {
            const QStringList parts = line.split(QLatin1Char(' '));
            fixture().addLine(editor, QStringLiteral("Séance"), parts[0], parts[1],
                parts[2] == QLatin1String("t"));
        }
        // "Sous-total : 362.50 $" and the like, in the order shown.
        QStringList amounts;
        // The labels are found by the start of their text, so the captions must stay as the editor
        // writes them, rates included. The outer loop runs over the captions, which fixes the
        // order of the amounts whatever the order of the labels.
        for (const QString& caption :
            { QStringLiteral("Sous-total : "), QStringLiteral("TPS (5%) : "),
                QStringLiteral("TVH (9.975%) : "), QStringLiteral("TOTAL : ") }) {
            for (const QLabel* label : editor->findChildren<QLabel*>()) {
                if (label->text().startsWith(caption))
                    amounts << label->text().mid(caption.size()).chopped(2);
            }
        }
        // Comes before the indexing below: a label missing or found twice changes the length of
        // the list, and the failed comparison then leaves the test before amounts[3] is read.
        QCOMPARE(amounts, shown);
        // The sum is made in whole cents, since adding the doubles could miss by a last bit. For
        // the first row: 36250 + 1813 + 3616 = 41679.
        const auto cents = [](const QString& amount) { return qRound64(amount.toDouble() * 100); };
        QCOMPARE(cents(amounts[0]) + cents(amounts[1]) + cents(amounts[2]), cents(amounts[3]));

        save(editor);
        const std::vector<Json> bills = fixture().rows("account.bill");
        QCOMPARE(bills.size(), 1u);
        // Stored as written: at most the cents, read back as the amounts shown.
        QStringList stored;
        for (const char* key : { "totalht", "taxe1", "taxe2", "total" }) {
            const QString text = textOf(bills.front(), key);
            // Everything after the first point is counted; a text without a point gives an empty
            // section and passes. The check is on the stored text itself, because formatting it to
            // two decimals on the next line would hide any extra digits.
            QVERIFY2(text.section(QLatin1Char('.'), 1).size() <= 2, qPrintable(text));
            stored << QString::number(text.toDouble(), 'f', 2);
        }
        QCOMPARE(stored, shown);
        for (const Json& line : fixture().rows("product.item_resource")) {
            const double total = line.at("total").get<double>();
            // A total with a part of a cent fails: 0.125 would be compared with 0.13. QCOMPARE
            // allows a tiny relative difference between doubles, so this is about cents and not
            // about the last bits.
            QCOMPARE(total, static_cast<double>(qRound64(total * 100)) / 100);
        }
    }

    // A refusal of "Ajouter un produit", a modal dialog over the editor, shows in that dialog,
    // above its controls, not behind it at the bottom of the main window.
    void refusalShowsAboveTheOpenDialog_data()
    {
        // Each row has one bad field and one good one, so the message can come from the bad field
        // alone.
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("a quantity of 1,5") << "1,5"
                                           << "10"
                                           << "La quantité doit être un nombre entier";
        QTest::newRow("a price that is no number") << "1"
                                                   << "dix"
                                                   << "Le prix doit être un nombre";
    }
    void refusalShowsAboveTheOpenDialog()
    {
        // The checks made while the line dialog is open write into a list instead of failing on
        // the spot, because a QVERIFY inside the callback would return from the callback and leave
        // the dialog open. The list must end up holding the message and nothing else.
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, message);
        // Stands in for the main window with its message area, which is where a notice would
        // appear if it did not follow the dialog.
        QWidget window;
        window.resize(1200, 900);
        MessageArea messages(&window);
        window.show();
        BillEditDialog* editor = open();
        QStringList seen;
        bool answered = false;
        // Registered before the click that opens the dialog. The callback holds references to
        // locals of this test, so the test has to wait for it to finish before it returns.
        fixture().env().dialogOpener().whenOpens<BillLineDialog>([&](BillLineDialog* dialog) {
            dialog->searchField()->setText(QStringLiteral("Séance"));
            dialog->quantityField()->setText(quantity);
            dialog->priceField()->setText(price);
            dialog->addButton()->click();
            if (QApplication::activeModalWidget() != dialog)
                seen << QStringLiteral("the dialog is not the modal window");
            for (const ToastBar* toast : dialog->findChildren<ToastBar*>()) {
                if (!toast->isVisible())
                    continue;
                seen << toast->text();
                // The notice has to lie wholly inside the dialog; one that is partly cut off by
                // the edge counts as outside.
                if (!dialog->rect().contains(toast->geometry()))
                    seen << QStringLiteral("outside the dialog");
                // Among sibling widgets Qt draws later children over earlier ones, and raise()
                // moves a widget to the end of the list. Being last therefore means that no
                // control covers the notice.
                if (toast->parentWidget()->children().last() != toast)
                    seen << QStringLiteral("under the dialog's controls");
            }
            // The same notice must not also be shown in the window underneath.
            for (const ToastBar* toast : window.findChildren<ToastBar*>()) {
                if (toast->isVisible())
                    seen << QStringLiteral("behind, in the window: ") + toast->text();
            }

            // Closed once the user agrees to drop what was typed.
            fixture().env().dialogs().queueConfirmation(true);
            // Queued just above, the answer is ready when reject() asks about the typed text.
            // Without an accepted question the dialog would stay open and keep the editor blocked.
            dialog->reject();
            answered = true;
        });
        editor->addLineButton()->click();
        // Without this, a dialog that was never opened would leave the list empty for a reason the
        // final comparison could not tell.
        QTRY_VERIFY(answered);
        // The recorder stays empty here because the message area shows the notice. In
        // refusesAmountsThatAreNotNumbers, where no such area exists, the same refusals reach the
        // recorder.
        QVERIFY(toasts().toasts().isEmpty());
        QCOMPARE(seen, QStringList { message });
    }

    // Each line's delete button removes its own line, also once the lines above it have moved
    // up; the totals follow and the save stores only the lines left.
    void removesTheLineOfTheButtonPressed()
    {
        // After the first line is removed, every row number below it is one lower. A button that
        // remembered the row it was created with would then remove the wrong line or none.
        BillEditDialog* editor = open();
        QTRY_COMPARE(editor->billNoField()->text(), QStringLiteral("000001"));
        fixture().addLine(editor, QStringLiteral("Consultation"), QStringLiteral("1"),
            QStringLiteral("100"), true);
        fixture().addLine(
            editor, QStringLiteral("Suivi"), QStringLiteral("2"), QStringLiteral("10"), false);
        fixture().addLine(
            editor, QStringLiteral("Dossier"), QStringLiteral("1"), QStringLiteral("15"), false);
        QTableWidget* table = editor->lineTable();
        // Looks the button up at the moment of the click, by its present row. A pointer kept from
        // before a removal could belong to a row that is gone.
        const auto removeButton
            = [table](int row) { return qobject_cast<QPushButton*>(table->cellWidget(row, 6)); };
        removeButton(0)->click();
        QCOMPARE(table->rowCount(), 2);
        // Row 1 is now "Dossier", which was row 2 before the first removal. "Suivi" must be the
        // one left, with 2 x 10 = 20.
        removeButton(1)->click();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Suivi"));
        QCOMPARE(table->item(0, 5)->text(), QStringLiteral("20.00 $"));
        QCOMPARE(editor->totalText(), QStringLiteral("TOTAL : 20.00 $"));

        fixture().addLine(
            editor, QStringLiteral("Atelier"), QStringLiteral("1"), QStringLiteral("5"), false);
        // A line added after removals goes to the row after the last one left, and its amount
        // joins the total: 20 + 5 = 25, with no tax on either.
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Atelier"));
        QCOMPARE(editor->totalText(), QStringLiteral("TOTAL : 25.00 $"));
        save(editor);
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        QStringList stored;
        for (const Json& line : fixture().rows("product.item_resource"))
            stored.append(textOf(line, "item_name"));
        // rows() also returns rows marked as deleted, so this shows that the two lines removed
        // before the first save were not sent at all.
        QCOMPARE(stored, (QStringList { "Suivi", "Atelier" }));
    }

    // An expense swaps the two sides of the bill: the contact goes to id_customer and resource,
    // and the other side, left unfilled here, is stored as 0 with the kind "company". It also
    // shows that a bill without any line can be saved.
    void savesAnExpenseOnTheRecordSide()
    {
        BillEditDialog* editor = open(std::nullopt, true);
        QCOMPARE(editor->kindBadge(), QStringLiteral("DÉPENSE"));
        save(editor);
        const Json bill = fixture().rows("account.bill").front();
        QCOMPARE(billIntAt(bill, "id_customer"), BillingFixture::contactId);
        QCOMPARE(textOf(bill, "resource"), QStringLiteral("person"));
        QCOMPARE(billIntAt(bill, "id_company"), 0);
        QCOMPARE(textOf(bill, "resource_company"), QStringLiteral("company"));
        // The billing tab's query finds it on the contact.
        QCOMPARE(fixture().readBills().size(), 1);
    }

    // The quantity and the price have different rules: a quantity must be whole, so 1,5 is
    // refused, while a price with a decimal comma is accepted in savesLinesAndReadsThemBack.
    void refusesAmountsThatAreNotNumbers_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("fraction of a quantity") << "1,5"
                                                << "10"
                                                << "La quantité doit être un nombre entier";
        QTest::newRow("quantity not a number") << "deux"
                                               << "10"
                                               << "La quantité doit être un nombre entier";
        QTest::newRow("price not a number") << "1"
                                            << "douze"
                                            << "Le prix doit être un nombre";
    }
    // Works on the line dialog alone, shown without a modal loop, so the click returns here and
    // the result can be read directly.
    void refusesAmountsThatAreNotNumbers()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, message);
        BillLineDialog dialog(source());
        dialog.show();
        dialog.quantityField()->setText(quantity);
        dialog.priceField()->setText(price);
        dialog.addButton()->click();
        QCOMPARE(toasts().messages(ToasterColor::orange), QStringList { message });
        QVERIFY(dialog.isVisible());
        // Rejected is also the value of a dialog that has not been closed yet. Together with the
        // check that it is still visible, it shows that the refused line was not accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Opens the same bill three times: the document is added, then left alone, then removed. The
    // number of stored documents stays at 1 throughout, which rules out a second copy as well as
    // an erased row.
    void savesAttachmentsOnceAndRemovesStoredOnes()
    {
        BillEditDialog* editor = open();
        // The answer of the file picker is queued before the click, since the click is what asks
        // for the file.
        fixture().env().filePicker().queuePick(PickedFile { "scan.pdf", "%PDF-1.4 scan" });
        editor->addAttachmentButton()->click();
        // The preview button appears once the picked file has been taken in, which may be after
        // the click has returned.
        QTRY_COMPARE(editor->attachmentPreviewButtons().size(), 1);
        save(editor);
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        std::vector<Json> documents = fixture().rows("public.document");
        QCOMPARE(documents.size(), 1u);
        const int billId = fixture().rows("account.bill").front().at("id").get<int>();
        QCOMPARE(textOf(documents.front(), "resource"), QStringLiteral("billing"));
        QCOMPARE(documents.front().at("id_resource").get<int>(), billId);
        QCOMPARE(textOf(documents.front(), "name"), QStringLiteral("scan.pdf"));
        QCOMPARE(textOf(documents.front(), "resource_name"), QStringLiteral("Facture 000001"));
        // The file travels as base64 text; it is decoded to compare the bytes themselves.
        QCOMPARE(QByteArray::fromBase64(textOf(documents.front(), "byte_document").toLatin1()),
            QByteArray("%PDF-1.4 scan"));

        // Saved again, the stored attachment is not sent again.
        editor = open(fixture().readBills().first());
        QCOMPARE(editor->attachmentPreviewButtons().size(), 1);
        // A change to the bill itself, so that this save has something to store besides the
        // untouched document.
        editor->nameField()->setText(QStringLiteral("Renommée"));
        save(editor);
        QCOMPARE(fixture().rows("public.document").size(), 1u);

        // Removed in the editor, it is stored deleted and no longer comes with the bill.
        editor = open(fixture().readBills().first());
        // Nothing is sent by this click; the removal reaches the server with the save that
        // follows.
        editor->attachmentRemoveButtons().first()->click();
        save(editor);
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        // The row is still there but is marked as deleted: rows() counts it, activeRows() does
        // not.
        QCOMPARE(fixture().rows("public.document").size(), 1u);
        QVERIFY(fixture().activeRows("public.document").empty());
        QVERIFY(fixture().readBills().first().lstDocuments->isEmpty());
    }

    // A bill with a thousand documents opens its editor with a first batch of rows; scrolling
    // the editor builds the rest, and a save keeps every document.
    void longAttachmentListIsBuiltAsTheEditorIsScrolled()
    {
        // Far more than one batch, so an editor that built every row at once would be seen in the
        // first check.
        constexpr int count = 1000;
        fixture().seedBill(1);
        // The thousand rows are inserted as one unit, before any editor reads the bill. They carry
        // the bill's id 1 and the resource "billing", which is what ties them to it.
        fixture().server().store().atomically([&] {
            for (int id = 1; id <= count; ++id)
                fixture().server().store().insert("public.document",
                    { { "id", id }, { "id_client", BillingFixture::tenant }, { "is_deleted", 0 },
                        { "resource", "billing" }, { "id_resource", 1 },
                        { "name", "scan" + std::to_string(id) + ".pdf" } });
        });
        BillEditDialog* editor = open(fixture().readBills().first());
        // Gives the event loop time to build more rows if the panel did so without being scrolled.
        // The count after it is then the number of rows that are built unasked.
        QTest::qWait(50);
        const qsizetype first = editor->attachmentPreviewButtons().size();
        QVERIFY2(first > 0 && first <= BillAttachmentsPanel::batchSize,
            qPrintable(QString::number(first)));

        QScrollArea* scroll = editor->findChild<QScrollArea*>();
        // findChild() returns the first scroll area it meets, so this makes sure it is the one
        // that holds the attachment rows before its bar is used.
        QVERIFY(
            scroll && scroll->widget()->isAncestorOf(editor->attachmentPreviewButtons().first()));
        QScrollBar* bar = scroll->verticalScrollBar();
        // Each new batch makes the content taller and moves the bar's maximum, so the bar is sent
        // to the end again on every turn. The limit of 20,000 turns ends the loop if rows stop
        // coming, and the comparison after it then fails with the count reached.
        for (int turn = 0; turn < 20 * count && editor->attachmentPreviewButtons().size() < count;
             ++turn) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(editor->attachmentPreviewButtons().size(), count);
        // The last row shows that the batches kept the order of the stored documents.
        QCOMPARE(editor->attachmentPreviewButtons().last()->text(),
            QStringLiteral("scan1000.pdf  —  Cliquez pour prévisualiser"));

        // Only the name differs, so any document lost by the save would come from the way the long
        // list is handled.
        editor->nameField()->setText(QStringLiteral("Renommée"));
        save(editor);
        QCOMPARE(fixture().activeRows("public.document").size(), std::size_t(count));
        QCOMPARE(fixture().readBills().first().lstDocuments->size(), count);
    }

    // The bill and its attachment are sent in separate requests, so the first can be stored while
    // the second fails. The editor has to remember that, or the next try would create a second
    // bill.
    void tellsAFailedAttachmentAndFinishesOnTheNextTry()
    {
        BillEditDialog* editor = open();
        fixture().env().filePicker().queuePick(PickedFile { "devis.png", "\x89PNG...." });
        editor->addAttachmentButton()->click();
        QTRY_COMPARE(editor->attachmentPreviewButtons().size(), 1);
        // The bill goes through, its attachment is refused.
        fixture().server().delayNext("/object/save", std::chrono::milliseconds(0));
        // Both orders to the server concern the same path and are taken in turn: the delay of zero
        // milliseconds goes to the bill's request, the failure to the attachment's request after
        // it.
        fixture().server().failNext("/object/save", 500);
        save(editor);
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
        // The notice names the document and not the bill, since the bill was stored.
        QCOMPARE(toasts().messages(ToasterColor::red),
            QStringList { "Erreur sauvegarde : non enregistré : le document « devis.png ». Le "
                          "serveur a rencontré une erreur (500)." });
        QVERIFY(editor->isVisible());
        QCOMPARE(fixture().rows("account.bill").size(), 1u);
        QVERIFY(fixture().rows("public.document").empty());

        // The second try updates the same bill and stores the attachment once.
        save(editor);
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        QCOMPARE(fixture().rows("account.bill").size(), 1u);
        QCOMPARE(fixture().rows("public.document").size(), 1u);
    }

    // An empty red text marks the refusal that is told as an ended session instead of a red
    // notice; the test reads its expectations from that.
    void tellsARefusedSave_data()
    {
        QTest::addColumn<bool>("lineRefused");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("red");
        const QString bill = QStringLiteral("Erreur sauvegarde : non enregistré : la facture. ");
        QTest::newRow("bill, 500")
            << false << 500 << bill + "Le serveur a rencontré une erreur (500).";
        // A reason written by the server replaces the general sentence about an error; with status
        // 500 the general sentence stays.
        QTest::newRow("bill, 403 with a reason") << false << 403 << bill + "Factures verrouillées";
        QTest::newRow("bill, 401") << false << 401 << QString();
        QTest::newRow("line, 500")
            << true << 500 << bill + "Le serveur a rencontré une erreur (500).";
        // The line is named by its description, "Première visite", although the server picks the
        // refused row by its item name, "Consultation". The 500 row above carries the same server
        // reason, which the notice leaves out.
        QTest::newRow("line, 400 with a reason")
            << true << 400
            << bill + "La ligne « Première visite » n'est pas enregistrée : Prix hors barème";
    }

    // A refused save shows no success and keeps the editor open as typed; it is told once: a red
    // notice in words, or the session announcement naming the bill.
    void tellsARefusedSave()
    {
        QFETCH(bool, lineRefused);
        QFETCH(int, status);
        QFETCH(QString, red);
        BillEditDialog* editor = open();
        editor->nameField()->setText(QStringLiteral("Séances"));
        fixture().addLine(editor, QStringLiteral("Consultation"), QStringLiteral("1"),
            QStringLiteral("60"), true, QStringLiteral("Première visite"));
        testserver::TestServer& server = fixture().server();
        // Three ways to be refused: one line of the bill by its content, the whole request with a
        // reason in its body, or the whole request with a bare status.
        if (lineRefused)
            server.refuseNextRow(
                "product.item_resource", "item_name", "Consultation", status, "Prix hors barème");
        else if (status == 403)
            server.replyNext("/object/save",
                { 403, R"({"type":"error","success":false,"message":"Factures verrouillées"})" });
        else
            server.failNext("/object/save", status);
        save(editor);
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
        QCOMPARE(toasts().messages(ToasterColor::red),
            red.isEmpty() ? QStringList() : QStringList { red });
        // Compares two booleans, so it works in both directions: status 401 must put the session
        // in the refused state, and no other row may do so.
        QCOMPARE(fixture().container().sessionProvider()->state() == SessionState::SessionRefused,
            red.isEmpty());
        // For an ended session the name of the bill is kept as unsaved work, so the announcement
        // can say what was not stored.
        if (red.isEmpty())
            QCOMPARE(fixture().container().failureReporter()->unsavedWork(),
                QStringList { "la facture « Séances »" });
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->nameField()->text(), QStringLiteral("Séances"));
        QCOMPARE(editor->lineTable()->rowCount(), 1);
        // The bill goes with its lines or not at all.
        QVERIFY(fixture().rows("account.bill").empty());
        // Also true when only the line was refused: the bill's own row must not stay behind
        // without its line.
        QVERIFY(fixture().rows("product.item_resource").empty());
    }

    // A line refused by the server, then each way out of the editor: a new bill is not stored at
    // all, an existing one stays as it was, and every stored bill holds the totals of its stored
    // lines.
    void aRefusedLineLeavesTheBillAsStored_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("way");
        // Two kinds of bill and four ways out make eight rows. The text of the way is what the
        // test later branches on, so the words here and there must stay the same.
        for (const bool existing : { false, true }) {
            for (const char* way : { "ANNULER", "click outside", "tab closed", "sign-out" })
                QTest::newRow(
                    qPrintable(QString(existing ? "existing bill, " : "new bill, ") + way))
                    << existing << QString::fromLatin1(way);
        }
    }
    void aRefusedLineLeavesTheBillAsStored()
    {
        QFETCH(bool, existing);
        QFETCH(QString, way);
        if (existing) {
            // The stored totals agree with the single untaxed line inserted next, 1 x 40. The last
            // check of the test compares totals and lines, so the starting state has to be right
            // already.
            fixture().seedBill(1, { { "totalht", "40.0" }, { "total", "40.0" } });
            fixture().server().store().insert("product.item_resource",
                { { "id", 10 }, { "id_client", BillingFixture::tenant }, { "is_deleted", 0 },
                    { "id_bill", 1 }, { "resource", "billing" }, { "item_name", "Séance" },
                    { "description", "Ligne D" }, { "quantity", 1 }, { "price", 40.0 },
                    { "taxe", 0 } });
        }
        // The editor is opened from a real tab here and belongs to it, so closing the tab or
        // signing out takes the editor along. m_editor plays no part in this test.
        auto tab = std::make_unique<BillingTab>(
            &fixture().container(), fixture().contact(), QStringLiteral("billing_con_5"));
        tab->resize(900, 700);
        tab->show();
        // Waits for a request to have been made and then for the loading to end. The loading flag
        // alone could still be false because loading had not started.
        QTRY_VERIFY(fixture().server().callCount("/objects") > 0 && !tab->isLoading());
        if (existing)
            tab->saleRows().first()->editButton()->click();
        else
            tab->newSaleButton()->click();
        QTRY_VERIFY(tab->currentEditor());
        // A guarded pointer: it turns null when the editor is deleted, which is how the last two
        // ways out are checked.
        const QPointer<BillEditDialog> editor = tab->currentEditor();
        if (!existing) {
            QTRY_VERIFY(!editor->billNoField()->text().isEmpty());
            // Gives a new bill the same first line that the existing one already has, so both
            // kinds reach the save with two lines.
            fixture().addLine(editor, QStringLiteral("Séance"), QStringLiteral("1"),
                QStringLiteral("40"), true, QStringLiteral("Ligne D"));
        }
        fixture().addLine(editor, QStringLiteral("Atelier"), QStringLiteral("1"),
            QStringLiteral("25"), true, QStringLiteral("Ligne E"));
        // Taken just before the save and compared whole later, so a change in any column shows,
        // not only a change in the number of rows.
        const std::vector<Json> bills = fixture().rows("account.bill");
        const std::vector<Json> lines = fixture().rows("product.item_resource");
        // Refuses the added line by its description. The line before it is valid, and it must not
        // be stored on its own.
        fixture().server().refuseNextRow(
            "product.item_resource", "description", "Ligne E", 500, "panne");
        save(editor);
        QCOMPARE(toasts().messages(ToasterColor::red),
            QStringList { "Erreur sauvegarde : non enregistré : la facture. Le serveur a "
                          "rencontré une erreur (500)." });
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->lineTable()->rowCount(), 2);
        QVERIFY(fixture().rows("account.bill") == bills);
        QVERIFY(fixture().rows("product.item_resource") == lines);

        if (way == QLatin1String("ANNULER")) {
            // The typed lines are dropped once the user agrees.
            fixture().env().dialogs().queueConfirmation(true);
            // The button is found by its label because the editor is used here through its visible
            // controls.
            for (QPushButton* button : editor->findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("ANNULER"))
                    button->click();
            }
            QTRY_VERIFY(!editor->isVisible());
        } else if (way == QLatin1String("click outside")) {
            // The window under the editor takes no click: the editor stays as typed.
            QTest::mouseClick(tab.get(), Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->lineTable()->rowCount(), 2);
        } else if (way == QLatin1String("tab closed")) {
            tab.reset();
            // The tab owned the editor; a pointer that is not null would mean an editor left
            // behind with no window to close it.
            QVERIFY(!editor);
        } else {
            // Signing out takes the main window and its tabs away.
            fixture().container().authNotifierProvider()->signOut();
            tab.reset();
            QVERIFY(!editor);
        }
        // Lets anything the closing may have queued run before the store is compared for the last
        // time.
        QCoreApplication::processEvents();
        QVERIFY(fixture().rows("account.bill") == bills);
        QVERIFY(fixture().rows("product.item_resource") == lines);
        // A new bill leaves no row at all, not even one marked as deleted, because rows() would
        // count that too.
        QCOMPARE(fixture().rows("account.bill").size(), existing ? 1u : 0u);
        QVERIFY(fixture().billTotalsMatchTheirLines());
    }

    // A sale whose replies are lost after the server stored it is stored once: the network
    // layer's replay and the editor's own second sending carry the same key and are answered
    // with what was stored; with no reply at all, the editor says that the save was not
    // confirmed, keeps what was typed, and the user's retry stores nothing twice.
    void aSaleWhoseReplyIsLostIsStoredOnce_data()
    {
        // How many replies in a row are lost after the server has written the data. One is made
        // good by the network layer, two by the editor's own second sending, and with three no
        // answer arrives.
        QTest::addColumn<int>("lostReplies");
        QTest::addColumn<int>("unconfirmedNotices");
        QTest::newRow("the network layer's replay answered") << 1 << 0;
        // The editor's second sending follows at once: its answer is the save's.
        QTest::newRow("the editor's second sending answered") << 2 << 0;
        QTest::newRow("no reply, then the user's retry") << 3 << 1;
    }
    void aSaleWhoseReplyIsLostIsStoredOnce()
    {
        QFETCH(int, lostReplies);
        QFETCH(int, unconfirmedNotices);
        const QString unconfirmed = QStringLiteral("Le serveur n'a pas confirmé "
                                                   "l'enregistrement : ce qui est enregistré est "
                                                   "relu et affiché.");
        BillEditDialog* editor = open();
        editor->nameField()->setText(QStringLiteral("Séances"));
        fixture().addLine(editor, QStringLiteral("Consultation"), QStringLiteral("1"),
            QStringLiteral("60"), true, QStringLiteral("Ligne D"));
        fixture().addLine(editor, QStringLiteral("Atelier"), QStringLiteral("1"),
            QStringLiteral("25"), true, QStringLiteral("Ligne E"));
        // The server does its work and only the reply is lost. From the editor's side this looks
        // the same as a request that never arrived, which is what makes sending it again risky
        // without a key.
        fixture().server().loseReplyAfterWriteNext("/object/save", lostReplies);
        toasts().clear();
        editor->saveButton()->click();
        // The save ends in one of two ways: the editor closes, or the notice appears and it stays
        // open. For the rows that expect no notice the second half is true from the start, so the
        // wait on isSaving() after it is the one that counts.
        QTRY_VERIFY(!editor->isVisible()
            || toasts().messages(ToasterColor::orange).size() == unconfirmedNotices);
        QTRY_VERIFY(!editor->isSaving());
        // Counts this exact text, so another orange notice would not be taken for it.
        QCOMPARE(toasts().messages(ToasterColor::orange).count(unconfirmed), unconfirmedNotices);
        QVERIFY(toasts().messages(ToasterColor::red).isEmpty());
        // Holds for each row, however often the same sale was sent: one bill and its two lines.
        QCOMPARE(fixture().rows("account.bill").size(), 1u);
        QCOMPARE(fixture().rows("product.item_resource").size(), 2u);
        QVERIFY(fixture().billTotalsMatchTheirLines());
        // Reached when no reply came at all. The user's retry goes through save(), which clears
        // the notices first, so the comparison after this block expects one green notice on both
        // paths.
        if (editor->isVisible()) {
            QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
            QCOMPARE(editor->nameField()->text(), QStringLiteral("Séances"));
            QCOMPARE(editor->lineTable()->rowCount(), 2);
            save(editor);
        }
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        QVERIFY(!editor->isVisible());
        // Counted again after the retry, which must have found the stored bill instead of adding
        // another.
        QCOMPARE(fixture().rows("account.bill").size(), 1u);
        QCOMPARE(fixture().rows("product.item_resource").size(), 2u);
    }

    // A save whose replies are all lost, then a line added and saved again: the retry first
    // sends the lost save again as it was (no "key reused" refusal), takes the ids it stored, and
    // the correction updates that bill and its lines: one bill, each line once, totals as shown.
    void aCorrectionAfterALostReplyUpdatesWhatWasStored_data()
    {
        // Tells whether the bill had an id before the lost save. A new sale has to learn its id
        // and its line's id from the repeated sending; a stored one lacks only the id of the added
        // line.
        QTest::addColumn<bool>("stored");
        QTest::newRow("a new sale") << false;
        QTest::newRow("a stored sale") << true;
    }
    void aCorrectionAfterALostReplyUpdatesWhatWasStored()
    {
        QFETCH(bool, stored);
        BillEditDialog* editor = nullptr;
        if (stored) {
            fixture().seedBill(1, { { "name", "Séances" } });
            editor = open(fixture().readBills().first());
        } else {
            editor = open();
            editor->nameField()->setText(QStringLiteral("Séances"));
        }
        fixture().addLine(editor, QStringLiteral("Consultation"), QStringLiteral("1"),
            QStringLiteral("60"), true);
        // Many more than the editor sends in one save, so every sending of that save goes
        // unanswered. The rest is cancelled by answerNormally() before the correction.
        fixture().server().loseReplyAfterWriteNext("/object/save", 1000);
        save(editor);
        QVERIFY(editor->isVisible());
        // Told once the bill is read again, which may come after the save's end.
        QTRY_VERIFY(!toasts().messages(ToasterColor::orange).isEmpty());
        // Has to come before the second save; otherwise the retry would lose its replies as well.
        fixture().server().answerNormally("/object/save");

        fixture().addLine(
            editor, QStringLiteral("Atelier"), QStringLiteral("2"), QStringLiteral("12.5"), false);
        save(editor);
        QVERIFY(toasts().messages(ToasterColor::red).isEmpty());
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        // One bill and two lines that are not deleted: the line of the lost save was updated and
        // not inserted a second time.
        QCOMPARE(fixture().activeRows("account.bill").size(), 1u);
        QCOMPARE(fixture().activeRows("product.item_resource").size(), 2u);
        QVERIFY(fixture().billTotalsMatchTheirLines());
        // The stored total is the one the editor showed.
        const std::optional<double> total = fixture().readBills().first().total;
        QVERIFY(total);
        // The editor has closed but m_editor still holds it, so its last total can be read and set
        // against the stored one.
        QCOMPARE(editor->totalText(), QStringLiteral("TOTAL : ") + moneyText(*total));
    }

    // A sale number is compared without its outer spaces: " 0777007 " is another bill's
    // "0777007", and is stored without them.
    void aNumberIsComparedWithoutOuterSpaces()
    {
        // The leading zero matters: numbers are texts, and the next proposal keeps the width of
        // seven digits.
        fixture().seedBill(1, { { "billno", "0777007" } });
        BillEditDialog* editor = open();
        editor->billNoField()->setText(QStringLiteral(" 0777007 "));
        fixture().addLine(editor, QStringLiteral("Consultation"), QStringLiteral("1"),
            QStringLiteral("60"), true);
        save(editor);
        QVERIFY(editor->isVisible());
        // Refused like an exact duplicate, with a single notice.
        QCOMPARE(toasts().messages(ToasterColor::red).size(), 1);
        QCOMPARE(fixture().activeRows("account.bill").size(), 1u);
        // The proposal replaces the typed text, spaces included, and counts on from the refused
        // number: 0777007 becomes 0777008.
        QTRY_COMPARE(editor->billNoField()->text(), QStringLiteral("0777008"));
    }

    // A sale number that another bill holds is refused with its reason; the editor keeps what
    // was typed and proposes the next free number, which the next save stores.
    void aTakenNumberIsReplacedByTheNextFreeOne()
    {
        // Two numbers in a row are taken, so a proposal that simply added one to 000042 would be
        // refused again.
        fixture().seedBill(1, { { "billno", "000042" } });
        fixture().seedBill(2, { { "billno", "000043" } });
        // An expense's number is another's: no obstacle.
        fixture().seedBill(3,
            { { "billno", "000044" }, { "id_company", 0 },
                { "id_customer", BillingFixture::contactId } });
        BillEditDialog* editor = open();
        editor->billNoField()->setText(QStringLiteral("000042"));
        editor->nameField()->setText(QStringLiteral("Séances"));
        fixture().addLine(editor, QStringLiteral("Consultation"), QStringLiteral("1"),
            QStringLiteral("60"), true);
        save(editor);
        QCOMPARE(toasts().messages(ToasterColor::red),
            QStringList { "Erreur sauvegarde : non enregistré : la facture. Le numéro de facture "
                          "« 000042 » est déjà utilisé" });
        QVERIFY(editor->isVisible());
        // 000043 belongs to another sale and is passed over. 000044 is held by an expense, whose
        // number was given by someone else, so it is free for a sale.
        QTRY_COMPARE(editor->billNoField()->text(), QStringLiteral("000044"));
        QCOMPARE(editor->nameField()->text(), QStringLiteral("Séances"));
        QCOMPARE(editor->lineTable()->rowCount(), 1);
        // The three seeded bills and no more: the refused sale left no row.
        QCOMPARE(fixture().rows("account.bill").size(), 3u);
        QVERIFY(fixture().rows("product.item_resource").empty());

        // Saved without touching the number, so what is stored is the proposal itself.
        save(editor);
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        QCOMPARE(textOf(fixture().rows("account.bill").back(), "billno"), QStringLiteral("000044"));
        QCOMPARE(fixture().rows("product.item_resource").size(), 1u);
    }

    // The proposal raises the digits at the end of the newest number by one and keeps what stands
    // before them and their width: FAC-0099 gives FAC-0100. Without a number to follow, the start
    // value 41 gives 000042.
    void proposesTheNumberAfterTheNewestBill_data()
    {
        QTest::addColumn<QString>("newest");
        QTest::addColumn<QString>("startValue");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("newest by id, not by number") << "FAC-0099"
                                                     << "500"
                                                     << "FAC-0100";
        QTest::newRow("newest without number: the start value") << ""
                                                                << "41"
                                                                << "000042";
    }
    void proposesTheNumberAfterTheNewestBill()
    {
        QFETCH(QString, newest);
        QFETCH(QString, startValue);
        QFETCH(QString, proposal);
        // The lower id has a number of its own, 700. If it were taken instead, the proposal would
        // be 701.
        fixture().seedBill(3, { { "billno", "700" } });
        // An empty text in the row's data stands for a bill stored with a null number.
        fixture().seedBill(
            9, { { "billno", newest.isEmpty() ? Json() : Json(newest.toStdString()) } });
        // A deleted bill and another tenant's bill are not the newest.
        fixture().seedBill(12, { { "billno", "900" }, { "is_deleted", 1 } });
        // Has the highest id of all but belongs to another client, so the tenant filter is what
        // keeps 951 from being proposed.
        fixture().seedBill(13, { { "billno", "950" }, { "id_client", 8 } });
        BillEditDialog* editor = open(std::nullopt, false, 0, startValue);
        QTRY_COMPARE(editor->billNoField()->text(), proposal);
    }

    // A picked party fills the address with the parts it has, in order: no empty place between
    // two commas for a missing street or postal code.
    void pickedPartyAddressHasThePartsPresent_data()
    {
        // The kind selects which table gets the row and which one the picker searches.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("postalCode");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("address");
        const QString company = QStringLiteral("company");
        const QString person = QStringLiteral("person");
        QTest::newRow("company, every part") << company << "3 rue Crébillon"
                                             << "44000"
                                             << "Nantes"
                                             << "3 rue Crébillon, 44000, Nantes";
        QTest::newRow("company without a street") << company << ""
                                                  << ""
                                                  << "Nantes"
                                                  << "Nantes";
        // A street made of spaces counts as missing, though it is stored as a text and not as
        // null.
        QTest::newRow("company with a blank street") << company << "  "
                                                     << "44000"
                                                     << "Nantes"
                                                     << "44000, Nantes";
        QTest::newRow("company with a street only") << company << "3 rue Crébillon"
                                                    << ""
                                                    << ""
                                                    << "3 rue Crébillon";
        QTest::newRow("company without an address") << company << ""
                                                    << ""
                                                    << ""
                                                    << "";
        // The contact rows leave the postal code empty because the test does not write one for a
        // contact.
        QTest::newRow("contact, every part") << person << "8 quai Saint-Vincent"
                                             << ""
                                             << "Lyon"
                                             << "8 quai Saint-Vincent, Lyon";
        QTest::newRow("contact without a street") << person << ""
                                                  << ""
                                                  << "Lyon"
                                                  << "Lyon";
        QTest::newRow("contact without a city") << person << "8 quai Saint-Vincent"
                                                << ""
                                                << ""
                                                << "8 quai Saint-Vincent";
    }

    void pickedPartyAddressHasThePartsPresent()
    {
        QFETCH(QString, kind);
        QFETCH(QString, street);
        QFETCH(QString, postalCode);
        QFETCH(QString, city);
        QFETCH(QString, address);
        // An empty part is a missing one in the stored row.
        const auto part = [](const QString& text) {
            return text.isEmpty() ? Json() : Json(text.toStdString());
        };
        Json keys { { "street", part(street) }, { "city", part(city) } };
        // Both kinds get a name that contains "abc", so the same search finds either. They differ
        // in their name columns, and the postal code is added for a company only.
        if (kind == QLatin1String("company")) {
            keys.update({ { "name", "Abc Nantes" }, { "postal_code", part(postalCode) } });
            fixture().seedCompany(21, keys);
        } else {
            keys.update({ { "firstname", "Lise" }, { "lastname", "Abcdaire" } });
            fixture().seedContact(22, keys);
        }
        // Declared before the picker, which takes it as parent, so that the picker is destroyed
        // first and leaves the parent's list of children in time.
        QWidget fields;
        BillDraft draft;
        draft.otherPartyKind = kind;
        BillPartyPicker picker(source(), draft, &fields);
        picker.search(QStringLiteral("abc"));
        QTRY_COMPARE(picker.results()->count(), 1);
        // Picks the first result directly, without the keyboard; that path is covered by
        // pickersAnswerTheKeyboard.
        picker.select(0);
        QCOMPARE(picker.addressField()->text(), address);
    }

    // A picker lists what its newest search found: the slow answer of "abc", which comes after
    // that of "abcd", is dropped.
    void pickersShowTheNewestSearchOnly_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("expected");
        QTest::newRow("other party") << QStringLiteral("party") << QStringLiteral("Lise, Abcdaire");
        QTest::newRow("account") << QStringLiteral("account")
                                 << QStringLiteral("7020 - Produits abcd");
        QTest::newRow("product of a line") << QStringLiteral("product") << QStringLiteral("abcdef");
    }

    // One body for three pickers: the branches below fill in the list to read, the search to call
    // and the server path to slow down, and the rest of the test uses just those.
    void pickersShowTheNewestSearchOnly()
    {
        QFETCH(QString, picker);
        QFETCH(QString, expected);
        QWidget fields;
        std::unique_ptr<BillPartyPicker> partyPicker;
        std::unique_ptr<BillAccountPicker> accountPicker;
        std::unique_ptr<BillLineDialog> lineDialog;
        // Accounts and products are searched through this common path. A search for persons has
        // the typed text in its own path, so there the slow one is that of "abc" alone.
        std::string slowPath = "/objects";
        QListWidget* results = nullptr;
        std::function<void(const QString&)> search;
        if (picker == QLatin1String("party")) {
            // Both contacts match "abc", but one of them also matches "abcd". If the late answer
            // were used, the list would show two rows instead of one. The data of the other
            // pickers is built the same way.
            fixture().seedContact(11, { { "firstname", "Rose" }, { "lastname", "Abcmann" } });
            fixture().seedContact(12, { { "firstname", "Lise" }, { "lastname", "Abcdaire" } });
            BillDraft draft;
            draft.otherPartyKind = QStringLiteral("person");
            partyPicker = std::make_unique<BillPartyPicker>(source(), draft, &fields);
            slowPath = "/entity/person/criteria/abc";
            results = partyPicker->results();
            search = [&](const QString& text) { partyPicker->search(text); };
        } else if (picker == QLatin1String("account")) {
            for (const auto& [id, account, description] :
                { std::tuple { 1, "7010", "Services abc" },
                    std::tuple { 2, "7020", "Produits abcd" } })
                fixture().server().store().insert("account.account",
                    Json { { "id", id }, { "id_client", BillingFixture::tenant },
                        { "is_deleted", 0 }, { "account", account },
                        { "description_fr", description } });
            accountPicker = std::make_unique<BillAccountPicker>(source(), QString(), &fields);
            results = accountPicker->results();
            search = [&](const QString& text) { accountPicker->search(text); };
        } else {
            for (const auto& [id, name] : { std::pair { 1, "abcxyz" }, std::pair { 2, "abcdef" } })
                fixture().server().store().insert("product.item",
                    Json { { "id", id }, { "id_client", BillingFixture::tenant },
                        { "is_deleted", 0 }, { "name", name } });
            lineDialog = std::make_unique<BillLineDialog>(source());
            results = lineDialog->resultList();
            search = [&](const QString& text) { lineDialog->searchProducts(text); };
        }

        // The common path may have been called already while the widgets were set up, so later
        // counts are taken from here.
        const int callsBefore = fixture().server().callCount(slowPath);
        // Made before the first search, so that it sees each reply that finishes from then on.
        FinishedReplies replies(fixture().container().networkAccess());
        fixture().server().delayNext(slowPath, std::chrono::milliseconds(600));
        search(QStringLiteral("abc"));
        // The delay goes to the next request on the path. Waiting until "abc" has reached the
        // server makes sure that it takes the delay and that "abcd" gets a quick answer.
        QTRY_COMPARE(fixture().server().callCount(slowPath), callsBefore + 1);
        search(QStringLiteral("abcd"));
        QTRY_COMPARE(results->count(), 1);
        QCOMPARE(results->item(0)->text(), expected);
        // The slow reply leaves the server only now; the program has received it once its
        // network manager has handed it over.
        QTRY_COMPARE(fixture().server().endedDelays(slowPath), 1);
        // On the common path both searches are counted, on the person path only the slow one, so
        // the expected number comes from the server's own count. Checking the list before this
        // point would prove nothing, since the stale answer would not have arrived.
        QTRY_COMPARE(replies.count(QString::fromStdString(slowPath)),
            fixture().server().callCount(slowPath) - callsBefore);
        QCOMPARE(results->count(), 1);
        QCOMPARE(results->item(0)->text(), expected);
    }

    // Each picker list is worked from its search field: Down chooses a result, Enter picks it
    // (and presses no button of the dialog), Escape closes the list and leaves the dialog open,
    // and the list closes when the focus leaves the field.
    void pickersAnswerTheKeyboard_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("picked");
        QTest::newRow("other party") << QStringLiteral("party") << QStringLiteral("Lise, Abcdaire");
        QTest::newRow("account") << QStringLiteral("account") << QStringLiteral("7020");
        QTest::newRow("product of a line") << QStringLiteral("product") << QStringLiteral("abcdef");
    }

    void pickersAnswerTheKeyboard()
    {
        QFETCH(QString, picker);
        QFETCH(QString, picked);
        // All three kinds of row are stored in each case, though a given row of data uses one of
        // them.
        fixture().seedContact(12, { { "firstname", "Lise" }, { "lastname", "Abcdaire" } });
        fixture().server().store().insert("account.account",
            Json { { "id", 2 }, { "id_client", BillingFixture::tenant }, { "is_deleted", 0 },
                { "account", "7020" }, { "description_fr", "Produits abcd" } });
        fixture().server().store().insert("product.item",
            Json { { "id", 2 }, { "id_client", BillingFixture::tenant }, { "is_deleted", 0 },
                { "name", "abcdef" }, { "price_unit_sell", 40 } });
        std::unique_ptr<BillLineDialog> lineDialog;
        QDialog* dialog = nullptr;
        QLineEdit* field = nullptr;
        QListWidget* results = nullptr;
        // Reads back what a pick has filled in, which lies in a different place for each picker:
        // the product's search field, the party's name field or the account.
        std::function<QString()> filled;
        if (picker == QLatin1String("product")) {
            lineDialog = std::make_unique<BillLineDialog>(source());
            dialog = lineDialog.get();
            field = lineDialog->searchField();
            results = lineDialog->resultList();
            filled = [&] { return lineDialog->searchField()->text(); };
        } else {
            BillEditDialog* editor = open();
            dialog = editor;
            auto* party = editor->findChild<BillPartyPicker*>();
            auto* account = editor->findChild<BillAccountPicker*>();
            QVERIFY(party && account);
            if (picker == QLatin1String("party")) {
                // Set before typing, because the kind decides whether persons or companies are
                // searched.
                party->kindBox()->select(QStringLiteral("person"));
                field = party->searchField()->lineEdit();
                results = party->results();
                filled = [party] { return party->nameField()->text(); };
            } else {
                field = account->field()->lineEdit();
                results = account->results();
                filled = [account] { return account->account(); };
            }
        }
        dialog->show();
        dialog->activateWindow();
        // A widget can have the keyboard focus only in an active window, so the focus checks below
        // rest on this.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        QTest::keyClicks(field, QStringLiteral("abcd"));
        QTRY_VERIFY(results->isVisible() && results->count() == 1);
        // Escape would close a QDialog by default. The field has to use the key up while the list
        // is open, or the editor would start closing.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!results->isVisible());
        QVERIFY(dialog->isVisible());
        // Down brings the list back with the results it had, without a new search, and selects its
        // first row.
        QTest::keyClick(field, Qt::Key_Down);
        QVERIFY(results->isVisible());
        QCOMPARE(results->currentRow(), 0);
        // In a dialog, Enter would normally press the default button. The dialog must stay open,
        // and the focus stays in the field so that typing can go on.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(filled(), picked);
        QVERIFY(!results->isVisible());
        QVERIFY(dialog->isVisible());
        QVERIFY(field->hasFocus());

        // Found again, then left by Tab: the list closes and covers nothing.
        field->clear();
        QTest::keyClicks(field, QStringLiteral("abcd"));
        QTRY_VERIFY(results->isVisible() && results->count() == 1);
        QTest::keyClick(field, Qt::Key_Tab);
        // Both follow from one key: the focus moves on, and its leaving the field is what closes
        // the list.
        QVERIFY(!field->hasFocus());
        QVERIFY(!results->isVisible());
        QVERIFY(dialog->isVisible());
    }

    // Tab follows the layout: from the lines table through each line's delete button, the lines
    // added to a new bill and those of a stored one, and only then "ANNULER" and "ENREGISTRER".
    void tabReachesTheLinesBeforeTheButtons()
    {
        // Presses Tab from the lines table and notes each stop by name: the row for a delete
        // button, the label for another button, and a general name for anything else. An
        // unexpected stop therefore shows up by name in the failed comparison.
        const auto tabsFromTheTable = [](BillEditDialog* editor) {
            editor->activateWindow();
            if (!QTest::qWaitForWindowActive(editor))
                return QStringList { QStringLiteral("the editor is not active") };
            QTableWidget* table = editor->lineTable();
            table->setFocus(Qt::TabFocusReason);
            QStringList reached;
            // One press for each line's button and two for the buttons at the bottom: a table of
            // one line takes three presses.
            for (int step = 0; step < table->rowCount() + 2; ++step) {
                if (!QApplication::focusWidget()) {
                    reached << QStringLiteral("no focus");
                    break;
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* focused = QApplication::focusWidget();
                // Nothing is noted here; if the focus is really gone, the next turn finds that out
                // and writes it down.
                if (!focused)
                    continue;
                int row = -1;
                // The delete buttons are matched by the widget in column 6, so the row reported is
                // the present one, also for lines added late.
                for (int each = 0; each < table->rowCount(); ++each) {
                    if (table->cellWidget(each, 6) == focused)
                        row = each;
                }
                const auto* button = qobject_cast<QPushButton*>(focused);
                reached << (row >= 0 ? QStringLiteral("line %1").arg(row)
                        : button     ? button->text()
                                     : FocusWalk::stopName(focused));
            }
            return reached;
        };
        BillEditDialog* editor = open();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        QTRY_COMPARE(editor->billNoField()->text(), QStringLiteral("000001"));
        fixture().addLine(editor, QStringLiteral("Consultation"), QStringLiteral("1"),
            QStringLiteral("100"), true);
        QCOMPARE(tabsFromTheTable(editor), QStringList({ "line 0", "ANNULER", "ENREGISTRER" }));
        fixture().addLine(
            editor, QStringLiteral("Suivi"), QStringLiteral("2"), QStringLiteral("10"), false);
        // The second line's button was created after the two bottom buttons, and by default Qt
        // puts later widgets at the end of the tab order. The editor has to move it in front of
        // them.
        QCOMPARE(tabsFromTheTable(editor),
            QStringList({ "line 0", "line 1", "ANNULER", "ENREGISTRER" }));
        save(editor);

        const QList<Bill> stored = fixture().readBills();
        QCOMPARE(stored.size(), 1);
        editor = open(stored.first());
        QVERIFY(QTest::qWaitForWindowActive(editor));
        QCOMPARE(tabsFromTheTable(editor),
            QStringList({ "line 0", "line 1", "ANNULER", "ENREGISTRER" }));
        // The mixed case: two lines built from the stored bill and one added by hand must form a
        // single run.
        fixture().addLine(
            editor, QStringLiteral("Atelier"), QStringLiteral("1"), QStringLiteral("5"), false);
        QCOMPARE(tabsFromTheTable(editor),
            QStringList({ "line 0", "line 1", "line 2", "ANNULER", "ENREGISTRER" }));
    }

    // Ctrl+S saves the bill wherever the focus is in the editor, as "ENREGISTRER" does.
    void controlSSaves()
    {
        BillEditDialog* editor = open();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        editor->nameField()->lineEdit()->setFocus();
        QTest::keyClicks(editor->nameField()->lineEdit(), QStringLiteral("Seances"));
        // save() is not used here, as it would click the button; the notices are cleared by hand
        // for the same reason.
        toasts().clear();
        QTest::keyClick(editor->nameField()->lineEdit(), Qt::Key_S, Qt::ControlModifier);
        // Waits for the notice instead of the end of the save, since the key press may not have
        // begun the save when it returns.
        QTRY_COMPARE(toasts().messages(ToasterColor::green), QStringList { billSavedMessage });
        const std::vector<Json> bills = fixture().rows("account.bill");
        QCOMPARE(bills.size(), 1u);
        QCOMPARE(textOf(bills.front(), "name"), QStringLiteral("Seances"));
        QVERIFY(!editor->isVisible());
    }

    // Three closings: without changes, with changes and a refusal, and with changes and consent.
    // The number proposed by the server is in the field in the first one and must not count as a
    // change.
    void asksBeforeClosingWithChanges()
    {
        BillEditDialog* editor = open();
        editor->reject();
        QVERIFY(!editor->isVisible());
        QVERIFY(fixture().env().dialogs().confirmations().isEmpty());

        editor = open();
        // Typed with key events, as a user would, so the change comes in through the field's own
        // editing.
        QTest::keyClicks(editor->nameField()->lineEdit(), QStringLiteral("Seance"));
        fixture().env().dialogs().queueConfirmation(false);
        editor->reject();
        QTRY_COMPARE(fixture().env().dialogs().confirmations().size(), 1);
        QCOMPARE(fixture().env().dialogs().confirmations().first().title,
            QStringLiteral("Modifications non enregistrées"));
        // Leaves time for a closing that might follow the answer a little later, so that the
        // checks after it do not pass too early.
        QTest::qWait(10);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->nameField()->text(), QStringLiteral("Seance"));

        // The same editor is asked again: the first refusal must not have used up the question.
        fixture().env().dialogs().queueConfirmation(true);
        editor->reject();
        QTRY_VERIFY(!editor->isVisible());
        QVERIFY(fixture().rows("account.bill").empty());
    }
};

// The class uses Q_OBJECT inside a .cpp, so the .moc include after it is needed: it holds the
// meta-object code through which Qt Test finds the private slots.
AUMIRA_TEST(TestBillEditor)
#include "tst_bill_editor.moc"
