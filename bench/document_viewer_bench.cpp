// Times the documents viewer with a 5 MB, 50-page PDF stored in a row: from the list reply's text
// to the first page rendered at the viewer's width and the viewer painted (reading the reply,
// reading the row, telling what the content is, loading the PDF, rendering page one); then
// switching between two documents already told apart (a second PDF and a picture), each switch
// up to the viewer painted. The reply's reading (parse and row) is held against its floor, Qt's
// own parse of the same bytes and the Base64 decode of the content, in the same rounds. Run by
// hand:
// QT_QPA_PLATFORM=offscreen ./bench/document_viewer_bench [counted rounds, 9 if not given]
#include "bench_timing.h"

#include "data/models/document.h"
#include "data/models/document_source.h"
#include "data/models/json_text.h"
#include "data/platform/environment.h"
#include "presentation/pdf/qt_pdf_pages.h"
#include "presentation/widgets/record_tabs/documents/document_viewer.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
constexpr int benchPages = 50;
constexpr qsizetype benchTargetBytes = 5 * 1024 * 1024;

// A PDF of 50 pages, each with a title and a noisy picture, of about 5 MB.
QByteArray largePdf(int pictureSide)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    QPainter painter(&writer);
    QRandomGenerator noise(7);
    for (int page = 0; page < benchPages; ++page) {
        if (page > 0)
            writer.newPage();
        QImage picture(pictureSide, pictureSide, QImage::Format_RGB32);
        for (int y = 0; y < pictureSide; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < pictureSide; ++x)
                line[x] = noise.generate() | 0xFF000000u;
        }
        painter.drawText(40, 40, QStringLiteral("Page %1").arg(page + 1));
        painter.drawImage(QRect(40, 60, 400, 400), picture);
    }
    painter.end();
    return bytes;
}

std::string listReply(const QByteArray& content)
{
    Json row { { "id", 1 }, { "id_client", 1 }, { "is_deleted", 0 },
        { "create_date", "2025-05-01 09:00:00" }, { "update_date", "2025-05-01 09:00:00" },
        { "name", "Grand PDF" }, { "path", "grand.pdf" }, { "resource", "person" },
        { "id_resource", 10 }, { "byte_document", content.toBase64().toStdString() } };
    return Json {
        { "type", "objects" }, { "success", true }, { "message", "" },
        { "data", Json::array({ row }) }
    }.dump();
}

// Shows `document` as the tab does once its source is known, and waits until it is painted.
void showAndPaint(DocumentViewer& viewer, const Document& document, const DocumentSource& source)
{
    const QByteArray bytes = *document.byteDocument;
    if (source.kind == DocumentContent::Kind::picture) {
        viewer.showPicture(bytes);
    } else {
        QSignalSpy shown(&viewer, &DocumentViewer::pdfShown);
        viewer.showPdf(bytes);
        if (shown.isEmpty() && !shown.wait(10000))
            std::printf("the PDF did not load\n");
        // Page one as the view draws it: at the viewport's width.
        auto* view = qobject_cast<QPdfView*>(viewer.shownPdf()->widget());
        QPdfDocument* pdf = view->document();
        const QSizeF points = pdf->pagePointSize(0);
        const int width = view->viewport()->width();
        const QImage page
            = pdf->render(0, QSize(width, int(points.height() * width / points.width())));
        if (page.isNull())
            std::printf("page one did not render\n");
    }
    viewer.repaint();
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : BenchTiming::runs;

    int side = 300;
    QByteArray pdf = largePdf(side);
    while (pdf.size() < benchTargetBytes) {
        side += 40;
        pdf = largePdf(side);
    }
    const QByteArray otherPdf = largePdf(side / 2);
    QImage pictureImage(1600, 1200, QImage::Format_RGB32);
    pictureImage.fill(QColor(0x33, 0x66, 0x99));
    QByteArray picture;
    QBuffer pictureBuffer(&picture);
    pictureBuffer.open(QIODevice::WriteOnly);
    pictureImage.save(&pictureBuffer, "PNG");
    std::printf("PDF: %.2f MB, %d pages; second PDF %.2f MB; picture %.2f MB\n",
        double(pdf.size()) / 1048576.0, benchPages, double(otherPdf.size()) / 1048576.0,
        double(picture.size()) / 1048576.0);

    const std::string reply = listReply(pdf);
    // The pages the program loads as a plugin, linked here.
    QtPdfPagesFactory pdfPages;
    PlatformSeams seams = Environment::current().seams();
    seams.pdfPages = &pdfPages;
    Environment::current().installSeams(seams);
    DocumentViewer viewer;
    viewer.resize(830, 820);
    viewer.show();

    const QByteArray replyBytes = QByteArray::fromStdString(reply);
    std::vector<double> firstPage, parsing, reading, telling, showing, floor, ratios;
    for (int run = 0; run <= runs; ++run) {
        viewer.showPrompt(QStringLiteral("-"));
        Json body;
        std::optional<Document> document;
        std::optional<DocumentSource> source;
        QByteArray decoded;
        const double qtRead = BenchTiming::secondsOf([&] {
            const QJsonDocument parsed = QJsonDocument::fromJson(replyBytes);
            const QString field = parsed.object()
                                      .value(QLatin1String("data"))
                                      .toArray()
                                      .at(0)
                                      .toObject()
                                      .value(QLatin1String("byte_document"))
                                      .toString();
            decoded = QByteArray::fromBase64(field.toLatin1());
        });
        const double parse = BenchTiming::secondsOf([&] { body = JsonText::parse(reply); });
        const double read
            = BenchTiming::secondsOf([&] { document = Document::fromJson(body.at("data").at(0)); });
        const double tell = BenchTiming::secondsOf(
            [&] { source = DocumentSources::choose(*document, QString()); });
        const double show
            = BenchTiming::secondsOf([&] { showAndPaint(viewer, *document, *source); });
        if (run > 0) {
            firstPage.push_back(parse + read + tell + show);
            parsing.push_back(parse);
            reading.push_back(read);
            telling.push_back(tell);
            showing.push_back(show);
            floor.push_back(qtRead);
            ratios.push_back((parse + read) / qtRead);
        }
        if (decoded.size() != pdf.size() || document->byteDocument.value_or(QByteArray()) != pdf)
            std::printf("the content read is not the PDF\n");
    }

    Document second;
    second.byteDocument = otherPdf;
    Document third;
    third.byteDocument = picture;
    Document first;
    first.byteDocument = pdf;
    const DocumentSource firstSource = DocumentSources::choose(first, QString());
    const DocumentSource secondSource = DocumentSources::choose(second, QString());
    const DocumentSource thirdSource = DocumentSources::choose(third, QString());
    std::vector<double> toPdf, toPicture;
    for (int run = 0; run <= runs; ++run) {
        showAndPaint(viewer, first, firstSource);
        const double pdfSwitch
            = BenchTiming::secondsOf([&] { showAndPaint(viewer, second, secondSource); });
        const double pictureSwitch
            = BenchTiming::secondsOf([&] { showAndPaint(viewer, third, thirdSource); });
        if (run > 0) {
            toPdf.push_back(pdfSwitch);
            toPicture.push_back(pictureSwitch);
        }
    }
    const auto print = [](const char* label, const std::vector<double>& took) {
        const BenchTiming::Figures figures = BenchTiming::figuresOf(took);
        std::printf("%-44s best %7.1f ms   median %7.1f ms\n", label, figures.best * 1000,
            figures.median * 1000);
    };
    print("reply to first page painted (goal 300 ms)", firstPage);
    print("  of which: JSON parse of the reply", parsing);
    print("  of which: row read (Base64 content)", reading);
    print("  floor: Qt's parse of the reply, Base64 decode", floor);
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-44s %7.2f (median of runs, goal 1.3)\n", "  parse + row read against the floor",
        ratios[ratios.size() / 2]);
    print("  of which: content told apart", telling);
    print("  of which: PDF loaded, page one rendered", showing);
    print("switch to another PDF (goal 50 ms)", toPdf);
    print("switch to a picture (goal 50 ms)", toPicture);
    return 0;
}
