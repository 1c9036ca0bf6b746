#pragma once

#include <QProxyStyle>

// The program's style: Fusion, with a ring drawn round a focused tool button: an outer band in
// the look's colour that reads on the window, and an inner band in black or white that reads on
// the look's colour, so that one band stands out at 3:1 or more whether the button stands on the
// window, on a bar of the look's colour or is filled with it. The button itself is drawn as Fusion
// draws it, focused or not.
class FocusRingStyle : public QProxyStyle
{
    Q_OBJECT
public:
    FocusRingStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        QPainter* painter, const QWidget* widget = nullptr) const override;

    // The outer band's colour on `background`: the look's `highlight` where it stands out there,
    // else that colour darkened or lightened just enough to.
    static QColor ringColour(const QColor& background, const QColor& highlight);
};
