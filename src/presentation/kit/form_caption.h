#pragma once

#include <QLabel>

// The small faint caption over a form's field: the look's text ink at 60 % (light on the dark
// look's panels, dark on the light look's), never fainter than reads at 4.5:1 on its background.
class FormCaption : public QLabel
{
    Q_OBJECT
public:
    explicit FormCaption(const QString& text, QWidget* parent = nullptr);
};
