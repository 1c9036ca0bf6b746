#pragma once

#include <QLabel>

// A one-line plain-text label that may be narrower than its text: it then draws the text cut with
// an ellipsis at its end and offers the whole text as its tooltip. Shorter forms of the text (a
// date without its year, say) may be given: the longest that fits is drawn whole before any cut,
// and the shortest is what gets cut. text() is always the whole text; the size hint asks for the
// whole text, the minimum for an ellipsis, or for the shortest form when there are shorter forms.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The shorter forms of the text, longest first; setText() keeps them, so set them after it.
    void setShorterTexts(const QStringList& shorter);
    // The text as drawn at the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_shorter;
};
