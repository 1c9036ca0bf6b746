#include "look_contrast.h"

#include "focus_walk.h"

#include "data/models/readable_ink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>
#include <optional>

namespace LookContrast {
namespace {

// Icons up to this size are measured; a larger picture (a photo, the logo) is no icon.
constexpr int largestIcon = 64;

// The part of `widget` in view, in the coordinates of its window, without `inset` pixels of its
// edge (a frame or a focus ring).
QRect shownInWindow(const QWidget* widget, int inset)
{
    const QRect shown = FocusWalk::shownRect(widget);
    const QRect inWindow(widget->mapTo(widget->window(), shown.topLeft()), shown.size());
    const QRect inner = inWindow.adjusted(inset, inset, -inset, -inset);
    return inner.isEmpty() ? inWindow : inner;
}

// The colour of the middle brightness in `area` of `image`: the face of a field or of a button
// (even one shaded from top to bottom), which most of its pixels show, rather than its text, its
// icon or its edge.
QColor faceColour(const QImage& image, const QRect& area)
{
    QList<QRgb> pixels;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            pixels.append(line[x]);
    }
    if (pixels.isEmpty())
        return {};
    const auto middle = pixels.begin() + pixels.size() / 2;
    std::nth_element(
        pixels.begin(), middle, pixels.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return QColor(*middle);
}

QString fault(
    const QWidget* widget, const char* what, const QColor& ink, const QColor& face, double needed)
{
    QString name = FocusWalk::stopName(widget);
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        name += QStringLiteral(" \"%1\"").arg(label->text());
    // Where it stands, for a control without a name of its own: its nearest parent of a class of
    // the program's.
    for (const QWidget* above = widget->parentWidget(); above && !above->isWindow();
         above = above->parentWidget()) {
        const QString kind = QString::fromLatin1(above->metaObject()->className());
        if (!kind.startsWith(QLatin1Char('Q'))) {
            name += QStringLiteral(" in ") + kind;
            break;
        }
    }
    return QStringLiteral("%1: %2 %3 on %4 (%5:1, %6:1 needed)")
        .arg(name, QLatin1String(what), ink.name(), face.name())
        .arg(ReadableInk::contrastRatio(ink, face), 0, 'f', 2)
        .arg(needed, 0, 'f', 1);
}

// The widget whose face shows the text of `widget`, and the palette role the text is drawn in;
// none when `widget` is no field.
std::optional<std::pair<const QWidget*, QPalette::ColorRole>> fieldText(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget))
        return std::pair { widget, QPalette::Text };
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        // An editable box shows its text in its line edit, measured as a field of its own.
        if (!combo->isEditable())
            return std::pair { widget, QPalette::ButtonText };
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return std::pair { static_cast<const QWidget*>(rich->viewport()), QPalette::Text };
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return std::pair { static_cast<const QWidget*>(plain->viewport()), QPalette::Text };
    return std::nullopt;
}

// The icon `widget` shows, at the size it shows it; null when none.
QPixmap shownIcon(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->icon().isNull() || button->iconSize().isEmpty())
            return {};
        return button->icon().pixmap(
            button->iconSize(), QIcon::Normal, button->isChecked() ? QIcon::On : QIcon::Off);
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QPixmap pixmap = label->pixmap();
        if (pixmap.isNull() || pixmap.width() > largestIcon || pixmap.height() > largestIcon)
            return {};
        return pixmap;
    }
    return {};
}

// The contrast with `face` of the icon's drawn part that stands out most: its opaque pixels
// (the soft edges left out), so that a glyph of one colour is measured by that colour.
double iconStandsOut(const QPixmap& icon, const QColor& face, QColor* ink)
{
    const QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    int mostOpaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            mostOpaque = std::max(mostOpaque, qAlpha(image.pixel(x, y)));
    }
    double best = 1;
    *ink = face;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (mostOpaque == 0 || qAlpha(pixel) < mostOpaque * 3 / 4)
                continue;
            const QColor drawn = ReadableInk::blended(face, QColor(pixel), qAlpha(pixel) / 255.0);
            const double contrast = ReadableInk::contrastRatio(drawn, face);
            if (contrast > best) {
                best = contrast;
                *ink = drawn;
            }
        }
    }
    return best;
}

// The drawn colour in `area` of `image` that stands farthest from `ground`.
QColor farthestFrom(const QImage& image, const QRect& area, const QColor& ground)
{
    QColor farthest = ground;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel(line[x]);
            if (ReadableInk::contrastRatio(pixel, ground)
                > ReadableInk::contrastRatio(farthest, ground))
                farthest = pixel;
        }
    }
    return farthest;
}

} // namespace

QStringList faults(QWidget* root)
{
    QWidget* window = root->window();
    // Measured as the controls look at rest: a focus ring would stand for a face.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused)
        focused->clearFocus();
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    QStringList found;
    for (QWidget* widget : QList<QWidget*> { root } + root->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisible() || !widget->isEnabled()
            || FocusWalk::shownRect(widget).isEmpty())
            continue;
        if (const auto text = fieldText(widget)) {
            const auto [face, role] = *text;
            const QColor background = faceColour(image, shownInWindow(face, 3));
            const QColor drawnInk = widget->palette().color(role);
            const QColor ink = ReadableInk::blended(background, drawnInk, drawnInk.alphaF());
            if (ReadableInk::contrastRatio(ink, background) < textContrast)
                found << fault(widget, "text", ink, background, textContrast);
        }
        // A label measured where a line of its text shows whole, not cut by a scrolled pane.
        if (const auto* label = qobject_cast<const QLabel*>(widget); label
            && label->pixmap().isNull() && !label->text().trimmed().isEmpty()
            && FocusWalk::shownRect(label).height() >= label->fontMetrics().height()) {
            const QRect area = shownInWindow(widget, 0);
            const QColor ground = faceColour(image, area);
            const QColor ink = farthestFrom(image, area, ground);
            if (ReadableInk::contrastRatio(ink, ground) < labelContrast)
                found << fault(widget, "label", ink, ground, labelContrast);
        }
        const QPixmap icon = shownIcon(widget);
        if (icon.isNull())
            continue;
        const QColor background = faceColour(image, shownInWindow(widget, 0));
        QColor ink;
        if (iconStandsOut(icon, background, &ink) < iconContrast)
            found << fault(widget, "icon", ink, background, iconContrast);
    }
    return found;
}

} // namespace LookContrast
