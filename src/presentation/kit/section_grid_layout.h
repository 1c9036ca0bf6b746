#pragma once

#include <QLayout>
#include <QList>

// The wrapping layout of a general tab's section list cards: 24 pixels between cards and between
// lines; two cards a line when the width is greater than 900 pixels, one otherwise.
class SectionGridLayout : public QLayout
{
    Q_OBJECT
public:
    static constexpr int spacingPixels = 24;
    static constexpr int twoColumnsAbove = 900;

    explicit SectionGridLayout(QWidget* parent = nullptr);
    ~SectionGridLayout() override;

    // The width of each card for the width `available`: available / 2 - 12 above 900 pixels,
    // available otherwise.
    static int cardWidth(int available);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (only measures when `apply` is false); answers the height.
    int _layout(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
};
