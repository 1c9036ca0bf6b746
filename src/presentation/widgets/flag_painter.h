#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// The flags of the three languages ("fr", "en", "es"), drawn, for where no colour emoji font
// draws the emoji flags.
class FlagPainter
{
public:
    FlagPainter() = delete;

    // Paints the flag of `code` filling `area` (the United States for any unknown code but "fr"
    // and "es").
    static void paint(QPainter& painter, const QString& code, const QRectF& area);
    static QPixmap pixmap(const QString& code, const QSize& size, qreal devicePixelRatio = 1.0);
};
