/*
 * Draws a note's HTML from a text document and lets the mouse select in it. showHtml fills the
 * document, drops the measured heights and asks the parent layout for a new size; painting, hit
 * testing and the size queries then share that one document. Its text width changes even in const
 * methods, so whatever measures another width must put the drawn one back, as heightForWidth does.
 */
#include "presentation/kit/note_text_view.h"

#include "presentation/kit/safe_text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocumentFragment>

#include <cmath>

namespace {
// Equal to the inline capacity of m_heights: as long as the two agree, the list never needs the
// heap.
constexpr qsizetype keptNoteWidths = 4;
} // namespace

NoteTextView::NoteTextView(QWidget* parent)
    : QWidget(parent)
    , m_document(new SafeTextDocument(this))
    , m_selection(m_document)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The copy and select-all keys arrive only with the focus, which a click gives; Tab passes the
    // note by.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    // A picture read after the text takes the place of its blank, at the same size.
    connect(m_document, &SafeTextDocument::pictureRead, this, qOverload<>(&QWidget::update));
}

void NoteTextView::showHtml(const QString& html)
{
    m_document->setHtmlHoldingPictures(html);
    // Heights measured for the former text would otherwise be returned for the widths already
    // known.
    m_heights.clear();
    m_selection = QTextCursor(m_document);
    updateGeometry();
    update();
}

QString NoteTextView::toPlainText() const
{
    return m_document->toPlainText();
}

QString NoteTextView::selectedText() const
{
    return m_selection.selection().toPlainText();
}

const QTextDocument* NoteTextView::document() const
{
    return m_document;
}

int NoteTextView::heightForWidth(int width) const
{
    // Layouts ask again and again for the same few widths: the text is laid out once for each.
    for (const auto& [known, height] : m_heights) {
        if (known == width)
            return height;
    }
    // Negative until a width has been set; the text then keeps the width measured below.
    const qreal shownWidth = m_document->textWidth();
    _layOutFor(width);
    // Rounded up so that the last line is not cut: 41.2 gives 42.
    const int height = int(std::ceil(m_document->size().height()));
    // The text stays laid out for the width it is drawn at.
    if (shownWidth > 0)
        _layOutFor(int(shownWidth));
    // The oldest entry leaves first: with 300, 200, 400 and 250 kept, asking for 500 drops 300.
    if (m_heights.size() == keptNoteWidths)
        m_heights.remove(0);
    m_heights.append({ width, height });
    return height;
}

QSize NoteTextView::sizeHint() const
{
    const int width = m_document->textWidth() > 0 ? int(m_document->textWidth())
                                                  : int(std::ceil(m_document->idealWidth()));
    return QSize(width, heightForWidth(width));
}

QSize NoteTextView::minimumSizeHint() const
{
    return QSize(0, 0);
}

void NoteTextView::paintEvent(QPaintEvent* event)
{
    // A height measured before the first resize may have left the text at another width; when the
    // width already matches, this costs nothing.
    _layOutFor(width());
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = event->rect();
    if (m_selection.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = m_selection;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    painter.setClipRect(event->rect());
    m_document->documentLayout()->draw(&painter, context);
}

void NoteTextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _layOutFor(width());
}

void NoteTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Moves anchor and caret together, which drops the former selection; a drag then keeps this
    // anchor and moves the caret alone.
    m_selection.setPosition(_positionAt(event->position().toPoint()));
    update();
}

void NoteTextView::mouseMoveEvent(QMouseEvent* event)
{
    // A move event carries no button of its own, so the buttons held down are tested instead.
    if (!(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_selection.setPosition(_positionAt(event->position().toPoint()), QTextCursor::KeepAnchor);
    update();
}

void NoteTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    m_selection.setPosition(_positionAt(event->position().toPoint()));
    m_selection.select(QTextCursor::WordUnderCursor);
    update();
}

void NoteTextView::keyPressEvent(QKeyEvent* event)
{
    // With nothing selected, Copy goes on to the base class and the clipboard keeps what it had.
    if (event == QKeySequence::Copy && m_selection.hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText());
        return;
    }
    if (event == QKeySequence::SelectAll) {
        m_selection.select(QTextCursor::Document);
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NoteTextView::_layOutFor(int width) const
{
    if (width > 0 && !qFuzzyCompare(m_document->textWidth(), qreal(width)))
        m_document->setTextWidth(width);
}

int NoteTextView::_positionAt(const QPoint& point) const
{
    // A fuzzy hit gives the nearest position for a point outside the text, so a drag past the end
    // of a line still selects. An answer of -1 becomes the start of the text.
    const int position = m_document->documentLayout()->hitTest(point, Qt::FuzzyHit);
    return std::max(0, position);
}
