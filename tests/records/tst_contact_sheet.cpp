/*
 * Builds contacts in memory, has ContactSheetWriter turn them into PDF bytes and checks the text
 * that pdfTextOf reads back from those bytes; a writer case that gets no text back is skipped. The
 * file name and the dialog are checked on their own, without a server. The cases on extra
 * information and on the export go through RecordFixture instead: they fill the store, load the
 * reference data, open contact 5 in a real view and wait for its read before they touch the
 * export. The helpers fix the user and the time, so that footers can be compared as exact text.
 */
#include "pdf_text.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "data/providers/tab_notifier.h"
#include "presentation/pages/record/client_detail_view.h"
#include "presentation/widgets/record/contact_sheet_dialog.h"
#include "presentation/widgets/record/contact_sheet_export.h"
#include "presentation/widgets/record/contact_sheet_writer.h"
#include "presentation/widgets/record/general_tab_client.h"
#include "presentation/widgets/record/general_tab_operations.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {
// Contact 5 is the one both fixture cases seed, so one call counted on this path means that the
// view has asked for its record.
const std::string sheetEntityPath = "/entity/person/5";

// Makes a contact in which each list holds something to print or something to leave out.
// `addresses` counts the live addresses only: a deleted one is always added, so even 0 leaves one
// entry in the list.
Contact sheetContact(int addresses)
{
    Json json { { "id", 5 }, { "id_client", 7 }, { "is_deleted", 0 }, { "firstname", "Aimé" },
        { "lastname", "Delorme" }, { "chartno", "C-42" }, { "sex", "female" },
        { "ddn", "1980-05-17" }, { "status", "actif" } };
    Json lines = Json::array();
    // Only the first line has `tickler` 1 and is not deleted. Each of the other two misses exactly
    // one of these conditions, so a filter that forgets either one lets a "Hidden" name through.
    lines.push_back({ { "id", 1 }, { "is_deleted", 0 }, { "tickler", 1 }, { "category", "Soin" },
        { "item_name", "Massage" }, { "quantity", 2 }, { "total", 30 } });
    lines.push_back({ { "id", 2 }, { "is_deleted", 0 }, { "tickler", 0 }, { "category", "Soin" },
        { "item_name", "Hidden plain" }, { "quantity", 1 }, { "total", 5 } });
    lines.push_back({ { "id", 3 }, { "is_deleted", 1 }, { "tickler", 1 }, { "category", "Soin" },
        { "item_name", "Hidden deleted" }, { "quantity", 1 }, { "total", 5 } });
    json["lstItemResource"] = lines;
    Json list = Json::array();
    // Ids start at 100 and streets at 0: with 150 addresses the last one is "Rue 149", which the
    // long sheet looks for.
    for (int index = 0; index < addresses; ++index)
        list.push_back({ { "id", 100 + index }, { "id_client", 7 }, { "is_deleted", 0 },
            { "street", "Rue " + std::to_string(index) }, { "city", "Lyon" },
            { "postal_code", "69001" }, { "province", "Rhône" } });
    list.push_back({ { "id", 99 }, { "id_client", 7 }, { "is_deleted", 1 },
        { "street", "Rue effacée" }, { "city", "Lyon" } });
    json["lstAddress"] = list;
    // The contact itself, id 5, is side B here, so the sheet has to print the other side's name,
    // "Paul".
    json["lstRelation"] = Json::array({ { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 0 },
        { "id_contact_a", 12 }, { "id_contact_b", 5 }, { "contacta_name", "Paul" },
        { "contactb_name", "Aimé" }, { "relation", "Frère" }, { "phone", "0611" } } });
    // The company has a null name; the sheet is expected to print the plain word "Compagnie" in
    // its place.
    json["lstContactCompany"] = Json::array({ { { "id", 1 }, { "id_client", 7 },
        { "is_deleted", 0 }, { "company_name", nullptr }, { "function", "Gérant" } } });
    return Contact::fromJson(json);
}

// The values are given by position, so their order must follow that of Input. With this user and
// time the footer reads "Exporté par claire le 03/02/2025 14:05", and "fr" gives the French labels
// the cases compare.
ContactSheetWriter::Input input(int addresses, QStringList sections)
{
    return { sheetContact(addresses), std::move(sections), QStringLiteral("Centre"),
        QStringLiteral("Salle 1"), QStringLiteral("claire"),
        QDateTime(QDate(2025, 2, 3), QTime(14, 5)), QStringLiteral("fr") };
}
} // namespace

// The contact sheet: its dialog, the file's name, and the PDF's sections, order and footer
// read back from the written file.
class TestContactSheet : public QObject
{
    Q_OBJECT

private slots:
    // The names are QVariant columns so that a row can leave a name unset, which an empty QString
    // could not tell apart from an empty name.
    void fileName_data()
    {
        QTest::addColumn<QVariant>("firstname");
        QTest::addColumn<QVariant>("lastname");
        QTest::addColumn<QString>("name");
        // The last name comes first, spaces become underscores and accents stay.
        QTest::newRow("both names")
            << QVariant("Aimé") << QVariant("De la Tour") << "De_la_Tour_Aimé_20250203_1405.pdf";
        // A missing last name is replaced by "Contact".
        QTest::newRow("no last name")
            << QVariant("Aimé") << QVariant() << "Contact_Aimé_20250203_1405.pdf";
        // A missing first name gets no replacement: the separators on both sides of it meet, hence
        // the two underscores after "Roy".
        QTest::newRow("no first name") << QVariant() << QVariant("Roy") << "Roy__20250203_1405.pdf";
        // Each forbidden character gives one underscore. After the "z" there are five of them, and
        // the separator before the first name makes six.
        QTest::newRow("forbidden characters") << QVariant("a/b\\c") << QVariant("x:y*z?\"<>|")
                                              << "x_y_z______a_b_c_20250203_1405.pdf";
        // The five underscores add up as one for the last name's "..", one for the control
        // character, one separator, one for the first name's ".." and one separator.
        QTest::newRow("dots and controls")
            << QVariant("..") << QVariant(QStringLiteral("..") + QChar(7))
            << "_____20250203_1405.pdf";
    }

    void fileName()
    {
        QFETCH(QVariant, firstname);
        QFETCH(QVariant, lastname);
        QFETCH(QString, name);
        // Only a valid variant is assigned, so an invalid one leaves the name as a new Contact has
        // it.
        Contact contact;
        if (firstname.isValid())
            contact.firstname = firstname.toString();
        if (lastname.isValid())
            contact.lastname = lastname.toString();
        // The 59 seconds must neither show nor round the minute up: 14:05:59 gives "1405".
        const QString made
            = ContactSheetExport::fileName(contact, QDateTime(QDate(2025, 2, 3), QTime(14, 5, 59)));
        QCOMPARE(made, name);
        // Checked apart from the exact name because the export joins it to a folder: a separator
        // or ".." in it could lead out of that folder.
        QVERIFY(
            !made.contains('/') && !made.contains('\\') && !made.contains(QStringLiteral("..")));
    }

    void dialogDefaultsAndMoves()
    {
        ContactSheetDialog dialog;
        QCOMPARE(dialog.chosenSections(),
            (QStringList { "photo", "general", "emplacement", "items", "extra", "comm", "address",
                "relations", "companies" }));
        // Down: the drop place counts the entry itself; up: as given.
        dialog.moveEntry(0, 3);
        // "photo" leaves row 0 for drop place 3. Taking it out moves the two entries below it up
        // by one, so it lands on row 2, after "general" and "emplacement".
        QCOMPARE(
            dialog.chosenSections().mid(0, 3), (QStringList { "general", "emplacement", "photo" }));
        // The first move only touched rows 0 to 2, so "companies" is still on row 8.
        dialog.moveEntry(8, 0);
        QCOMPARE(dialog.chosenSections().first(), QStringLiteral("companies"));
        for (int row = 0; row < dialog.list()->count(); ++row)
            dialog.setTicked(row, false);
        // With nothing ticked the button stays enabled, because a sheet without sections is a
        // valid export that holds the header and the footer.
        QVERIFY(dialog.chosenSections().isEmpty());
        QVERIFY(dialog.generateButton()->isEnabled());
    }

    // The sections are asked for in another order than the dialog's default, so the printed order
    // can only come from the given list. "extra" and "comm" are asked for although the contact has
    // no such lines, and "emplacement" is not asked for.
    void sectionsFilteredAndOrdered()
    {
        const std::optional<QString> text = pdfTextOf(ContactSheetWriter::write(input(
            1, { "companies", "general", "items", "address", "relations", "extra", "comm" })));
        if (!text)
            QSKIP("pdftotext is not available");
        const QStringList expectedInOrder { "Dossier Client : Aimé, Delorme", "No Dossier: C-42",
            "COMPAGNIES", "Compagnie", "Fonction: Gérant", "INFORMATIONS GÉNÉRALES",
            "Nom complet :", "Sexe :", "Féminin", "Date de naissance :", "1980-05-17",
            "PRODUITS / SERVICES", "Soin - Massage", "Qté: 2 | Total: 30.00$", "ADRESSES",
            "Rue 0, Lyon", "69001 Rhône", "RELATIONS", "Paul", "Rel: Frère | Tél: 0611" };
        // Each search starts where the piece before it ended, so a piece printed too early counts
        // as missing. The search minds case, which keeps "Compagnie" apart from the heading
        // "COMPAGNIES".
        qsizetype from = 0;
        for (const QString& piece : expectedInOrder) {
            const qsizetype at = text->indexOf(piece, from);
            QVERIFY2(at >= 0, qPrintable(piece + QStringLiteral(" missing or out of order")));
            from = at + piece.size();
        }
        // Deleted rows, non-favourite lines, empty sections and unticked ones print nothing.
        for (const char* absent : { "Hidden plain", "Hidden deleted", "Rue effacée",
                 "INFORMATIONS SUPPLÉMENTAIRES", "COMMUNICATIONS", "EMPLACEMENT" })
            QVERIFY2(!text->contains(QString::fromUtf8(absent)), absent);
        QVERIFY(
            text->contains(QStringLiteral("Exporté par claire le 03/02/2025 14:05 - Page 1/1")));
    }

    void noSectionGivesHeaderAndFooter()
    {
        const std::optional<QString> text = pdfTextOf(ContactSheetWriter::write(input(0, {})));
        if (!text)
            QSKIP("pdftotext is not available");
        QVERIFY(text->contains(QStringLiteral("Dossier Client : Aimé, Delorme")));
        QVERIFY(text->contains(QStringLiteral("Page 1/1")));
        // The headings of the general and of the extra information both start with this word, so
        // one search rules out both.
        QVERIFY(!text->contains(QStringLiteral("INFORMATIONS")));
    }

    void longSheetCarriesTheFooterOnEveryPage()
    {
        const QByteArray bytes = ContactSheetWriter::write(input(150, { "general", "address" }));
        const std::optional<QString> text = pdfTextOf(bytes);
        if (!text)
            QSKIP("pdftotext is not available");
        // pdftotext ends each page with a form feed. The split therefore leaves an empty part
        // after the last page, which has to be dropped for the count to be right.
        const QStringList pages = text->split(QChar('\f'), Qt::SkipEmptyParts);
        // Three pages at least, so that a page in the middle is checked as well as the first and
        // the last.
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        // The total expected in the footers is the number of pages really found, so a footer that
        // counts wrongly fails on its page.
        const int count = int(pages.size());
        for (int page = 1; page <= count; ++page) {
            const QString footer
                = QStringLiteral("Exporté par claire le 03/02/2025 14:05 - Page %1/%2")
                      .arg(page)
                      .arg(count);
            QVERIFY2(pages.at(page - 1).contains(footer), qPrintable(footer));
        }
        // The last address proves that the list was not cut at a page's end.
        QVERIFY(text->contains(QStringLiteral("Rue 149, Lyon")));
    }

    // A long name is cut short with an ellipsis before the chart number, which stays whole.
    void longNameLeavesTheChartNumberItsPlace()
    {
        ContactSheetWriter::Input sheet = input(0, {});
        sheet.contact.firstname = QStringLiteral("Marie-Bernadette Alexandrine");
        sheet.contact.lastname = QStringLiteral("de La Rochefoucauld-Montmorency");
        const std::optional<QString> text = pdfTextOf(ContactSheetWriter::write(sheet));
        if (!text)
            QSKIP("pdftotext is not available");
        // The header is the first line of the extracted text, where the name and the chart number
        // stand together.
        const QString header = text->section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(header.contains(QStringLiteral("Dossier Client : Marie-Bernadette")),
            qPrintable(header));
        QVERIFY2(header.contains(QChar(0x2026)), qPrintable(header));
        QVERIFY2(header.trimmed().endsWith(QStringLiteral("No Dossier: C-42")), qPrintable(header));
        // No section is asked for, so the header is the one place where the end of the name could
        // have been printed.
        QVERIFY(!text->contains(QStringLiteral("Montmorency")));
    }

    // A note longer than what is left of the first page goes on over the next ones, line by
    // line: it starts on the first page, and every word is printed once.
    void longNoteGoesOnOverTheNextPages()
    {
        constexpr int wordCount = 2000;
        QStringList words;
        for (int word = 1; word <= wordCount; ++word)
            words << QStringLiteral("mot%1").arg(word);
        ContactSheetWriter::Input sheet = input(0, { "general" });
        sheet.contact.note = words.join(QLatin1Char(' '));
        const std::optional<QString> text = pdfTextOf(ContactSheetWriter::write(sheet));
        if (!text)
            QSKIP("pdftotext is not available");
        const QStringList pages = text->split(QChar('\f'), Qt::SkipEmptyParts);
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        QVERIFY(pages.first().contains(QStringLiteral("Note :")));
        // The word boundaries keep "mot1" from matching inside "mot10" or "mot1999".
        QVERIFY(pages.first().contains(QRegularExpression(QStringLiteral("\\bmot1\\b"))));
        QList<int> seen;
        QRegularExpressionMatchIterator found
            = QRegularExpression(QStringLiteral("\\bmot(\\d+)\\b")).globalMatch(*text);
        while (found.hasNext())
            seen << found.next().captured(1).toInt();
        // The count alone would miss one word lost and another printed twice. Together with the
        // sorted comparison to 1, 2, 3 and so on up to 2000 it rules out both; the order of the
        // words in the text is not checked.
        QCOMPARE(seen.size(), wordCount);
        std::sort(seen.begin(), seen.end());
        for (int index = 0; index < wordCount; ++index)
            QCOMPARE(seen.at(index), index + 1);
        for (int page = 1; page <= int(pages.size()); ++page)
            QVERIFY(pages.at(page - 1).contains(
                QStringLiteral("Page %1/%2").arg(page).arg(pages.size())));
    }

    void unreadablePhotoFails()
    {
        ContactSheetWriter::Input broken = input(0, { "photo" });
        broken.contact.bytePhotos = QByteArray("not an image");
        // A photo that cannot be decoded must stop the export instead of giving a sheet without
        // it. Any std::exception will do; its type and text are left open.
        QVERIFY_THROWS_EXCEPTION(std::exception, ContactSheetWriter::write(broken));
        // Without the photo section the photo is not read.
        broken.sections = { "general" };
        QVERIFY(!ContactSheetWriter::write(broken).isEmpty());
    }

    // A line of extra information prints under the name its screen shows ("Allergie"), not
    // under the alias it is stored with; a description that no type has prints translated.
    void extraInformationPrintsItsShownName()
    {
        RecordFixture fixture;
        fixture.server().store().insert("public.type",
            { { "id", 91 }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "ex_person" },
                { "alias", "allergy" }, { "name_fr", "Allergie" } });
        for (const auto& [id, description] : { std::pair { 80, "allergy" }, { 81, "phone" } })
            fixture.server().store().insert("public.extra_info",
                { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 },
                    { "resource", "ex_person" }, { "id_resource", 5 },
                    { "description", description }, { "value", "Pollen" } });
        fixture.loadReferenceData();
        const std::shared_ptr<const Contact> stored = fixture.seedContact(5);
        const AppTab tab = fixture.openTab(stored);
        // The cast holds because the tab is that of a contact. Declared after the fixture, the
        // view is destroyed before the container it was created with.
        std::unique_ptr<ClientDetailView> view(
            static_cast<ClientDetailView*>(RecordDetailView::create(&fixture.container(), tab)));
        view->show();
        QTRY_COMPARE(fixture.server().callCount(sheetEntityPath), 1);
        GeneralTabClient* general = view->generalTabClient();
        QTRY_VERIFY(general->exportButton()->isEnabled());
        // Once the contact's lines of extra information are in.
        const auto sheet = [&] {
            return pdfTextOf(general->sheetExport()->generatePdf({ QStringLiteral("extra") }))
                .value_or(QString());
        };
        // Each retry makes a whole new PDF, because the extra lines may arrive after the export
        // button is enabled. A sheet without text counts as empty, so the check simply runs again.
        QTRY_VERIFY(sheet().contains(QStringLiteral("Pollen")));
        const std::optional<QString> text = sheet();
        QVERIFY2(text->contains(QStringLiteral("Allergie")), qPrintable(*text));
        QVERIFY2(!text->contains(QStringLiteral("allergy")), qPrintable(*text));
        QVERIFY2(text->contains(QStringLiteral("Téléphone")), qPrintable(*text));
    }

    void exportFromTheTabWritesAndAnnounces_data()
    {
        QTest::addColumn<bool>("downloadsMissing");
        QTest::newRow("downloads folder there") << false;
        // A fresh account may have no downloads folder yet: the export makes it.
        QTest::newRow("downloads folder missing") << true;
    }

    void exportFromTheTabWritesAndAnnounces()
    {
        QFETCH(bool, downloadsMissing);
        RecordFixture fixture;
        // Removed before the view opens. The check makes sure the folder is really gone, or the
        // row would test the same thing as the other one.
        if (downloadsMissing)
            QVERIFY(QDir(fixture.env().folders().downloadsFolder()).removeRecursively());
        fixture.loadReferenceData();
        const std::shared_ptr<const Contact> stored
            = fixture.seedContact(5, { { "lastname", "De la Tour" } });
        const AppTab tab = fixture.openTab(stored);
        std::unique_ptr<ClientDetailView> view(
            static_cast<ClientDetailView*>(RecordDetailView::create(&fixture.container(), tab)));
        view->show();
        QTRY_COMPARE(fixture.server().callCount(sheetEntityPath), 1);
        GeneralTabClient* general = view->generalTabClient();
        QTRY_VERIFY(general->exportButton()->isEnabled());
        general->exportButton()->click();
        ContactSheetDialog* dialog = nullptr;
        // The assignment is part of the condition, so each retry asks for the current dialog again
        // and the pointer is set once the check passes.
        QTRY_VERIFY(
            (dialog = qobject_cast<ContactSheetDialog*>(general->sheetExport()->currentDialog()))
            && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Exporter le dossier contact"));
        dialog->generateButton()->click();
        ToastRecorder& toasts = fixture.env().toasts();
        QTRY_COMPARE(
            toasts.messages(ToasterColor::green), QStringList { "PDF généré avec succès" });
        QVERIFY(!general->operations()->isBusy());
        // The success notice comes first and the one with the file's name last, which is why the
        // last toast is taken.
        const ToastRecorder::Toast announce = toasts.toasts().last();
        QVERIFY(announce.action);
        QCOMPARE(announce.action->label, QStringLiteral("OUVRIR"));
        QCOMPARE(announce.duration, std::chrono::milliseconds(8000));
        // Only the start is compared, since the real date and time of the export follow it.
        QVERIFY(
            announce.message.startsWith(QStringLiteral("Fichier enregistré : De_la_Tour_Aimé_")));
        // What follows the prefix is the file's name. Joined to the downloads folder it gives the
        // path that must exist and that the "OUVRIR" action must open.
        const QString name = announce.message.mid(QStringLiteral("Fichier enregistré : ").size());
        const QString path = QDir(fixture.env().folders().downloadsFolder()).filePath(name);
        QVERIFY(QFile::exists(path));
        announce.action->run();
        // The fixture's file opener records the path it is asked to open, so the action can be
        // checked by that list.
        QTRY_COMPARE(fixture.env().fileOpener().opened, QStringList { path });
        view.reset();
    }
};

AUMIRA_TEST(TestContactSheet)
#include "tst_contact_sheet.moc"
