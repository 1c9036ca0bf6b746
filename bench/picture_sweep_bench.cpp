// The pictures that others store, read as the program shows or prints them: a form holding 36
// pictures of 5,700 x 5,700 exported to PDF (written off the UI thread, as the forms tab does), a
// note line holding 36 such pictures laid out and painted in a scrolled column, each picture
// painted again as it is read, and 36 picture documents of that size
// shown in turn in the documents viewer. For each: the growth of the process's peak resident
// memory over what it held just before (VmHWM, reset through /proc/self/clear_refs), and the
// longest pause of the UI thread's event loop (the longest gap of a 5 ms timer while it runs).
// Build in Release and run by hand:
// QT_QPA_PLATFORM=offscreen ./bench/picture_sweep_bench [side, 5700 if not given]

#include "proc_status.h"

#include "data/models/form_model.h"
#include "presentation/kit/note_text_view.h"
#include "presentation/kit/safe_text_document.h"
#include "presentation/widgets/record_tabs/documents/document_viewer.h"
#include "presentation/widgets/record_tabs/forms/form_pdf.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {
constexpr int pictureCount = 36;

// The peak resident size starts again from the present one.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A picture of `side` x `side` that compresses as a drawing or a scan of a form does.
QByteArray pictureBytes(int side, const char* format)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkBlue, 9));
    for (int y = 100; y < side; y += 300)
        painter.drawLine(100, y, side - 100, y + 40);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct Figures
{
    double growthMiB = 0;
    double longestPauseMs = 0;
    double totalMs = 0;
};

// Runs `work` from the event loop, which `done` says has ended, and measures it.
Figures measure(const std::function<void(std::function<void()> done)>& work)
{
    malloc_trim(0);
    const qint64 before = ProcStatus::kib("VmRSS:");
    resetPeak();
    QEventLoop loop;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    clock.start();
    sinceTick.start();
    ticks.start();
    QTimer::singleShot(0, [&] { work([&] { loop.quit(); }); });
    loop.exec();
    longest = std::max(longest, sinceTick.nsecsElapsed());
    Figures figures;
    figures.totalMs = double(clock.nsecsElapsed()) / 1e6;
    figures.longestPauseMs = double(longest) / 1e6;
    figures.growthMiB = double(ProcStatus::kib("VmHWM:") - before) / 1024.0;
    return figures;
}

void print(const char* what, const Figures& figures)
{
    std::printf("%-44s peak growth %7.1f MiB   longest pause %7.1f ms   total %8.1f ms\n", what,
        figures.growthMiB, figures.longestPauseMs, figures.totalMs);
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int side = argc > 1 ? std::max(16, std::atoi(argv[1])) : 5700;
    const QByteArray png = pictureBytes(side, "PNG");
    const QString address
        = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    std::printf("%d pictures of %d x %d, PNG of %lld bytes each\n", pictureCount, side, side,
        static_cast<long long>(png.size()));

    // The form PDF, written off the UI thread.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (int i = 0; i < pictureCount; ++i)
        values["photo" + std::to_string(i)] = address.toStdString();
    FormModel form;
    form.name = QStringLiteral("Photos");
    form.date = QStringLiteral("2025-03-05");
    form.html = QString::fromStdString(values.dump());
    values = nullptr;
    qsizetype pdfBytes = 0;
    const Figures pdf = measure([&](std::function<void()> done) {
        auto* finished = new std::atomic<bool>(false);
        std::thread([&form, &pdfBytes, finished] {
            FormPdf::Setup setup;
            setup.recordName = QStringLiteral("Bench");
            setup.login = QStringLiteral("bench");
            setup.exportedAt = QDateTime::currentDateTime();
            pdfBytes = FormPdf::write({ form }, setup).size();
            *finished = true;
        }).detach();
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, finished, done] {
            if (!*finished)
                return;
            poll->deleteLater();
            delete finished;
            done();
        });
        poll->start(1);
    });
    print("form PDF export (36 pictures)", pdf);
    std::printf("  PDF of %lld bytes\n", static_cast<long long>(pdfBytes));
    form = FormModel();

    // A note line, laid out at a card's width and painted.
    QString noteHtml;
    for (int i = 0; i < pictureCount; ++i)
        noteHtml += QStringLiteral("<p>Photo %1</p><img src='%2'>").arg(i).arg(address);
    const Figures note = measure([&](std::function<void()> done) {
        // In a scrolled column of 600 x 900, as the record's notes are.
        auto* column = new QScrollArea;
        column->resize(600, 900);
        column->setWidgetResizable(true);
        auto* view = new NoteTextView;
        column->setWidget(view);
        view->showHtml(noteHtml);
        column->show();
        column->grab();
        // Its pictures come in one after the other, each painted as it comes.
        auto* read = new int(0);
        QObject::connect(view->findChild<SafeTextDocument*>(), &SafeTextDocument::pictureRead,
            column, [column, read, done] {
                column->grab();
                if (++*read < pictureCount)
                    return;
                delete read;
                column->deleteLater();
                done();
            });
    });
    print("note line (36 pictures) laid out and painted", note);
    noteHtml.clear();

    // Picture documents shown in turn.
    DocumentViewer viewer;
    viewer.resize(900, 700);
    viewer.show();
    const Figures documents = measure([&](std::function<void()> done) {
        auto* next = new int(0);
        auto* step = new QTimer;
        QObject::connect(step, &QTimer::timeout, [&viewer, &png, next, step, done] {
            if (*next == pictureCount) {
                step->deleteLater();
                delete next;
                done();
                return;
            }
            ++*next;
            viewer.showPicture(png);
        });
        // The next document once the picture of this one is shown.
        QObject::connect(&viewer, &DocumentViewer::pictureShown, step, [&viewer, step] {
            viewer.grab();
            step->start(0);
        });
        step->setSingleShot(true);
        step->start(0);
    });
    print("36 picture documents shown in turn", documents);
    return 0;
}
