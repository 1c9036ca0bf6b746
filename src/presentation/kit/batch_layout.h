#pragma once

#include <QVBoxLayout>
#include <QVarLengthArray>

// The column of a holder of items built at once, in a long list built in batches: it works out
// its height for a width once, and answers it again until an item changes. A box layout keeps
// its height for one width only, and the layouts above it ask for two (the width they lay out at
// and the width of their size hint) at each batch added: without this every item built before
// would be measured again, its text laid out anew, as many times as batches come.
class BatchLayout : public QVBoxLayout
{
public:
    explicit BatchLayout(QWidget* holder);

    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void invalidate() override;

private:
    struct Heights
    {
        int width;
        int height;
        int minimum;
    };
    // The heights for `width`, worked out when they are not known yet.
    const Heights& _heightsFor(int width) const;

    // The widths last asked, the latest last.
    mutable QVarLengthArray<Heights, 4> m_heights;
    // Set while the box layout works heights out, which asks this layout again.
    mutable bool m_measuring = false;
};
