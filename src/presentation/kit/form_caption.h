#pragma once

#include <QLabel>

// The small faint caption over a form's field: white at 60 % on the dark record panels, and the
// readable ink of its background wherever the faint white would not read (a dialog in the light
// look). It follows its background through every change of palette, the window's look included.
class FormCaption : public QLabel
{
    Q_OBJECT
public:
    explicit FormCaption(const QString& text, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void _followBackground();
};
