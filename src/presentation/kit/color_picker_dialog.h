#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QRgb>
#include <QString>

#include <functional>

class QAbstractButton;

// "Choisir une couleur": twenty fixed colours as discs, five to a line, that the administration
// editors offer beside their colour fields. A click on a disc (or Enter on the focused one)
// reports its colour once and closes the picker; a click outside it, or Escape, closes it without
// a choice.
class ColorPickerDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 320;
    static constexpr int columns = 5;
    static constexpr int gapPixels = 10;

    explicit ColorPickerDialog(QWidget* parent = nullptr);

    // The twenty colours in their order, fully opaque.
    static const QList<QRgb>& swatches();
    // The text that a colour field holds for `color`: "#RRGGBB" in upper case, alpha left out.
    static QString colorText(const QColor& color);

    // Shows the picker over `context` and returns at once; `onPicked` is called at most once,
    // with the colour picked, and not at all when the picker closes without a choice.
    static ColorPickerDialog* open(QWidget* context, std::function<void(QColor)> onPicked);

    // The disc of each colour, in order.
    const QList<QAbstractButton*>& swatchButtons() const { return m_swatches; }

signals:
    void picked(const QColor& color);

private:
    QList<QAbstractButton*> m_swatches;
};
