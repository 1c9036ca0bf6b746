/*
 * Draws record icons as QIcon values for a kind, a colour and a size. Two kinds are passed on to
 * AppIcon; the others become one text character painted on a transparent pixmap. The painted ones
 * stay in a hash local to icon() for the rest of the program. That hash has no lock and QPixmap
 * belongs to the GUI thread, so call it from there.
 */
#include "presentation/widgets/record/record_icons.h"

#include "presentation/kit/app_icon.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {
QString glyphOf(RecordIcons::Kind kind)
{
    using Kind = RecordIcons::Kind;
    switch (kind) {
    case Kind::person:
        return QStringLiteral("\u263A");
    case Kind::people:
        return QStringLiteral("\u2687");
    case Kind::locationPin:
        return QStringLiteral("\u2691");
    case Kind::business:
        return QStringLiteral("\u2302");
    case Kind::info:
        return QStringLiteral("\u2139");
    case Kind::phone:
        return QStringLiteral("\u260E");
    case Kind::inventory:
        return QStringLiteral("\u25A4");
    case Kind::pencil:
        return QStringLiteral("\u270E");
    case Kind::add:
        return QStringLiteral("+");
    case Kind::refresh:
        return QStringLiteral("\u21BB");
    // icon() returns for these two before it asks for a glyph; they are listed so that the switch
    // names every Kind.
    case Kind::pdf:
    case Kind::deleteBin:
        break;
    case Kind::restore:
        return QStringLiteral("\u21BA");
    case Kind::check:
        return QStringLiteral("\u2714");
    case Kind::starFilled:
        return QStringLiteral("\u2605");
    case Kind::starOutline:
        return QStringLiteral("\u2606");
    case Kind::eye:
        return QStringLiteral("\u25C9");
    }
    return {};
}
} // namespace

QIcon RecordIcons::icon(Kind kind, const QColor& color, int size)
{
    // Glyphs that no symbol font draws recognisably are the program's own line icons.
    if (kind == Kind::pdf)
        return AppIcon::icon(AppIcon::Glyph::pdf, color, size);
    if (kind == Kind::deleteBin)
        return AppIcon::icon(AppIcon::Glyph::deleteBin, color, size);
    // Rows ask for the same few icons again and again: each is drawn once.
    static QHash<QString, QIcon> drawn;
    // The key holds all that changes the drawing: phone (5) in opaque red at 20 gives
    // "5/#ffff0000/20". HexArgb keeps the alpha, so colours that differ only in transparency do
    // not share an icon.
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(static_cast<int>(kind))
                            .arg(color.name(QColor::HexArgb))
                            .arg(size);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    // Twice the pixels at ratio 2: size 20 gives 40 by 40 pixels, while the painter still works in
    // a 20 by 20 square, which is why the text rectangle uses plain `size`.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    // The glyph is 2 units smaller than the square, so `size` must be above 2 for a valid font
    // size.
    font.setPixelSize(size - 2);
    font.setBold(kind == Kind::add);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyphOf(kind));
    painter.end();
    const QIcon icon(pixmap);
    drawn.insert(key, icon);
    return icon;
}
