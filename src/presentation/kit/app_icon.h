#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The program's small icons, drawn in one colour so that they need no image files and take any
// colour and size: line glyphs on a 24-unit grid, and the record views' symbols, drawn from a
// symbol font.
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
        // A circular arrow: load again.
        refresh,
        // A funnel.
        filter,
        // A receipt with a zigzag foot.
        receipt,
        // A page with lines of text: a quote.
        quote,
        // A paper clip.
        attach,
        // A floppy disk: save.
        save,
    };

    // The symbols of the record views.
    enum class Symbol {
        person,
        people,
        locationPin,
        business,
        info,
        phone,
        inventory,
        pencil,
        add,
        refresh,
        pdf,
        deleteBin,
        restore,
        check,
        starFilled,
        starOutline,
        eye,
    };

    AppIcon() = delete;

    // The glyph `size` pixels square in `color`, sharp at `devicePixelRatio`.
    static QPixmap pixmap(Glyph glyph, int size, const QColor& color, qreal devicePixelRatio = 1.0);
    static QIcon icon(Glyph glyph, const QColor& color, int size = 24);
    // The symbol `size` pixels square in `color`; the PDF page and the bin are line glyphs.
    static QIcon symbol(Symbol symbol, const QColor& color, int size = 20);
};
