#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

// The column every edit-form field is built on: a small faint caption with the field's label,
// then whatever control the field adds to the returned layout below it.
QVBoxLayout* addCaptionedColumn(QWidget* field, const QString& label);
