#pragma once

#include "data/models/core_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QDialog;
class QWidget;

// The pages of one PDF document in a view that shows them one under the other, fitted to its
// width, and that prints them. The documents tab and the preview of bill attachments reach the PDF
// reader only through this interface, so that it lives in a plugin the program loads with the
// first PDF shown.
class AUMIRA_CORE_EXPORT PdfPages : public QObject
{
    Q_OBJECT
public:
    // Opens a dialog and completes with its result (openAndAwaitResult in the program).
    using DialogRunner = std::function<QCoro::Task<int>(QDialog*)>;

    using QObject::QObject;

    // The view to place in a layout; whoever lays it out becomes its parent.
    virtual QWidget* widget() = 0;
    // Reads the document in `bytes`, kept for as long as it is shown. ready() or failed() follows,
    // never from within this call.
    virtual void load(QByteArray bytes) = 0;
    // Shows nothing and lets go of the document; a reading under way says nothing more.
    virtual void clear() = 0;
    // True from ready() until the next load() or clear().
    virtual bool isReady() const = 0;
    // Asks for a printer in the system's print dialog over `parent` (opened with `runDialog`), then
    // prints the pages chosen, each fitted to the printable area. False when the user cancels or
    // no document is ready.
    virtual QCoro::Task<bool> print(QWidget* parent, DialogRunner runDialog) = 0;

signals:
    void ready();
    // `error` names the reader's failure, `description` says it in words.
    void failed(const QString& error, const QString& description);
};

// Makes the PDF pages. The program installs one in its platform seams; with none installed no PDF
// can be shown.
class AUMIRA_CORE_EXPORT PdfPagesFactory
{
public:
    virtual ~PdfPagesFactory() = default;

    // New pages, or null when none can be made.
    virtual PdfPages* create(QObject* parent) = 0;

    // The one of the environment's seams; null when none is installed.
    static PdfPagesFactory* instance();
    // New pages from the installed factory; null when none is installed or it makes none.
    static PdfPages* createPages(QObject* parent);
};
