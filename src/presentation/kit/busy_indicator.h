#pragma once

#include <QWidget>

class QTimer;

// An indeterminate circular progress indicator: an arc that turns while the widget is shown.
class BusyIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr, QColor color = Qt::white);

    QSize sizeHint() const override { return { 40, 40 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    QColor m_color;
    int m_angle = 0;
};
