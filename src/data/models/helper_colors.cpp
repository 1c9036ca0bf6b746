/*
 * Reads colours from text and finds text colours that stay readable on a background. The contrast
 * decisions rest on relative luminance, which is computed from red, green and blue and leaves
 * alpha out. One path is a plain black-or-white choice by luminance; the other starts from a
 * wanted colour and blends it in steps until its contrast reaches 4.5.
 */
#include "data/models/pure_helper.h"
#include "data/models/readable_ink.h"

#include "data/models/read_errors.h"

#include <algorithm>
#include <cmath>

namespace {
double linearChannel(int channel)
{
    const double c = channel / 255.0;
    // Channel 10 gives 0.0392 and takes the linear branch, while 11 gives 0.0431 and goes through
    // the power curve.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& color)
{
    return 0.2126 * linearChannel(color.red()) + 0.7152 * linearChannel(color.green())
        + 0.0722 * linearChannel(color.blue());
}

// The contrast from which a text reads on its background.
constexpr double readableInkContrast = 4.5;

} // namespace

QColor PureHelper::getVelkinColor(const QString& text)
{
    QString value = text;
    // "#336699" becomes "0xFF336699", so a six-digit colour is opaque. Text without a prefix is
    // read as a signed decimal, where -1 is masked to 0xFFFFFFFF, opaque white.
    value.replace(QLatin1Char('#'), QStringLiteral("0xFF"));
    if (value.isEmpty())
        value = QStringLiteral("0xFFFFF");
    bool ok = false;
    quint64 number = 0;
    if (value.startsWith(QLatin1String("0x")))
        number = value.mid(2).toULongLong(&ok, 16);
    else
        number = static_cast<quint64>(value.toLongLong(&ok, 10));
    if (!ok)
        throw FormatError("Invalid colour: " + text.toStdString());
    return QColor::fromRgba(static_cast<QRgb>(number & 0xFFFFFFFFu));
}

QColor PureHelper::getContrastColor(const QString& backgroundText)
{
    return adaptiveTextColor(getVelkinColor(backgroundText));
}

QColor PureHelper::adaptiveTextColor(const QColor& background)
{
    return relativeLuminance(background) > 0.5 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

double ReadableInk::contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableInk::on(const QColor& background, const QColor& preferred)
{
    if (contrastRatio(preferred, background) >= readableInkContrast)
        return preferred;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // Whatever the background's luminance, the better of the two reaches at least about 4.58, so
    // this result meets the limit.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

QColor ReadableInk::faded(const QColor& background, const QColor& ink, double opacity)
{
    constexpr double step = 0.05;
    for (double alpha = std::clamp(opacity, 0.0, 1.0); alpha < 1.0; alpha += step) {
        const QColor blend = ReadableInk::blended(background, ink, alpha);
        if (contrastRatio(blend, background) >= readableInkContrast)
            return blend;
    }
    // No step was enough, so the ink comes back at full strength, even if its own contrast is
    // below the limit.
    return ReadableInk::blended(background, ink, 1.0);
}

QColor ReadableInk::toward(const QColor& background, const QColor& preferred)
{
    // Black is asked for first and so wins wherever it reads; otherwise the mix heads for white.
    // Share 0.0 then tests the preferred colour unchanged.
    const QColor stark = on(background, QColor(0, 0, 0));
    constexpr double step = 0.05;
    for (double share = 0.0; share < 1.0; share += step) {
        const QColor mixed = ReadableInk::blended(preferred, stark, share);
        if (contrastRatio(mixed, background) >= readableInkContrast)
            return mixed;
    }
    return stark;
}

QColor ReadableInk::blended(const QColor& background, const QColor& ink, double opacity)
{
    const double share = std::clamp(opacity, 0.0, 1.0);
    const auto channel = [share](int below, int above) {
        // With 200 below, 100 above and a share of 0.25 the result is 175.
        return static_cast<int>(std::lround(below + (above - below) * share));
    };
    return QColor(channel(background.red(), ink.red()), channel(background.green(), ink.green()),
        channel(background.blue(), ink.blue()));
}
