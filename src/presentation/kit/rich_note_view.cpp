/*
 * Shows HTML in a read-only text edit that takes the height of its text instead of scrolling. A
 * change in the layout's size, such as lines wrapping anew at another width, runs _fitHeight,
 * which fixes the widget's height.
 */
#include "presentation/kit/rich_note_view.h"

#include "presentation/kit/safe_text_document.h"

#include <QAbstractTextDocumentLayout>

#include <cmath>

RichNoteView::RichNoteView(QWidget* parent)
    : QTextEdit(parent)
{
    // Must come before the connection below, which listens to the layout of the document in place
    // at that moment.
    setDocument(new SafeTextDocument(this));
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &RichNoteView::_fitHeight);
}

void RichNoteView::showHtml(const QString& html)
{
    setHtml(html);
    _fitHeight();
}

void RichNoteView::_fitHeight()
{
    const int margins = contentsMargins().top() + contentsMargins().bottom();
    setFixedHeight(int(std::ceil(document()->size().height())) + margins);
}
