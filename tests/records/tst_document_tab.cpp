/*
 * Checks how a document's bytes and path decide what the viewer shows, and how the documents tab
 * loads, saves and reports failures. The first test class calls the recognition and addressing
 * functions directly with tables of inputs. The second drives a real tab through its widgets
 * against a test server, mostly by way of DocumentTabWorld: rows and settings go in first, open()
 * waits for the first load, and show() selects a document. Server replies, dialogs, picked files
 * and confirmations are scripted before the click that uses them, because nothing answers them
 * afterwards. Signal spies are likewise set up before the action they watch.
 */
#include "await_task.h"
#include "finished_replies.h"
#include "raw_http_listener.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "data/models/document.h"
#include "data/models/document_content.h"
#include "data/models/document_source.h"
#include "data/platform/dialog_presenter.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/session_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/document_fetcher.h"
#include "data/services/request_context.h"
#include "demo_documents.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/kit/zoomable_picture_view.h"
#include "presentation/widgets/record_tabs/documents/document_details_column.h"
#include "presentation/widgets/record_tabs/documents/document_tab.h"
#include "presentation/widgets/record_tabs/documents/document_viewer.h"
#include "presentation/widgets/record_tabs/documents/web_address_prompt.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/shared/form_info_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// The data-driven tests carry these enums as table columns, and QTest::addColumn and QFETCH pass
// values through Qt's meta-type system. The macro has to stand at global scope, so these lines
// stay outside the anonymous namespace.
Q_DECLARE_METATYPE(DocumentContent::Kind)
Q_DECLARE_METATYPE(DocumentSource::Origin)
Q_DECLARE_METATYPE(PickedFile::Problem)
Q_DECLARE_METATYPE(DocumentFetcher::Access)

namespace {
// One fixed time serves as both the tab's now and the clock of the server's store (see open()), so
// dates do not depend on when the test runs. It is later than the default creation date of the
// seeded rows, 1 May 2025.
const QDateTime documentTabNow(QDate(2025, 5, 31), QTime(10, 0));

// A session whose token is "secret", and nothing else.
struct SecretContext : RequestContext
{
    QString baseUrl() override { return {}; }
    // redirectElsewhere looks for this very value in the recorded request, as "Authorization:
    // Bearer secret".
    std::optional<QString> token() override { return QStringLiteral("secret"); }
    int tenant() override { return 0; }
    std::optional<User> signedInUser() override { return std::nullopt; }
};

// Answers the next dialog of a document's information as a user does: what it proposed is
// added to `proposed`, then `typed` is typed over it and saved.
void answerDocumentInfo(
    ScriptedDialogOpener& opener, const FormInfo& typed, QList<FormInfo>* proposed)
{
    // Only registers the answer, so it must be called before the click that opens the dialog. The
    // lambda runs after this function has returned: `typed` is therefore captured by value, while
    // `proposed` is a bare pointer to a list the caller must keep alive until the dialog has been
    // answered.
    opener.whenOpens<FormInfoDialog>([typed, proposed](FormInfoDialog* dialog) {
        // Read before the fields are overwritten, otherwise it would record the typed values
        // instead of the ones the dialog came up with.
        proposed->append(dialog->value());
        dialog->nameField()->setText(typed.name);
        // The description is found by position, as the second QLineEdit directly under the dialog.
        // Restricting the search to direct children leaves out line edits nested in other widgets,
        // which would shift the index. Reordering the dialog's fields means changing the index
        // here.
        const QList<QLineEdit*> lines
            = dialog->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        lines.at(1)->setText(typed.description);
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("noteField"))->setPlainText(typed.note);
        dialog->findChild<QCheckBox*>(QStringLiteral("activeSwitch"))->setChecked(typed.isActive);
        // Comes last, since the click is what hands the typed values over.
        dialog->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    });
}

QByteArray pngBytes()
{
    // fromStdString takes the string's full length, so zero bytes inside the picture are kept;
    // going through a C string would cut it at the first one.
    return QByteArray::fromStdString(testserver::demoPng(40, 30));
}

QByteArray pdfBytes()
{
    return QByteArray::fromStdString(testserver::demoPdf(2));
}

// A word-processor file: a zip archive, neither text nor picture nor PDF.
QByteArray docxBytes()
{
    // The length 8 is given because the literal contains zero bytes: without it QByteArray would
    // stop at the first zero and keep 5 bytes. With the 300 filler bytes the result is 308 bytes
    // long, and the zero at index 5 is what rules out text.
    return QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(300, '\x01');
}

// Builds a row as the server stores it. The default author 4 is the user that the reference data
// names "claire", and also the one a document added through the tab is stored under; a test that
// wants an unknown author passes another id.
Json documentJson(int id, const char* name, const char* path, const QByteArray& content,
    const char* created = "2025-05-01 09:00:00", int author = 4)
{
    // The resource and its id point at contact 42, the contact DocumentTabWorld opens its tab on,
    // and the tenant is the fixture's.
    Json row { { "id", id }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
        { "create_date", created }, { "update_date", created }, { "userid_create", author },
        { "resource", "person" }, { "id_resource", 42 }, { "resource_name", "Aimé Delorme" },
        { "name", name }, { "description", "" }, { "note", "" }, { "path", path } };
    // No content is stored as a JSON null rather than an empty string, which leaves the path to
    // decide where the document is read from. Anything else is stored as base64: "bonjour" becomes
    // "Ym9uam91cg==".
    row["byte_document"] = content.isEmpty() ? Json() : Json(content.toBase64().toStdString());
    return row;
}

// The documents tab of contact 42 over the fixture's server, once its first load is in.
struct DocumentTabWorld
{
    // Declared before the tab so that it is destroyed after it: members go in reverse order, and
    // the tab was given a pointer to this fixture's container.
    RecordFixture fixture;
    std::shared_ptr<const Contact> contact;
    std::unique_ptr<DocumentTab> tab;

    DocumentTabWorld()
    {
        // Reference data is loaded before any tab exists, as the details column needs the users to
        // turn an author id into a name.
        fixture.loadReferenceData();
        contact = fixture.seedContact(42);
    }

    // Writes straight into the server's store instead of going through /object/save, so a seeded
    // row does not count as a save call. The tests seed before open(), so that the first load
    // already finds the rows.
    void seed(const Json& row) { fixture.server().store().insert("public.document", row); }

    // Points "doc_host" at the fixture's server, whose base path serves the file API.
    void serveFilesHere()
    {
        AppContainer& container = fixture.container();
        SettingsState2 settings = container.appSettingsProvider()->state().value();
        settings.appSettings.rawSettings.insert(
            QStringLiteral("doc_host"), QString::fromStdString(fixture.server().baseUrl()));
        container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
    }

    void open()
    {
        // The server dates the rows it saves by the tab's own now.
        fixture.server().store().setClock([] {
            // The store works with system_clock, so the QDateTime is converted through its
            // milliseconds since the epoch.
            return std::chrono::system_clock::time_point(
                std::chrono::milliseconds(documentTabNow.toMSecsSinceEpoch()));
        });
        // The last argument is the tab's clock; it returns the same constant the store was just
        // given.
        tab = std::make_unique<DocumentTab>(&fixture.container(), contact, QStringLiteral("con_42"),
            QStringLiteral("document_con_42"), nullptr, [] { return documentTabNow; });
        tab->resize(1100, 700);
        tab->show();
        // The spy can only be attached once the tab exists, so this relies on the first load
        // ending later, in the event loop, and not during construction or show().
        QSignalSpy loaded(tab.get(), &DocumentTab::documentsLoaded);
        // By default a failed QVERIFY marks the test as failed and returns from this helper only;
        // the test that called it goes on. The macro also needs the enclosing function to return
        // void, which is why the helpers that wait have no result.
        QVERIFY(loaded.wait(TestWaits::receiptMs));
    }

    // Selects the listed document `id` and waits until the viewer has settled on it.
    void show(int id)
    {
        // The spy comes before openDocument(), and the count is checked before waiting, because a
        // document whose content is in its row may be shown during the call itself. wait() looks
        // for a further signal and would then run into its time limit.
        QSignalSpy shown(tab.get(), &DocumentTab::documentShown);
        tab->openDocument(id);
        QVERIFY(shown.count() > 0 || shown.wait(TestWaits::receiptMs));
    }

    // Runs `start`, usually a click, and returns once the tab reports that the operation has
    // ended, whether it succeeded or not: the failed saves below are awaited in the same way.
    // Unlike show(), it expects the signal after `start` has returned.
    void waitForOperation(const std::function<void()>& start)
    {
        QSignalSpy finished(tab.get(), &DocumentTab::operationFinished);
        start();
        QVERIFY(finished.wait(TestWaits::receiptMs));
    }

    Json stored(int id)
    {
        // A row that does not exist comes back as a null Json, so a test fails on its comparison
        // rather than on an empty optional.
        std::optional<Json> row = fixture.storedRow("public.document", id);
        return row ? *row : Json();
    }

    QStringList toasts(ToasterColor kind) { return fixture.env().toasts().messages(kind); }
};

QStringList listedTitles(const DocumentTab& tab)
{
    // Titles are taken in the order of the list on screen, not from the store, so a comparison
    // also notices a list that was not refreshed after a save.
    QStringList titles;
    for (const RecordListRow& row : tab.frame()->rows())
        titles.append(row.title);
    return titles;
}
} // namespace

// What a document's bytes and path say, and where the viewer reads it from.
class TestDocumentContent : public QObject
{
    Q_OBJECT

private slots:
    void recognition_data()
    {
        // Together the rows pin down the order of the choice: known picture starts give picture,
        // valid UTF-8 without an early zero byte gives text, and whatever is left gives pdf. That
        // last kind is thus a fall-back and does not promise that the bytes are a PDF.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DocumentContent::Kind>("kind");
        // The two arrays differ only in where their single zero byte stands. At index 1023 it
        // makes the content binary, at index 1025 it goes unnoticed, so the search for a zero
        // covers the start of the content and ends between the two.
        QByteArray zeroAt1023(2000, 'a');
        zeroAt1023[1023] = '\0';
        QByteArray zeroAt1025(2000, 'a');
        zeroAt1025[1025] = '\0';
        QByteArray random(4096, '\0');
        // The fixed seed yields the same 4096 bytes on each run, so a failure can be repeated.
        // bounded(256) excludes its limit and gives values from 0 to 255.
        QRandomGenerator seeded(41);
        for (char& byte : random)
            byte = static_cast<char>(seeded.bounded(256));
        QTest::newRow("letters and a line break")
            << QByteArray("abc\n") << DocumentContent::Kind::text;
        QTest::newRow("zero at 1023") << zeroAt1023 << DocumentContent::Kind::pdf;
        QTest::newRow("zero at 1025 is still text") << zeroAt1025 << DocumentContent::Kind::text;
        QTest::newRow("accented UTF-8")
            << QByteArray("Séance réussie") << DocumentContent::Kind::text;
        // These are Latin-1 bytes. In UTF-8, 0xE9 announces a sequence of three bytes, but a space
        // follows it, so the content is not valid text.
        QTest::newRow("broken UTF-8")
            << QByteArray("caf\xE9 cr\xE8me") << DocumentContent::Kind::pdf;
        QTest::newRow("emoji") << QByteArray("ok \xF0\x9F\x98\x80") << DocumentContent::Kind::text;
        // 0xC0 0xAF spells "/" in two bytes where one is enough, a form UTF-8 forbids. A decoder
        // that merely put the bits together would accept it.
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << DocumentContent::Kind::pdf;
        // The three bytes decode to U+D800, half of a UTF-16 pair, which UTF-8 does not allow on
        // its own.
        QTest::newRow("surrogate") << QByteArray("a\xED\xA0\x80") << DocumentContent::Kind::pdf;
        // 0xE2 announces three bytes and only two are there, so a sequence broken off by the end
        // of the content counts as invalid too.
        QTest::newRow("cut at the end") << QByteArray("a\xE2\x82") << DocumentContent::Kind::pdf;
        QTest::newRow("png") << pngBytes() << DocumentContent::Kind::picture;
        // Three bytes are too few to be taken for a PNG, and 0x89 cannot begin a UTF-8 character,
        // so neither picture nor text applies.
        QTest::newRow("3-byte png start") << QByteArray("\x89PN", 3) << DocumentContent::Kind::pdf;
        // The length is explicit because the fifth byte is zero and would end the literal early.
        // The same holds for the BMP start below, whose zeros would rule out text if the picture
        // check did not catch it.
        QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10", 6)
                              << DocumentContent::Kind::picture;
        QTest::newRow("bmp") << QByteArray("BM\x36\x00\x00\x00", 6)
                             << DocumentContent::Kind::picture;
        QTest::newRow("random bytes") << random << DocumentContent::Kind::pdf;
        QTest::newRow("binary pdf") << pdfBytes() << DocumentContent::Kind::pdf;
        // The "%PDF" mark is not looked at when the kind is chosen: since each byte is plain
        // ASCII, the text rule applies first.
        QTest::newRow("all-ASCII pdf reads as text")
            << QByteArray("%PDF-1.4\n1 0 obj << >> endobj\n%%EOF\n") << DocumentContent::Kind::text;
        // The kind is pdf only for want of a better one. showsContentByItsKind follows the same
        // bytes into the viewer, which cannot open them and shows its unreadable page.
        QTest::newRow("word-processor file") << docxBytes() << DocumentContent::Kind::pdf;
    }

    void recognition()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(DocumentContent::Kind, kind);
        QCOMPARE(DocumentContent::recognise(bytes), kind);
    }

    void extension_data()
    {
        // The extension is expected in lower case, with its dot, taken after the last dot of the
        // last path component. Both "/" and "\" separate components, whatever the platform: in
        // "C:\v1.2\lisezmoi" the dot belongs to a folder, so the result is empty.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("upper-case pdf") << "Scan.PDF"
                                        << ".pdf";
        QTest::newRow("windows path") << R"(C:\Dossiers\v1.2\photo.JPeG)"
                                      << ".jpeg";
        QTest::newRow("dot in a windows folder only") << R"(C:\v1.2\lisezmoi)"
                                                      << "";
        QTest::newRow("dot in a folder only") << "a/b.c/fichier"
                                              << "";
        QTest::newRow("last dot") << "archive.tar.gz"
                                  << ".gz";
        QTest::newRow("none") << ""
                              << "";
    }

    void extension()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(DocumentContent::extension(path), extension);
    }

    // Content or none, by where the path points and what its extension is.
    void source_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("path");
        QTest::addColumn<DocumentSource::Origin>("origin");
        QTest::addColumn<DocumentContent::Kind>("kind");
        QTest::addColumn<QString>("address");
        using O = DocumentSource::Origin;
        using K = DocumentContent::Kind;
        // The prefix expected for the host "h", which source() passes to choose(). The rows append
        // the percent-encoded path to it.
        const QString api = QStringLiteral("https://h/quorvel/api/file?path=");
        // Content wins over any path, and is told from its bytes.
        QTest::newRow("content png, http pdf")
            << pngBytes() << "http://x/a.pdf" << O::content << K::picture << "";
        // The path ends in ".png" but the bytes are a PDF, and the bytes decide. The address stays
        // empty because nothing has to be fetched.
        QTest::newRow("content pdf, local png")
            << pdfBytes() << "local.png" << O::content << K::pdf << "";
        QTest::newRow("content docx, api docx")
            << docxBytes() << "a.docx" << O::content << K::pdf << "";
        // The ending is compared without regard to case, while the address keeps the spelling of
        // the row.
        QTest::newRow("none, http PDF")
            << QByteArray() << "http://x/A.PDF" << O::webAddress << K::pdf << "http://x/A.PDF";
        QTest::newRow("none, http png") << QByteArray() << "https://x/a.png" << O::webAddress
                                        << K::picture << "https://x/a.png";
        // Without bytes, the ending has to name a PDF or a picture; any other ending leaves the
        // document without a source, even when the address is complete. The K::pdf in the rows
        // with O::none is a filler that source() does not compare.
        QTest::newRow("none, http docx")
            << QByteArray() << "http://x/a.docx" << O::none << K::pdf << "";
        // A path of this workstation is never read here: the file API is asked for it.
        QTest::newRow("none, local pdf") << QByteArray() << "/etc/local.pdf" << O::fileApi << K::pdf
                                         << api + "%2Fetc%2Flocal.pdf";
        // A drive letter makes no difference to the choice. The colon becomes %3A and the
        // backslash %5C, so the server receives the path exactly as the row has it.
        QTest::newRow("none, local png") << QByteArray() << "C:\\local.png" << O::fileApi
                                         << K::picture << api + "C%3A%5Clocal.png";
        QTest::newRow("none, local docx")
            << QByteArray() << "local.docx" << O::none << K::pdf << "";
        QTest::newRow("none, api pdf")
            << QByteArray() << "d/a.pdf" << O::fileApi << K::pdf << api + "d%2Fa.pdf";
        // The backslash is encoded as it stands, not turned into a slash first.
        QTest::newRow("none, api png")
            << QByteArray() << R"(d\a.png)" << O::fileApi << K::picture << api + "d%5Ca.png";
        QTest::newRow("none, api docx") << QByteArray() << "d/a.docx" << O::none << K::pdf << "";
        QTest::newRow("none, no path") << QByteArray() << "" << O::none << K::pdf << "";
    }

    void source()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        QFETCH(DocumentSource::Origin, origin);
        QFETCH(DocumentContent::Kind, kind);
        QFETCH(QString, address);
        Document document;
        document.path = path;
        // An empty column leaves the field unset, matching the null that documentJson writes for a
        // row without content.
        if (!content.isEmpty())
            document.byteDocument = content;
        const DocumentSource chosen = DocumentSources::choose(document, QStringLiteral("h"));
        QCOMPARE(chosen.origin, origin);
        // With no source there is nothing to show, so the kind means nothing and is left out; the
        // address is still checked and must be empty.
        if (origin != DocumentSource::Origin::none)
            QCOMPARE(chosen.kind, kind);
        QCOMPARE(chosen.address, address);
    }

    void fileApiAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare host") << "h"
                                   << "a.pdf"
                                   << "https://h/quorvel/api/file?path=a.pdf";
        QTest::newRow("host with a scheme") << "http://h"
                                            << "a.pdf"
                                            << "http://h/quorvel/api/file?path=a.pdf";
        // The path is encoded as a form value: a space becomes "+", and the slash and the
        // ampersand become %2F and %26, so that the ampersand does not start a second parameter.
        QTest::newRow("space, slash, ampersand")
            << "h"
            << "a b/c&d.pdf"
            << "https://h/quorvel/api/file?path=a+b%2Fc%26d.pdf";
        // "~", "_", "-" and "." pass through unchanged, and "é" is encoded from its two UTF-8
        // bytes, C3 and A9.
        QTest::newRow("unreserved and UTF-8") << "h"
                                              << "~x_y-z.é"
                                              << "https://h/quorvel/api/file?path=~x_y-z.%C3%A9";
        // A bare "#" would cut the address short, and a bare "%" would be read as the start of an
        // escape. Encoding "%" as %25 makes the server decode the path to the same characters.
        QTest::newRow("query breakers") << "h"
                                        << "a?b=#c%.pdf"
                                        << "https://h/quorvel/api/file?path=a%3Fb%3D%23c%25.pdf";
    }

    void fileApiAddress()
    {
        QFETCH(QString, host);
        QFETCH(QString, path);
        QFETCH(QString, address);
        QCOMPARE(DocumentSources::fileApiAddress(host, path), address);
    }

    void tokenOnlyOverSafeAddresses_data()
    {
        // The token may go to any host over https, but over plain http only to this machine
        // itself, under any of its usual names and on any port.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("carries");
        QTest::newRow("https") << "https://docs.example/f" << true;
        QTest::newRow("plain http") << "http://docs.example/f" << false;
        QTest::newRow("loopback v4") << "http://127.0.0.1:8080/f" << true;
        QTest::newRow("loopback name") << "http://localhost/f" << true;
        QTest::newRow("loopback v6") << "http://[::1]:9/f" << true;
        QTest::newRow("name that starts like loopback")
            << "http://127.0.0.1.evil.example/f" << false;
        // A loopback host is not enough by itself; the scheme is checked as well.
        QTest::newRow("other scheme") << "ftp://127.0.0.1/f" << false;
        QTest::newRow("not an address") << "" << false;
    }

    void tokenOnlyOverSafeAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, carries);
        QCOMPARE(DocumentSources::mayCarryToken(QUrl(url)), carries);
    }
};

// The documents tab against the test server.
class TestDocumentTab : public QObject
{
    Q_OBJECT

private slots:
    // Each kind of content in its viewer page; the print button for the PDF only.
    void showsContentByItsKind()
    {
        DocumentTabWorld world;
        world.seed(documentJson(1, "Compte rendu", "cr.txt", "Séance du lundi\nRAS"));
        // The path claims a PDF while the bytes are a PNG, so the picture page expected below
        // shows that the viewer follows the bytes.
        world.seed(documentJson(2, "Radio", "ignored.pdf", pngBytes()));
        world.seed(documentJson(3, "Ordonnance", "ordonnance.PDF", pdfBytes()));
        world.seed(
            documentJson(4, "Contrat", "contrat.docx", docxBytes(), "2025-05-01 09:00:00", 99));
        world.open();
        QCOMPARE(world.tab->frame()->rows().size(), 4);

        world.show(1);
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::text);
        QVERIFY(world.tab->viewer()->textView()->toPlainText().startsWith(u"Séance du lundi"));
        // isHidden() reports the button's own state; isVisible() would also be false if some
        // ancestor were not on screen.
        QVERIFY(world.tab->printButton()->isHidden());
        QCOMPARE(
            world.tab->detailsColumn()->valueOf(QStringLiteral("Par:")), QStringLiteral("claire"));

        world.show(2);
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::picture);
        // Polled rather than checked once, so the picture may still arrive after the tab has
        // announced the document as shown.
        QTRY_VERIFY(world.tab->viewer()->pictureView()->hasPicture());

        world.show(3);
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::pdf);
        QVERIFY(world.tab->viewer()->shownPdf());
        QVERIFY(!world.tab->printButton()->isHidden());

        // Neither text nor picture nor PDF: the panel and a red message; an author that the
        // reference users lack shows as "S/O".
        world.show(4);
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::unreadable);
        QCOMPARE(world.tab->viewer()->pathLabel()->text(),
            QStringLiteral("Chemin spécifié: contrat.docx"));
        // Exactly one red message after four documents also shows that the first three raised
        // none.
        QCOMPARE(world.toasts(ToasterColor::red).size(), 1);
        QVERIFY(world.toasts(ToasterColor::red).constFirst().startsWith(u"Erreur lecture PDF: "));
        QCOMPARE(
            world.tab->detailsColumn()->valueOf(QStringLiteral("Par:")), QStringLiteral("S/O"));

        // Printing with no PDF on screen only warns.
        world.tab->printButton()->setVisible(true);
        // The button is normally hidden for such a document, so this exercises the check that the
        // print action makes for itself.
        world.tab->printButton()->click();
        QTRY_COMPARE(world.toasts(ToasterColor::orange),
            QStringList { "La visionneuse PDF n'est pas prête pour l'impression." });
    }

    // A row without content read from the document server, with the session's token over
    // loopback; another tenant's file is not served and the viewer says so.
    void readsTheFileApiWithTheToken()
    {
        DocumentTabWorld world;
        world.serveFilesHere();
        testserver::TestServer& server = world.fixture.server();
        // The file is stored under its plain name, with a space and an ampersand. It is found only
        // if the encoding of the address and the server's decoding cancel out.
        server.context().files.put(
            RecordFixture::tenant, "dossiers/a b&c.pdf", testserver::demoPdf(1));
        server.context().files.put(8, "autre.png", testserver::demoPng(4, 4));
        // The empty content is what sends the viewer to the file API; with bytes in the row the
        // path would not be used.
        world.seed(documentJson(1, "Serveur", "dossiers/a b&c.pdf", QByteArray()));
        world.seed(documentJson(2, "Autre", "autre.png", QByteArray()));
        world.open();

        world.show(1);
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::pdf);
        // The call is checked for existence, then for its header, before the header is read, since
        // both are optional.
        const std::optional<testserver::SeenCall> call = server.lastCall("/quorvel/api/file");
        QVERIFY(call && call->authorization);
        QCOMPARE(QString::fromStdString(*call->authorization),
            QStringLiteral("Bearer ") + *world.fixture.container().token());

        world.show(2);
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::loadFailed);
        QVERIFY(world.tab->viewer()->loadFailure()->text().startsWith(
            QStringLiteral("Impossible de lire le document. Le serveur a rencontré une erreur")));
        // A failed read is told in the viewer alone, without a red message on top of it.
        QVERIFY(world.toasts(ToasterColor::red).isEmpty());
    }

    void failedFileReadSaysSoAndRetries_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("500") << 500
                             << "Impossible de lire le document. Le serveur a rencontré une "
                                "erreur (500).";
        QTest::newRow("401") << 401 << "Impossible de lire le document. Votre session a expiré.";
    }

    // A file that cannot be read says why in the viewer, never as an empty document, and
    // "Réessayer" reads it again; a refused session raises the session announcement.
    void failedFileReadSaysSoAndRetries()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        DocumentTabWorld world;
        world.serveFilesHere();
        world.fixture.server().context().files.put(
            RecordFixture::tenant, "scan.pdf", testserver::demoPdf(1));
        world.seed(documentJson(1, "Scan", "scan.pdf", QByteArray()));
        world.open();
        // Only the next call fails. The file itself is on the server, so the retry further down
        // can succeed.
        world.fixture.server().failNext("/quorvel/api/file", status);
        world.show(1);
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::loadFailed);
        QCOMPARE(world.tab->viewer()->loadFailure()->text(), shown);
        QVERIFY(world.toasts(ToasterColor::red).isEmpty());
        // Compares two conditions, so it checks both directions: a 401 must mark the session as
        // refused, and a 500 must leave it alone.
        QCOMPARE(
            world.fixture.container().sessionProvider()->state() == SessionState::SessionRefused,
            status == 401);

        // Behind the lock, Réessayer is reached once the user has signed in again.
        if (status == 401)
            world.fixture.signInAgain();
        // A fresh spy for the second reading, set up before the click; the one inside show() ended
        // with that call.
        QSignalSpy again(world.tab.get(), &DocumentTab::documentShown);
        world.tab->viewer()->loadFailure()->retryButton()->click();
        QVERIFY(again.wait(TestWaits::receiptMs));
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::pdf);
    }

    // A read that a newer selection overtakes never replaces what the viewer shows.
    void lateFileReplyIsDropped()
    {
        DocumentTabWorld world;
        world.serveFilesHere();
        world.fixture.server().context().files.put(
            RecordFixture::tenant, "lent.png", testserver::demoPng(4, 4));
        world.seed(documentJson(1, "Lent", "lent.png", QByteArray()));
        world.seed(documentJson(2, "Texte", "t.txt", "bonjour"));
        world.open();
        // The reply count below is compared with the calls made from here on, so earlier calls to
        // the file API would not disturb it.
        const int callsBefore = world.fixture.server().callCount("/quorvel/api/file");
        // Created before the request goes out, otherwise its reply could be missed.
        FinishedReplies replies(world.fixture.container().networkAccess());
        world.fixture.server().delayNext("/quorvel/api/file", std::chrono::milliseconds(400));
        // Called directly and not through show(), which would wait for the slow reply that has to
        // be overtaken.
        world.tab->openDocument(1);
        // Document 2 has its content in the row and needs no file call, so it is on screen well
        // within the 400 ms of the delay.
        world.show(2);
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::text);
        // The slow reply leaves the server only now; the program has received it once its
        // network manager has handed it over.
        QTRY_COMPARE(world.fixture.server().endedDelays("/quorvel/api/file"), 1);
        QTRY_COMPARE(replies.count(QStringLiteral("/quorvel/api/file")),
            world.fixture.server().callCount("/quorvel/api/file") - callsBefore);
        // Checked again now that the late reply has arrived. Without the two waits above, this
        // would pass simply because the reply was still on its way.
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::text);
        QCOMPARE(world.tab->selectedDocument()->id.value_or(0), 2);
    }

    // The web address of a row goes without the token, whatever its host.
    void webAddressGoesWithoutTheToken()
    {
        RecordFixture fixture;
        fixture.server().context().files.put(RecordFixture::tenant, "a.png", "x");
        DocumentFetcher fetcher(fixture.container(), fixture.container().networkAccess());
        // The address points at the file API itself, which demands a token. A refusal with 401
        // therefore shows that none was sent, although the host is the very server the session
        // belongs to.
        const QString url = QString::fromStdString(fixture.server().baseUrl())
            + QStringLiteral("/quorvel/api/file?path=a.png");
        bool refused = false;
        try {
            awaitTask(fetcher.fetch(url, DocumentFetcher::Access::anonymous));
        } catch (const std::exception& error) {
            refused = QString::fromUtf8(error.what()).contains(u"401");
        }
        QVERIFY(refused);
        QVERIFY(!fixture.server().lastCall("/quorvel/api/file")->authorization);
        // The same address works with the session's access, so the refusal above came from the
        // absent token and not from the address or the file.
        QCOMPARE(awaitTask(fetcher.fetch(url, DocumentFetcher::Access::session)), QByteArray("x"));
    }

    // The document server's reads never leave it for another origin a redirect names, and a
    // row's web address, fetched without the token, may follow one; neither carries the token
    // elsewhere.
    void redirectElsewhere_data()
    {
        QTest::addColumn<DocumentFetcher::Access>("access");
        QTest::addColumn<bool>("followed");
        QTest::newRow("document server") << DocumentFetcher::Access::session << false;
        QTest::newRow("web address") << DocumentFetcher::Access::anonymous << true;
    }

    void redirectElsewhere()
    {
        QFETCH(DocumentFetcher::Access, access);
        QFETCH(bool, followed);
        RecordFixture fixture;
        // This listener has to exist before the redirecting one, whose Location header contains
        // its address. Both run on this machine but on different ports, which is enough to make
        // them different origins.
        RawHttpListener elsewhere(
            RawHttpListener::Reply { .head = "HTTP/1.1 200 OK\r\nContent-Type: image/png",
                .bodyBytes = 3,
                .pattern = "png" });
        RawHttpListener redirecting(RawHttpListener::Reply {
            .head = "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.baseUrl().toUtf8() + "/b.png" });
        SecretContext session;
        DocumentFetcher fetcher(session, fixture.container().networkAccess());
        QString refusal;
        QByteArray body;
        // A refused redirect surfaces as an exception from awaitTask, leaving `body` empty and its
        // text in `refusal`; the checks below use both to cover the two outcomes with the same
        // lines.
        try {
            body = awaitTask(
                fetcher.fetch(redirecting.baseUrl() + QStringLiteral("/a.png"), access));
        } catch (const std::exception& error) {
            refusal = QString::fromUtf8(error.what());
        }
        QCOMPARE(body, followed ? QByteArray("png") : QByteArray());
        QCOMPARE(refusal.contains(u"redirection vers une autre adresse refusée"), !followed);
        // The redirecting host gets the token with the session's access and not with the anonymous
        // one.
        QCOMPARE(redirecting.requests().constFirst().contains("Authorization: Bearer secret"),
            access == DocumentFetcher::Access::session);
        // A refused redirect must not even reach the other host, so no request at all may be
        // recorded there.
        QCOMPARE(elsewhere.requests().size(), followed ? 1 : 0);
        // Header names are case-insensitive, hence the lower-casing before the search. When the
        // redirect was refused the loop has nothing to check, and the count above does the work.
        for (const QByteArray& request : elsewhere.requests())
            QVERIFY(!request.toLower().contains("authorization"));
    }

    void webAddressIsFetchedOnlyWhenAsked()
    {
        DocumentTabWorld world;
        // The body length equals that of the pattern, so the site sends the picture exactly once.
        RawHttpListener site(
            RawHttpListener::Reply { .head = "HTTP/1.1 200 OK\r\nContent-Type: image/png",
                .bodyBytes = qint64(pngBytes().size()),
                .pattern = pngBytes() });
        const QString address = site.baseUrl() + QStringLiteral("/photo.png");
        world.seed(documentJson(1, "Photo", address.toUtf8().constData(), QByteArray()));
        world.open();
        world.show(1);
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::webAddress);
        QCOMPARE(world.tab->viewer()->webAddressPrompt()->addressLabel()->text(), address);
        // There is no signal for a request that is not made, so the test gives the program a fixed
        // 200 ms in which a premature one would show up.
        QTest::qWait(200);
        QVERIFY(site.requests().isEmpty());
        QSignalSpy shown(world.tab.get(), &DocumentTab::documentShown);
        world.tab->viewer()->webAddressPrompt()->openButton()->click();
        QVERIFY(shown.wait(TestWaits::receiptMs));
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::picture);
        // One click leads to one request, made without the session's token.
        QCOMPARE(site.requests().size(), 1);
        QVERIFY(!site.requests().constFirst().toLower().contains("authorization"));
    }

    // A document larger than the limit, announced or not, is cut there and the user is told.
    void oversizedDocumentIsCutWithAMessage_data()
    {
        // An announced length lets the program know the size from the header, while an unannounced
        // one shows only as the bytes come in. Both ways have to end in the same message.
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced") << true;
        QTest::newRow("unannounced") << false;
    }

    void oversizedDocumentIsCutWithAMessage()
    {
        QFETCH(bool, announced);
        DocumentTabWorld world;
        RawHttpListener files(
            RawHttpListener::Reply { .head = "HTTP/1.1 200 OK\r\nContent-Type: application/pdf",
                .bodyBytes = qint64(300'000'000),
                .announceLength = announced });
        // Does the same as serveFilesHere(), but points "doc_host" at the raw listener, which can
        // send a body of any length.
        AppContainer& container = world.fixture.container();
        SettingsState2 settings = container.appSettingsProvider()->state().value();
        settings.appSettings.rawSettings.insert(QStringLiteral("doc_host"), files.baseUrl());
        container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
        world.seed(documentJson(1, "Énorme", "dossiers/enorme.pdf", QByteArray()));
        world.open();
        // Written out instead of using show(), because a transfer of this size needs the longer
        // time limit.
        QSignalSpy shown(world.tab.get(), &DocumentTab::documentShown);
        world.tab->openDocument(1);
        QVERIFY(shown.wait(TestWaits::heavyReceiptMs));
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::unreadable);
        QCOMPARE(world.toasts(ToasterColor::red),
            QStringList { "Document trop volumineux (plus de 64 Mo)." });
        // Shows that the transfer was really broken off and not read to its end and then
        // discarded. The bound is derived from the limit but is not the limit itself, since bytes
        // already handed to the network count as sent. On failure the actual number is printed.
        QVERIFY2(
            files.bodyBytesSent() < RawHttpListener::sentBoundAfterCut(DocumentContent::maxBytes),
            qPrintable(QString::number(files.bodyBytesSent())));
    }

    // A picked file becomes an active document of the record, then is switched off and on again;
    // each save is checked in the stored row.
    void addsDeactivatesAndReactivates()
    {
        DocumentTabWorld world;
        world.open();
        const QByteArray content = pngBytes();
        // Queued before the click on the new button, which asks the picker for a file at once.
        world.fixture.env().filePicker().queuePick(
            PickedFile { QStringLiteral("scan 1.png"), content });
        QList<FormInfo> proposed;
        answerDocumentInfo(world.fixture.env().dialogOpener(),
            FormInfo {
                QStringLiteral("Scanner"), QStringLiteral("Recto"), QStringLiteral("vu"), false },
            &proposed);
        world.waitForOperation([&] { world.tab->frame()->newButton()->click(); });
        // The dialog suggests the name of the picked file, recorded before "Scanner" was typed
        // over it.
        QCOMPARE(proposed.constFirst().name, QStringLiteral("scan 1.png"));
        QCOMPARE(world.toasts(ToasterColor::green), QStringList { "Document sauvegardé !" });
        QCOMPARE(listedTitles(*world.tab), QStringList { "Scanner" });
        // The server assigns the id, so it is read back from the list.
        const int id = world.tab->frame()->rows().constFirst().id;
        Json row = world.stored(id);
        // The dialog was saved with its active switch off, yet the new document is expected to be
        // stored as active.
        QCOMPARE(textOf(row, "is_deleted"), QStringLiteral("0"));
        QCOMPARE(textOf(row, "name"), QStringLiteral("Scanner"));
        QCOMPARE(textOf(row, "description"), QStringLiteral("Recto"));
        QCOMPARE(textOf(row, "note"), QStringLiteral("vu"));
        // The path keeps the name of the picked file, even though the document was given another
        // name.
        QCOMPARE(textOf(row, "path"), QStringLiteral("scan 1.png"));
        QCOMPARE(textOf(row, "resource"), QStringLiteral("person"));
        QCOMPARE(textOf(row, "id_resource"), QStringLiteral("42"));
        QCOMPARE(textOf(row, "userid_create"), QStringLiteral("4"));
        QCOMPARE(textOf(row, "id_client"), QString::number(RecordFixture::tenant));
        QCOMPARE(QByteArray::fromBase64(textOf(row, "byte_document").toLatin1()), content);
        // Adding does not select the new document, which is why the next step has to show it
        // first.
        QVERIFY(!world.tab->selectedDocument());

        // Off: gone from the list, still shown, marked "INACTIF".
        world.show(id);
        // The chip asks for confirmation before it saves, so the answer must be waiting before the
        // click.
        world.fixture.env().dialogs().queueConfirmation(true);
        world.waitForOperation([&] { world.tab->detailsColumn()->chip()->click(); });
        QCOMPARE(world.fixture.env().dialogs().confirmations().constLast().title,
            QStringLiteral("Désactiver le document ?"));
        QCOMPARE(textOf(world.stored(id), "is_deleted"), QStringLiteral("1"));
        QVERIFY(listedTitles(*world.tab).isEmpty());
        // The document has left the list of active ones but stays selected, so the details and the
        // viewer keep showing it and it can be switched back on.
        QCOMPARE(world.tab->selectedDocument()->isDeleted.value_or(0), 1);
        QCOMPARE(world.tab->detailsColumn()->chip()->text(), QStringLiteral("INACTIF"));
        QCOMPARE(world.tab->viewer()->page(), DocumentViewer::Page::picture);

        // On again, from the inactive list.
        QSignalSpy loaded(world.tab.get(), &DocumentTab::documentsLoaded);
        // Ticking the box starts another load of the list, watched by the spy created just before
        // it.
        world.tab->frame()->inactiveBox()->setChecked(true);
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        QCOMPARE(listedTitles(*world.tab), QStringList { "Scanner" });
        world.fixture.env().dialogs().queueConfirmation(true);
        world.waitForOperation([&] { world.tab->detailsColumn()->chip()->click(); });
        QCOMPARE(world.fixture.env().dialogs().confirmations().constLast().title,
            QStringLiteral("Réactiver le document ?"));
        row = world.stored(id);
        QCOMPARE(textOf(row, "is_deleted"), QStringLiteral("0"));
        // Switching a document on or off saves its row again; the content must come through both
        // saves unchanged.
        QCOMPARE(QByteArray::fromBase64(textOf(row, "byte_document").toLatin1()), content);
        QCOMPARE(world.tab->detailsColumn()->chip()->text(), QStringLiteral("ACTIF"));
    }

    void failedSaveIsToldAndKeepsTheWork_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("red");
        const QString heading = QStringLiteral("Erreur lors de la sauvegarde du document ! ");
        // Crosses both operations with three refusals, giving six rows named like "add, 500" and
        // "switch, 401".
        for (const bool adding : { true, false }) {
            const char* what = adding ? "add" : "switch";
            QTest::addRow("%s, 500", what)
                << adding << 500 << heading + "Le serveur a rencontré une erreur (500).";
            QTest::addRow("%s, 403 with a reason", what)
                << adding << 403 << heading + "Documents en lecture seule";
            // The empty text stands for "no red message": a refused session is told by the session
            // announcement instead. The test body uses red.isEmpty() as its sign for this case.
            QTest::addRow("%s, 401", what) << adding << 401 << QString();
        }
    }

    // A refused save stores nothing and shows no success; it is told once (a red notice, or the
    // session announcement naming the document), and "ROUVRIR" brings back what was typed with
    // the same file.
    void failedSaveIsToldAndKeepsTheWork()
    {
        QFETCH(bool, adding);
        QFETCH(int, status);
        QFETCH(QString, red);
        DocumentTabWorld world;
        world.seed(documentJson(1, "Ancien", "a.txt", "bonjour"));
        world.open();
        testserver::TestServer& server = world.fixture.server();
        // failNext() sets only a status. The 403 case needs a body with a message as well, because
        // that reason is expected to appear in the red notice.
        if (status == 403)
            server.replyNext("/object/save",
                { 403,
                    R"({"type":"error","success":false,"message":"Documents en lecture seule"})" });
        else
            server.failNext("/object/save", status);
        const QByteArray content = pngBytes();
        const FormInfo typed { QStringLiteral("Scanner"), QStringLiteral("Recto"),
            QStringLiteral("vu"), true };
        QList<FormInfo> proposed;
        if (adding) {
            world.fixture.env().filePicker().queuePick(
                PickedFile { QStringLiteral("scan.png"), content });
            answerDocumentInfo(world.fixture.env().dialogOpener(), typed, &proposed);
            world.waitForOperation([&] { world.tab->frame()->newButton()->click(); });
        } else {
            // The switching case works on the seeded document, which must be selected before its
            // chip can be clicked.
            world.show(1);
            world.fixture.env().dialogs().queueConfirmation(true);
            world.waitForOperation([&] { world.tab->detailsColumn()->chip()->click(); });
        }
        QVERIFY(world.toasts(ToasterColor::green).isEmpty());
        QCOMPARE(
            world.toasts(ToasterColor::red), red.isEmpty() ? QStringList() : QStringList { red });
        QCOMPARE(
            world.fixture.container().sessionProvider()->state() == SessionState::SessionRefused,
            red.isEmpty());
        // Read from the store rather than from the tab: only the seeded row may be there, still
        // active, whether the refused save was an addition or a change.
        const std::vector<Json> rows
            = server.store().list("public.document", std::nullopt, {}, std::nullopt);
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(textOf(rows.front(), "is_deleted"), QStringLiteral("0"));
        QCOMPARE(listedTitles(*world.tab), QStringList { "Ancien" });
        if (!adding) {
            // The chip shows the state that is stored, not the one that was asked for. Nothing was
            // typed in this case, so there is nothing to bring back and the test ends here.
            QCOMPARE(world.tab->detailsColumn()->chip()->text(), QStringLiteral("ACTIF"));
            return;
        }
        // With the session refused, the work is kept under the name typed in the dialog, to be
        // listed in the announcement; there is no red notice whose action could be run.
        if (red.isEmpty()) {
            QCOMPARE(world.fixture.container().failureReporter()->unsavedWork(),
                QStringList { "le document « Scanner »" });
            return;
        }
        // Taken as a copy, so its action can still be run after further messages have been
        // recorded.
        const ToastRecorder::Toast bar = world.fixture.env().toasts().toasts().constLast();
        QVERIFY(bar.action);
        QCOMPARE(bar.action->label, QStringLiteral("ROUVRIR"));
        // An answer serves one dialog, so the reopened one needs its own. No file is queued this
        // time: the action has to bring back the one picked earlier.
        answerDocumentInfo(world.fixture.env().dialogOpener(), typed, &proposed);
        world.waitForOperation([&] { bar.action->run(); });
        // The last recorded proposal is what the reopened dialog contained before anything was
        // typed into it, so it must equal the values entered the first time.
        QCOMPARE(proposed.constLast(), typed);
        QCOMPARE(world.toasts(ToasterColor::green), QStringList { "Document sauvegardé !" });
        QCOMPARE(listedTitles(*world.tab).size(), 2);
        const std::vector<Json> stored
            = server.store().list("public.document", std::nullopt, {}, std::nullopt);
        QCOMPARE(stored.size(), std::size_t(2));
        // Picks the added row by its name, so the test does not depend on the order in which the
        // store lists its rows.
        const Json& added = textOf(stored.front(), "name") == QStringLiteral("Scanner")
            ? stored.front()
            : stored.back();
        QCOMPARE(textOf(added, "name"), QStringLiteral("Scanner"));
        QCOMPARE(QByteArray::fromBase64(textOf(added, "byte_document").toLatin1()), content);
    }

    // A file larger than the server takes is refused before the server reads it (413): the
    // program tells the refusal with its reason and offers no "ROUVRIR", since the same file
    // would be refused again.
    void fileLargerThanTheServerTakesIsRefusedWithItsReason()
    {
        DocumentTabWorld world;
        world.open();
        // Taken from the server's own options, so the test follows if the limit is changed.
        const qsizetype bodyLimit
            = static_cast<qsizetype>(world.fixture.server().context().options.maxBodyBytes);
        // The file alone is 1 MiB over the limit, and base64 makes the request about a third
        // larger again.
        world.fixture.env().filePicker().queuePick(
            PickedFile { QStringLiteral("scan.pdf"), QByteArray(bodyLimit + 1024 * 1024, 'x') });
        QList<FormInfo> proposed;
        answerDocumentInfo(world.fixture.env().dialogOpener(),
            FormInfo { QStringLiteral("Scanner"), QString(), QString(), true }, &proposed);
        world.waitForOperation([&] { world.tab->frame()->newButton()->click(); });
        QCOMPARE(world.toasts(ToasterColor::red),
            QStringList { "Erreur lors de la sauvegarde du document ! Corps de la requête trop "
                          "volumineux" });
        QVERIFY(world.toasts(ToasterColor::orange).isEmpty());
        // The last message must be without an action, unlike the refusals in
        // failedSaveIsToldAndKeepsTheWork.
        QVERIFY(!world.fixture.env().toasts().toasts().constLast().action);
        QVERIFY(world.fixture.server()
                    .store()
                    .list("public.document", std::nullopt, {}, std::nullopt)
                    .empty());
    }

    void unreadablePickedFileIsRefused_data()
    {
        QTest::addColumn<PickedFile::Problem>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable")
            << PickedFile::Problem::unreadable << QStringLiteral("Impossible de lire le fichier.");
        // The expected text comes from the same function the program has for this message, so the
        // wording is kept in one place.
        QTest::newRow("too large")
            << PickedFile::Problem::tooLarge << DocumentContent::tooLargeMessage();
    }

    // A picked file without content is refused before anything is asked or saved, saying why.
    void unreadablePickedFileIsRefused()
    {
        QFETCH(PickedFile::Problem, problem);
        QFETCH(QString, message);
        DocumentTabWorld world;
        world.open();
        world.fixture.env().filePicker().queuePick(
            PickedFile { QStringLiteral("vide.pdf"), QByteArray(), problem });
        // Clicked directly instead of through waitForOperation(); the red message is what tells
        // that the refusal has been dealt with.
        world.tab->frame()->newButton()->click();
        QTRY_COMPARE(world.toasts(ToasterColor::red), QStringList { message });
        // Opened dialogs are recorded by class name, so the absence of this name shows that the
        // user was never asked for the document's information.
        QVERIFY(!world.fixture.env().dialogOpener().opened().contains(
            QLatin1String(FormInfoDialog::staticMetaObject.className())));
        QCOMPARE(world.fixture.server().callCount("/object/save"), 0);
    }
};

// Both test classes are declared in a .cpp file, so the code that moc generates for their Q_OBJECT
// macros has to be included here, after the classes; without it their meta-objects would be
// undefined at link time.
AUMIRA_TEST(TestDocumentContent)
AUMIRA_TEST(TestDocumentTab)
#include "tst_document_tab.moc"
