/*
 * Loads a PDF from memory, shows it in a QPdfView and prints it. load() keeps the bytes in
 * m_bytes, which the reader goes on using, and raises m_pending; _statusChanged, called through
 * the event loop, lowers it and emits ready or failed at most once for each load. clear() undoes
 * load() and cancels a report still on its way. The widget that holds the view may delete it
 * first, so load(), clear() and the destructor test m_view.
 */
#include "presentation/pdf/qt_pdf_pages.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace {
QString errorName(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::None:
        return QStringLiteral("None");
    case QPdfDocument::Error::Unknown:
        return QStringLiteral("Unknown");
    case QPdfDocument::Error::DataNotYetAvailable:
        return QStringLiteral("DataNotYetAvailable");
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("FileNotFound");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("InvalidFileFormat");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("IncorrectPassword");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("UnsupportedSecurityScheme");
    }
    return QStringLiteral("Unknown");
}

QString errorDescription(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("fichier introuvable");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("le contenu n'est pas un PDF valide");
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("document protégé");
    case QPdfDocument::Error::DataNotYetAvailable:
        return QStringLiteral("contenu incomplet");
    default:
        return QStringLiteral("erreur inconnue");
    }
}
} // namespace

QtPdfPages::QtPdfPages(QObject* parent)
    : PdfPages(parent)
    , m_view(new QPdfView)
    , m_document(new QPdfDocument(this))
{
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->installEventFilter(this);
    // Queued: the outcome is told once the reader has returned, never from inside it.
    connect(m_document, &QPdfDocument::statusChanged, this, &QtPdfPages::_statusChanged,
        Qt::QueuedConnection);
}

QtPdfPages::~QtPdfPages()
{
    // The view and the reader let go of the buffer before the buffer goes. A view never laid out
    // goes with the pages; one laid out goes with the widget that holds it.
    if (m_view) {
        m_view->setDocument(nullptr);
        if (!m_view->parent())
            delete m_view;
    }
    // The reader is a child object, deleted only after the members, m_bytes included; closing it
    // here ends its use of the buffer in time.
    m_document->close();
}

bool QtPdfPages::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return PdfPages::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    QScrollBar* pages = m_view->verticalScrollBar();
    // The keypad's Home and End carry this extra modifier; without the mask they would not match.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Home && modifiers == Qt::NoModifier) {
        pages->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    }
    if (key->key() == Qt::Key_End && modifiers == Qt::NoModifier) {
        pages->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    }
    // Space counts alone or with Shift; with Ctrl, for instance, it goes on to the view.
    if (key->key() == Qt::Key_Space && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        pages->triggerAction(modifiers == Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                            : QAbstractSlider::SliderPageStepAdd);
        return true;
    }
    return PdfPages::eventFilter(watched, event);
}

QWidget* QtPdfPages::widget()
{
    return m_view;
}

void QtPdfPages::load(QByteArray bytes)
{
    // QBuffer refuses setData while it is open, so the former document and buffer are closed
    // first.
    clear();
    m_bytes.setData(std::move(bytes));
    m_bytes.open(QIODevice::ReadOnly);
    m_pending = true;
    if (m_view)
        m_view->setDocument(m_document);
    m_document->load(&m_bytes);
    // A reader that settles within load() may say nothing more.
    QMetaObject::invokeMethod(this, &QtPdfPages::_statusChanged, Qt::QueuedConnection);
}

void QtPdfPages::clear()
{
    // A queued _statusChanged that arrives after this finds nothing to report.
    m_pending = false;
    if (m_document->status() != QPdfDocument::Status::Null)
        m_document->close();
    if (m_view)
        m_view->setDocument(nullptr);
    m_bytes.close();
    m_bytes.setData(QByteArray());
}

bool QtPdfPages::isReady() const
{
    // m_pending keeps this false from the moment the reader is Ready until ready() is about to be
    // emitted.
    return !m_pending && m_bytes.isOpen() && m_document->status() == QPdfDocument::Status::Ready;
}

QCoro::Task<bool> QtPdfPages::print(QWidget* parent, DialogRunner runDialog)
{
    if (!isReady())
        co_return false;
    const QPointer<QtPdfPages> self(this);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    auto* dialog = new QPrintDialog(printer.get(), parent);
    dialog->setMinMax(1, m_document->pageCount());
    const int result = co_await runDialog(dialog);
    // The pages may have been destroyed, cleared or reloaded while the dialog was open; self comes
    // first because isReady() reads members.
    if (!self || !isReady() || result != QDialog::Accepted)
        co_return false;
    QPainter painter;
    if (!painter.begin(printer.get()))
        co_return false;
    const int count = m_document->pageCount();
    // The printer counts pages from 1 and gives 0 when no range was chosen; the reader counts from
    // 0. Pages 2 to 5 of a 3-page document give first 1 and last min(5, 3) - 1 = 2.
    const int first = printer->fromPage() > 0 ? printer->fromPage() - 1 : 0;
    const int last = printer->toPage() > 0 ? std::min(printer->toPage(), count) - 1 : count - 1;
    const QRect area = printer->pageLayout().paintRectPixels(printer->resolution());
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet.
        if (page > first)
            printer->newPage();
        const QSizeF points = m_document->pagePointSize(page);
        // The largest size that fits the printable area without distortion: a page of 600 x 800
        // points on 3000 x 5000 pixels gives 3000 x 4000.
        const QSize size = points.scaled(area.size(), Qt::KeepAspectRatio).toSize();
        painter.drawImage(QPoint(0, 0), m_document->render(page, size));
    }
    painter.end();
    co_return true;
}

void QtPdfPages::_statusChanged()
{
    // Several queued calls can follow one load; the first that sees an outcome reports it and the
    // rest stop here.
    if (!m_pending)
        return;
    switch (m_document->status()) {
    case QPdfDocument::Status::Ready:
        m_pending = false;
        emit ready();
        break;
    case QPdfDocument::Status::Error: {
        // Read before clear(), which closes the reader; clear() comes before the signal so that a
        // listener may call load() at once without losing it.
        const QPdfDocument::Error error = m_document->error();
        clear();
        emit failed(errorName(error), errorDescription(error));
        break;
    }
    default:
        break;
    }
}

PdfPages* QtPdfPagesFactory::create(QObject* parent)
{
    return new QtPdfPages(parent);
}
