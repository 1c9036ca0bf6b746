#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

// How a labelled field looks: a small faint caption over the record panels and edit forms,
// or a plain caption in the dialogs (where a picker field's button also carries its icon).
enum class FieldStyle { Form, Dialog };

// The column every labelled field is built on: a caption with the field's label, then whatever
// control the field adds to the returned layout below it.
QVBoxLayout* addCaptionedColumn(
    QWidget* field, const QString& label, FieldStyle style = FieldStyle::Form);
