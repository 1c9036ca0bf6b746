#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class EditField;
class QToolButton;

// A colour field of the administration editors: the text field and beside it a 45 × 45 square
// in the colour of its text (white while empty, and the default colour for a text that is not a
// colour) with a pipette. A click on the square opens the colour picker; a picked colour replaces
// the text with "#RRGGBB". The square follows the text when a colour is picked. Its colour stands
// inside a margin where the focus ring is drawn, so that the ring reads whatever the colour.
class ColorField : public QWidget
{
    Q_OBJECT
public:
    ColorField(const QString& label, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    EditField* field() const { return m_field; }
    QToolButton* swatch() const { return m_swatch; }
    // The colour the square shows.
    QColor swatchColor() const { return m_shown; }
    // Puts a picked colour in the field.
    void setPicked(const QColor& color);

private:
    void _paintSwatch();

    EditField* m_field;
    QToolButton* m_swatch;
    QColor m_shown;
};
