#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <array>

// A word-wrapped, plain-text label that remembers the heights it measured. A list of rows lays
// its labels out several times at the same few widths, and QLabel shapes the whole text again for
// each measure; this label does it once per width. What it remembers is dropped as soon as the
// text, the font, the alignment, the indent, the margins or the style change.
class WrappedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What the height for a width depends on, besides the width.
    struct Look
    {
        QString text;
        QFont font;
        Qt::Alignment alignment;
        int indent = 0;
        int margin = 0;
        QMargins contents;
        bool wordWrap = false;

        bool operator==(const Look& other) const = default;
    };
    struct Measure
    {
        int width = -1;
        int height = 0;
    };

    Look _look() const;

    mutable Look m_measured;
    mutable std::array<Measure, 4> m_heights;
    mutable std::size_t m_next = 0;
};
