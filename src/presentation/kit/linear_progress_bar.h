#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// An indeterminate linear progress bar with rounded ends: a bar that runs along its track while
// the widget is shown.
class LinearProgressBar : public QWidget
{
    Q_OBJECT
public:
    LinearProgressBar(QColor track, QColor bar, QWidget* parent = nullptr);

    QColor trackColor() const { return m_track; }
    QColor barColor() const { return m_bar; }
    QSize sizeHint() const override { return { 200, 6 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    QColor m_track;
    QColor m_bar;
    int m_phase = 0;
};
