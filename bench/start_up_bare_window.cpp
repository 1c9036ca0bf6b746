// The baselines of start_up_bench: a bare Qt window of the login window's size, reporting its first
// paint as the program's start-up does; with --label, the same window showing one line of text
// (what any window with text costs: the font set-up).

#include "paint_report.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PaintReport report;
    app.installEventFilter(&report);
    QWidget window;
    window.resize(400, 700);
    window.setWindowTitle(QStringLiteral("Aumira One+"));
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("Aumira One+"), &window));
    window.show();
    return app.exec();
}
