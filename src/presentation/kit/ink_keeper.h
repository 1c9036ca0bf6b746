#pragma once

#include "config/themes/look_ink.h"
#include "presentation/kit/app_icon.h"

#include <QIcon>
#include <QPalette>
#include <QPixmap>

#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;

// Keeps the colours that a widget takes from its palette: given now, and given again whenever its
// palette changes (the window's look switched, a record view's look taken), so that a text or an
// icon drawn for one look never stays behind in the other. Asked again for the same widget and
// the same part, the newer ink replaces the older.
namespace InkKeeper {

// `widget`'s text (its WindowText) in `ink`.
void keepText(QWidget* widget, LookInk::Ink ink);
// `widget`'s colour of `role` in `ink` (which must not be made from that role itself).
void keepColour(QWidget* widget, QPalette::ColorRole role, LookInk::Ink ink);
// `button`'s icon: `draw` of `ink`, drawn again when the ink changes.
void keepIcon(QAbstractButton* button, LookInk::Ink ink, std::function<QIcon(const QColor&)> draw);
// `label`'s picture: `draw` of `ink`, drawn again when the ink changes.
void keepPixmap(QLabel* label, LookInk::Ink ink, std::function<QPixmap(const QColor&)> draw);

// `button`'s icon: the glyph or the symbol, `size` pixels square, in `ink`.
void keepGlyph(QAbstractButton* button, AppIcon::Glyph glyph, LookInk::Ink ink, int size = 24);
void keepSymbol(QAbstractButton* button, AppIcon::Symbol symbol, LookInk::Ink ink, int size = 20);
// `label`'s picture: the glyph, `size` pixels square, in `ink`.
void keepGlyph(QLabel* label, AppIcon::Glyph glyph, LookInk::Ink ink, int size);

} // namespace InkKeeper
