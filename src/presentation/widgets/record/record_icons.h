#pragma once

#include <QColor>
#include <QIcon>

// The small icons of the record views, drawn from symbol glyphs in a given colour.
class RecordIcons
{
public:
    enum class Kind {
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

    RecordIcons() = delete;

    static QIcon icon(Kind kind, const QColor& color, int size = 20);
};
