/*
 * Builds a popup grid of colour discs from a fixed list and reports the one pressed. open() is the
 * usual way in: it creates the dialog, ties picked() to the caller's callback, shows it and puts
 * the focus on the first disc. A press then emits picked() and accepts the dialog, which deletes
 * itself on closing.
 */
#include "presentation/kit/color_picker_dialog.h"

#include "presentation/kit/dialog_outcome.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// One colour as a disc with a faint white outline; a ring shows the keyboard focus.
class ColorSwatchDisc : public QAbstractButton
{
public:
    ColorSwatchDisc(QColor color, int side, QWidget* parent)
        : QAbstractButton(parent)
        , m_color(color)
    {
        setFixedSize(side, side);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // The disc has no text, so its colour code is what a screen reader announces.
        setAccessibleName(ColorPickerDialog::colorText(color));
        setToolTip(ColorPickerDialog::colorText(color));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of 3 leaves room for the focus ring: drawn at an inset of 1 with a pen 2 wide,
        // the ring covers pixels 0 to 2 from the edge and stays clear of the disc.
        const QRectF disc = QRectF(rect()).adjusted(3, 3, -3, -3);
        QColor outline(Qt::white);
        outline.setAlphaF(0.24f);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(m_color);
        painter.drawEllipse(disc);
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // A plain abstract button is pressed by Space but ignores Enter, which would then travel
        // on to the dialog.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            click();
        else
            QAbstractButton::keyPressEvent(event);
    }

private:
    QColor m_color;
};
} // namespace

ColorPickerDialog::ColorPickerDialog(QWidget* parent)
    : QDialog(parent, Qt::Popup)
{
    setWindowTitle(QStringLiteral("Choisir une couleur"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel(windowTitle(), this);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    column->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setSpacing(gapPixels);
    // The gaps lie between the columns only: (320 - 4 * 10) / 5 gives discs 56 pixels wide.
    const int side = (contentWidth - (columns - 1) * gapPixels) / columns;
    const QList<QRgb>& colors = swatches();
    for (int index = 0; index < colors.size(); ++index) {
        const QColor color = QColor::fromRgb(colors[index]);
        auto* swatch = new ColorSwatchDisc(color, side, this);
        // The colour is captured by value because the loop variable is gone by the time of the
        // click. picked() goes out before accept(), so listeners run while the dialog is still
        // open.
        connect(swatch, &QAbstractButton::clicked, this, [this, color] {
            emit picked(color);
            accept();
        });
        m_swatches.append(swatch);
        // Fills row by row: index 7 lands in row 1, column 2.
        grid->addWidget(swatch, index / columns, index % columns);
    }
    column->addLayout(grid);
    // The margins are added to the content width, 320 + 16 + 16 = 352, so that the discs and gaps
    // fill the line exactly.
    setFixedWidth(
        contentWidth + column->contentsMargins().left() + column->contentsMargins().right());
}

const QList<QRgb>& ColorPickerDialog::swatches()
{
    static const QList<QRgb> colors { 0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5,
        0xFF2196F3, 0xFF03A9F4, 0xFF00BCD4, 0xFF009688, 0xFF4CAF50, 0xFF8BC34A, 0xFFCDDC39,
        0xFFFFEB3B, 0xFFFFC107, 0xFFFF9800, 0xFFFF5722, 0xFF795548, 0xFF9E9E9E, 0xFF607D8B,
        0xFF000000 };
    return colors;
}

QString ColorPickerDialog::colorText(const QColor& color)
{
    // rgba() packs the colour as AARRGGBB, and padding to 8 digits keeps leading zeros, so that
    // mid(2) drops exactly the alpha: 0xFF00BCD4 gives "ff00bcd4", then "#00BCD4".
    const QString argb = QStringLiteral("%1").arg(color.rgba(), 8, 16, QLatin1Char('0'));
    return QLatin1Char('#') + argb.mid(2).toUpper();
}

ColorPickerDialog* ColorPickerDialog::open(QWidget* context, std::function<void(QColor)> onPicked)
{
    auto* dialog = new ColorPickerDialog(context);
    // The returned pointer is good only until the picker closes; a caller that keeps it longer
    // needs a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ColorPickerDialog::picked, dialog,
        [onPicked = std::move(onPicked)](const QColor& color) {
            // Calling an empty std::function would throw, so a caller may pass none.
            if (onPicked)
                onPicked(color);
        });
    openDialog(dialog);
    if (!dialog->m_swatches.isEmpty())
        dialog->m_swatches.first()->setFocus();
    return dialog;
}
