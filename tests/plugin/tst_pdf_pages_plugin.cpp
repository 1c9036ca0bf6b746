// The program shows PDF documents through a plugin that it loads with the first PDF shown. This
// suite is built as the program is (the core library shared, the PDF reader not linked), so what
// it loads is what the program loads.

#include "app/pdf_pages_loader.h"
#include "log_capture.h"
#include "presentation/widgets/record_tabs/documents/document_viewer.h"
#include "temp_folders.h"
#include "test_registry.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {
QByteArray twoPagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(QPoint(100, 100), QStringLiteral("Page un"));
    writer.newPage();
    painter.drawText(QPoint(100, 100), QStringLiteral("Page deux"));
    painter.end();
    return bytes;
}
} // namespace

class TestPdfPagesPlugin : public QObject
{
    Q_OBJECT

private slots:
    // Pages made by the plugin read a document and tell the program through its own signals: the
    // plugin shares the program's pages class rather than carrying a copy of it. What is not a PDF
    // fails with the reader's reason.
    void pluginPagesReadAndTellTheProgram()
    {
        PdfPagesLoader loader(QStringLiteral(AUMIRA_PDF_PLUGIN_DIR));
        QCOMPARE(PdfPagesFactory::instance(), &loader);
        QWidget host;
        PdfPages* pages = loader.create(&host);
        QVERIFY(pages);
        (new QVBoxLayout(&host))->addWidget(pages->widget());
        host.resize(400, 500);
        host.show();
        QSignalSpy ready(pages, &PdfPages::ready);
        QSignalSpy failed(pages, &PdfPages::failed);
        pages->load(twoPagePdf());
        QVERIFY(!pages->isReady());
        QTRY_COMPARE(ready.count(), 1);
        QVERIFY(pages->isReady());

        pages->load(QByteArray("ceci n'est pas un PDF"));
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(
            failed.first().at(1).toString(), QStringLiteral("le contenu n'est pas un PDF valide"));
        QVERIFY(!pages->isReady());
        QCOMPARE(ready.count(), 1);

        // Cleared while it reads, the pages say nothing more.
        pages->load(twoPagePdf());
        pages->clear();
        QTest::qWait(50);
        QCOMPARE(ready.count() + failed.count(), 2);
        QVERIFY(!pages->isReady());
    }

    // Without the plugin no PDF can be shown: the viewer shows its panel and tells why, and the log
    // says why once.
    void missingPluginShowsNoPdf()
    {
        const TempUserFolders folders;
        const LogCapture log;
        QTemporaryDir empty;
        PdfPagesLoader loader(empty.path());
        QObject owner;
        QVERIFY(!loader.create(&owner));
        QVERIFY(!loader.create(&owner));
        QCOMPARE(log.count(QStringLiteral("Les documents PDF ne peuvent pas s'afficher")), 1);

        DocumentViewer viewer;
        QSignalSpy failed(&viewer, &DocumentViewer::pdfFailed);
        viewer.showPdf(twoPagePdf(), QStringLiteral("ordonnance.pdf"));
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("lecteur PDF indisponible"));
        QCOMPARE(viewer.page(), DocumentViewer::Page::unreadable);
        QVERIFY(!viewer.shownPdf());
    }
};

AUMIRA_TEST(TestPdfPagesPlugin)
#include "tst_pdf_pages_plugin.moc"
