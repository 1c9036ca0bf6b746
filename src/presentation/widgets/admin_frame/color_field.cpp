#include "presentation/widgets/admin_frame/color_field.h"

#include "data/models/readable_ink.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/color_picker_dialog.h"
#include "presentation/kit/edit_field.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace {
// The width of the focus ring round a focused control, its two bands together.
constexpr int swatchMargin = 3;
} // namespace

ColorField::ColorField(const QString& label, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_field(new EditField(label, this))
    , m_swatch(new QToolButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_field->setText(text);
    row->addWidget(m_field, 1);
    m_swatch->setFixedSize(45, 45);
    m_swatch->setToolTip(QStringLiteral("Choisir une couleur"));
    m_swatch->setAccessibleName(QStringLiteral("Choisir une couleur"));
    row->addWidget(m_swatch, 0, Qt::AlignBottom);
    connect(m_swatch, &QToolButton::clicked, this, [this] {
        QPointer<ColorField> self(this);
        ColorPickerDialog::open(this, [self](QColor color) {
            if (self)
                self->setPicked(color);
        });
    });
    _paintSwatch();
}

QString ColorField::text() const
{
    return m_field->text();
}

void ColorField::setPicked(const QColor& color)
{
    m_field->setText(ColorPickerDialog::colorText(color));
    _paintSwatch();
}

void ColorField::_paintSwatch()
{
    m_shown = AdminFrameRules::colorOrDefault(m_field->text(), QColor(Qt::white));
    // The colour stands inside a margin as wide as the focus ring, which is drawn there, on the
    // window that it is made to read on, whatever colour the square shows.
    m_swatch->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border-radius: 6px; margin: %2px; }")
            .arg(m_shown.name())
            .arg(swatchMargin));
    const QColor ink = ReadableInk::on(m_shown, Qt::white);
    m_swatch->setIcon(AppIcon::icon(AppIcon::Glyph::edit, ink, 20));
}
