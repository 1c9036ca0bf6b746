#pragma once

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QString>

class QPainter;

// The style of one text of a tile, as a size in pixels and its marks.
struct TileTextStyle
{
    int pixels = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// What the tiles of one grid share for painting: their fonts, their texts measured, cut to fit
// and laid out, and the round "i" they all show. A grid shows hundreds of tiles, mostly with the
// same statuses, times and places: each is shaped once here instead of once per tile and paint.
class TilePaintCache
{
public:
    explicit TilePaintCache(QFont base);

    double advance(const QString& text, TileTextStyle style);
    // Draws `text` on one line inside `area` as aligned, cut with an ellipsis to fit its width.
    // The painter's pen is kept; its font is changed.
    void drawElided(QPainter& painter, const QRectF& area, Qt::Alignment alignment,
        const QString& text, TileTextStyle style);
    // The round "i", 16 pixels square.
    const QPixmap& infoIcon(qreal devicePixelRatio);
    // Forgets the texts (the fonts and the icon stay).
    void clearTexts();

private:
    // A text in one style, and the width it was cut to (in quarter pixels) where it counts.
    struct TextKey
    {
        int style = 0;
        int width = 0;
        QString text;
        friend bool operator==(const TextKey&, const TextKey&) = default;
        friend size_t qHash(const TextKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.style, key.width, key.text);
        }
    };

    static int _key(TileTextStyle style);
    const QFont& _font(TileTextStyle style);
    // `text` cut with an ellipsis on the right to fit `width`.
    QString _elided(const QString& text, TileTextStyle style, double width);
    const QStaticText& _laidOut(const QString& text, TileTextStyle style);

    QFont m_base;
    QHash<int, QFont> m_fonts;
    QHash<TextKey, double> m_advances;
    QHash<TextKey, QString> m_elided;
    QHash<TextKey, QStaticText> m_laidOut;
    QPixmap m_infoIcon;
};
