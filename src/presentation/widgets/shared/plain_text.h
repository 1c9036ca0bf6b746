#pragma once

#include <QString>

class QLabel;
class QWidget;

// Text that comes from the server or from the user is shown exactly as it is written: a label
// never guesses it to be HTML, whatever its angle brackets and ampersands.

// A new label showing `text` as plain text.
QLabel* plainTextLabel(const QString& text, QWidget* parent = nullptr);
// Makes `label` show its text as plain text from now on.
void showAsPlainText(QLabel* label);
