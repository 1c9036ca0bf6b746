#pragma once

class QWidget;

// The thin faint line that separates the parts of a record card.
QWidget* newSectionDivider(QWidget* parent);
