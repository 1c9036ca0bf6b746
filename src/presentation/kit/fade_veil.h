#pragma once

#include <QColor>
#include <QWidget>

// Shows the widget it covers faded, as that widget drawn at `opacity` over `behind` (the colour
// of what lies behind it): it paints `behind` at the rest of the opacity over its parent and all
// the parent's children, stays above children made after it, and lets the pointer through.
// Unlike an opacity effect, which renders its widget again, walking every widget of the window
// each time that widget is painted, it costs one fill per paint.
class FadeVeil : public QWidget
{
    Q_OBJECT
public:
    FadeVeil(qreal opacity, const QColor& behind, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_veil;
};
