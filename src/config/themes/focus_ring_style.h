#pragma once

#include "config/themes/shared_palettes.h"

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

#include <utility>

// The program's style: Fusion, with the marks that the keyboard needs in every look.
// - A ring round a focused tool button: an outer band in the look's colour that reads on the
//   window, and an inner band in black or white that reads on the look's colour, so that one band
//   stands out at 3:1 or more whether the button stands on the window, on a bar of the look's
//   colour or is filled with it. The button itself is drawn as Fusion draws it, focused or not.
// - The focus frame (the ring that follows the focus over every other control), drawn over the
//   control's edge in two bands as the tool buttons' ring is.
// - A default button drawn as any other until it has the focus, so that it never looks focused
//   when it is not.
// - An outline round an unchecked box or round button that reads on the window, so that an empty
//   box shows on a dark panel as on a light one.
// - The selected rows of a list or table that does not hold the focus drawn in the look's quiet
//   selection colour (the palette's inactive highlight), and in full again when the focus comes
//   back to it.
class FocusRingStyle : public QProxyStyle
{
    Q_OBJECT
public:
    FocusRingStyle();

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        QPainter* painter, const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    // The same icon for the same standard pixmap and direction, asked without an option: views
    // built again and again would each get a new icon, whose scaled pixmaps Qt caches under a new
    // key each time.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr, QStyleHintReturn* returnData = nullptr) const override;

    // The outer band's colour on `background`: the look's `highlight` where it stands out there,
    // else that colour darkened or lightened just enough to.
    static QColor ringColour(const QColor& background, const QColor& highlight);

private:
    // The palettes the controls are drawn with, so that equal ones share their cached look.
    mutable SharedPalettes m_palettes;
    mutable QHash<std::pair<int, int>, QIcon> m_standardIcons;
};
