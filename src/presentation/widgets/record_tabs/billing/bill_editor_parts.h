#pragma once

#include "presentation/kit/app_icon.h"

class QLabel;
class QPushButton;
class QString;
class QWidget;

// The small pieces that the bill editor's sections share.

// A section's title, in bold.
QLabel* billSectionTitle(const QString& text, QWidget* parent);
// A flat button that shows `glyph` in white, with `tip` as its tooltip and accessible name.
QPushButton* billIconButton(AppIcon::Glyph glyph, const QString& tip, QWidget* parent);
// The red dustbin that deletes one row ("Supprimer").
QPushButton* billRemoveButton(QWidget* parent = nullptr);
