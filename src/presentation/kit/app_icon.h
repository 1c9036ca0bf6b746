#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The program's small line icons, drawn in one colour on a 24-unit grid so that they need no
// image files and take any colour and size.
class AppIcon
{
public:
    enum class Glyph {
        menu,
        dashboard,
        calendarMonth,
        settings,
        adminPanel,
        person,
        inventory,
        business,
        close,
        arrowBack,
        notifications,
        translate,
        power,
        info,
        logout,
        warning,
        checkCircle,
        // A sun and a crescent moon: the light and the dark look.
        lightMode,
        darkMode,
        // A magnifying glass.
        search,
        chevronLeft,
        chevronRight,
        folderOpen,
        // A clock face at ten past ten.
        schedule,
        // A page with a folded corner and a "PDF" band.
        pdf,
        // A bin with a lid.
        deleteBin,
        // A pencil.
        edit,
        // An arrow turning back on itself: bring back, load again.
        restore,
        // A closed padlock.
        lock,
        // A plus sign.
        add,
        // An open eye, and the same eye crossed out.
        visibility,
        visibilityOff,
        // A framed landscape: a picture.
        image,
        // A page with a folded corner.
        file,
        // A calendar page with one day marked.
        event,
        // A bell with a tick mark on each side.
        alarm,
        // Three bulleted lines.
        listLines,
        // A printer.
        print,
        // A clock face with a turning arrow.
        history,
        // A five-pointed star, filled, and the same star drawn as an outline.
        star,
        starOutline,
    };

    AppIcon() = delete;

    // The glyph `size` pixels square in `color`, sharp at `devicePixelRatio`.
    static QPixmap pixmap(Glyph glyph, int size, const QColor& color, qreal devicePixelRatio = 1.0);
    static QIcon icon(Glyph glyph, const QColor& color, int size = 24);
};
