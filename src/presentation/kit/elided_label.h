#pragma once

#include <QLabel>

// A one-line label that may be narrower than its text: it then draws the text cut with an
// ellipsis at its end and offers the whole text as its tooltip. text() is always the whole text;
// the size hint asks for the whole text, the minimum for an ellipsis.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text as drawn at the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
