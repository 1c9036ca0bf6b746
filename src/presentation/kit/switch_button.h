#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a rounded track with a round thumb, on the right and in the "on" colour
// when checked. The track and the thumb are outlined so that they read on either look, and a
// ring shows the keyboard focus.
class SwitchButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SwitchButton(const QColor& onColor, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(40, 22); }
    // The outline: the faintest mix of the text colour into the background that reads at 3:1.
    static QColor outlineColor(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_onColor;
};
