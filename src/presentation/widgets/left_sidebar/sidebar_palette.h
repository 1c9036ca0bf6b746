#pragma once

#include <QColor>

// The fixed accents of the left sidebar, whatever the window's look.
namespace SidebarPalette {
inline QColor purpleAccent()
{
    return QColor(0x7C, 0x4D, 0xFF);
}
inline QColor warningOrange()
{
    return QColor(0xFF, 0x98, 0x00);
}
inline QColor overdueRed()
{
    return QColor(0xE5, 0x39, 0x35);
}
inline QColor grey()
{
    return QColor(0x9E, 0x9E, 0x9E);
}
inline QColor editBlue()
{
    return QColor(0x1E, 0x88, 0xE5);
}
inline QColor acknowledgeGreen()
{
    return QColor(0x43, 0xA0, 0x47);
}
inline QColor deleteRed()
{
    return QColor(0xE5, 0x39, 0x35);
}
} // namespace SidebarPalette
