// The baseline of start_up_bench: a bare Qt window of the login window's size, reporting its first
// paint as the program's start-up does.

#include "paint_report.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PaintReport report;
    app.installEventFilter(&report);
    QWidget window;
    window.resize(400, 700);
    window.setWindowTitle(QStringLiteral("Aumira One+"));
    window.show();
    return app.exec();
}
