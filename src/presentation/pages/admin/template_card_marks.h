#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The small marks of the agenda template cards.
namespace TemplateCardMarks {

// A disc in `color`, 12 pixels wide unless told.
QLabel* dot(const QColor& color, QWidget* parent, int size = 12);
// An amber star with `toolTip`.
QLabel* star(const QString& toolTip, QWidget* parent);

} // namespace TemplateCardMarks
