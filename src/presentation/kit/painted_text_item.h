#pragma once

#include <QFont>
#include <QLayoutItem>
#include <QString>

#include <utility>

class QPainter;

// A text that its widget paints itself, laid out as a label would be: on one line at the width
// of its text, or wrapped at word bounds to the width the layout gives it, as high as its lines.
// A column of many such texts then costs one widget, not one label each.
class PaintedTextItem : public QLayoutItem
{
public:
    enum class Wrap { none, words };

    PaintedTextItem(const QString& text, const QFont& font, Wrap wrap);

    const QString& text() const { return m_text; }
    void setFont(const QFont& font);
    // Draws the text in its place, in `colour`.
    void paint(QPainter& painter, const QColor& colour) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool isEmpty() const override { return false; }
    bool hasHeightForWidth() const override { return m_wrap == Wrap::words; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override { m_rect = rect; }
    QRect geometry() const override { return m_rect; }
    void invalidate() override;

private:
    int _flags() const;

    QString m_text;
    QFont m_font;
    Wrap m_wrap;
    QRect m_rect;
    QSize m_hint;
    // The height for the width last asked.
    mutable std::pair<int, int> m_heightFor { -1, 0 };
};
