#pragma once

#include "presentation/kit/readable_label.h"

// The small faint caption over a form's field: white at 60 % on the dark record panels, and the
// readable ink of its background wherever the faint white would not read (a dialog in the light
// look).
class FormCaption : public ReadableLabel
{
    Q_OBJECT
public:
    explicit FormCaption(const QString& text, QWidget* parent = nullptr);
};
