#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a rounded track with a round thumb, on the right and in the "on" colour
// when checked.
class SwitchButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SwitchButton(const QColor& onColor, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(40, 22); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_onColor;
};
