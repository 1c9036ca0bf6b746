#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QTextDocument;

// The footer of every page of the record exports (contact sheet, notes, forms): 10 points below
// the content, a grey rule across the width, 5 points of space, then "Exporté par <login> le
// <dd/MM/yyyy HH:mm> - Page n/N" right-aligned in 8 points of dark grey. One export takes its time
// once, so every page says the same.
class PdfPageFooter
{
public:
    PdfPageFooter(QString login, QDateTime exportedAt);

    // The footer's line for page `page` (from 1) of `pages`.
    QString text(int page, int pages) const;
    // The height that the footer takes at the bottom of each page, on `device`.
    static qreal height(QPaintDevice* device);
    // Draws the footer at the bottom of `area` (the page's whole printable area).
    void paint(QPainter& painter, const QRectF& area, int page, int pages) const;
    // Draws `document`, laid out in pages of the body's height (the area less the footer), one
    // page of `device` each, with this footer on every page. The paper is white in every look:
    // the text is black, not the look's text colour, which the document would take from the
    // application (white in the dark look).
    void paintPages(QPagedPaintDevice& device, const QTextDocument& document, const QRectF& area,
        int pages) const;

private:
    QString m_login;
    QDateTime m_exportedAt;
};
