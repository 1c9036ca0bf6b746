#pragma once

#include <QColor>

// The fixed colours of the program, whatever the window's look: the accents of the sidebars,
// dialogs, forms and record views. The names are those of the Material palette. The record views'
// panels and the inks on them follow the look (config/themes/look_ink.h).
namespace FixedPalette {
inline QColor deepPurpleAccent()
{
    return QColor(0x7C, 0x4D, 0xFF);
}
inline QColor blueAccent()
{
    return QColor(0x44, 0x8A, 0xFF);
}
inline QColor greenAccent()
{
    return QColor(0x69, 0xF0, 0xAE);
}
inline QColor redAccent()
{
    return QColor(0xFF, 0x52, 0x52);
}
inline QColor amber()
{
    return QColor(0xFF, 0xC1, 0x07);
}
inline QColor orange()
{
    return QColor(0xFF, 0x98, 0x00);
}
inline QColor darkRed()
{
    return QColor(0xB7, 0x1C, 0x1C);
}
inline QColor green()
{
    return QColor(0x4C, 0xAF, 0x50);
}
inline QColor red()
{
    return QColor(0xF4, 0x43, 0x36);
}
inline QColor red600()
{
    return QColor(0xE5, 0x39, 0x35);
}
inline QColor blue600()
{
    return QColor(0x1E, 0x88, 0xE5);
}
inline QColor green600()
{
    return QColor(0x43, 0xA0, 0x47);
}
inline QColor grey()
{
    return QColor(0x9E, 0x9E, 0x9E);
}
} // namespace FixedPalette
