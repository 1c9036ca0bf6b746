#include "presentation/widgets/record/sub_record_row.h"

#include "config/themes/record_palette.h"
#include "presentation/widgets/record/record_icons.h"
#include "utils/widgets/plain_text.h"
#include "utils/widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
class DotMark : public QWidget
{
public:
    DotMark(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color;
};

void styleText(QLabel* label, const QColor& color, bool struck, int pointSize)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    QFont font = label->font();
    font.setStrikeOut(struck);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
    label->setWordWrap(true);
}

QPushButton* iconButton(const QIcon& icon, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(icon);
    button->setFlat(true);
    button->setFixedSize(28, 28);
    return button;
}
} // namespace

SubRecordRow::SubRecordRow(SubRecordRowData data, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_title(new WrappedLabel(m_data.title, this))
    , m_subtitle(new WrappedLabel(m_data.subtitle, this))
    , m_edit(iconButton(
          RecordIcons::icon(RecordIcons::Kind::pencil, RecordPalette::white(54), 16), this))
    , m_toggle(iconButton(m_data.inactive
              ? RecordIcons::icon(RecordIcons::Kind::restore, RecordPalette::amber(), 18)
              : RecordIcons::icon(RecordIcons::Kind::deleteBin, RecordPalette::redAccent(), 16),
          this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    if (m_data.leading) {
        auto* dot = new DotMark(m_data.leading->color, this);
        dot->setToolTip(m_data.leading->tooltip);
        layout->addWidget(dot);
    }
    if (m_data.leadingStar) {
        auto* star = new QLabel(this);
        star->setPixmap(*m_data.leadingStar
                ? RecordIcons::icon(RecordIcons::Kind::starFilled, RecordPalette::amber(), 16)
                      .pixmap(16, 16)
                : RecordIcons::icon(RecordIcons::Kind::starOutline, RecordPalette::white(24), 16)
                      .pixmap(16, 16));
        layout->addWidget(star);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const bool inactive = m_data.inactive;
    styleText(m_title, inactive ? RecordPalette::white(38) : Qt::white, inactive, 0);
    const bool dimSubtitle = inactive && !m_data.textsInert;
    styleText(m_subtitle, dimSubtitle ? RecordPalette::white(30) : RecordPalette::white(60),
        dimSubtitle, 9);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_subtitle->setVisible(m_data.textsInert || !m_data.subtitle.isEmpty());
    layout->addLayout(texts, 1);
    if (m_data.trailing) {
        QLabel* trailing = plainTextLabel(*m_data.trailing, this);
        styleText(trailing, RecordPalette::white(54), false, 8);
        trailing->setWordWrap(false);
        layout->addWidget(trailing);
    }
    m_edit->setToolTip(QStringLiteral("Modifier"));
    m_edit->setEnabled(bool(m_data.onEdit));
    layout->addWidget(m_edit);
    m_toggle->setToolTip(inactive ? QStringLiteral("Réactiver") : QStringLiteral("Désactiver"));
    m_toggle->setEnabled(bool(m_data.onToggle));
    layout->addWidget(m_toggle);
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (m_data.onEdit)
            m_data.onEdit();
    });
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        if (m_data.onToggle)
            m_data.onToggle();
    });
}

void SubRecordRow::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    const QRect texts = m_title->geometry().united(m_subtitle->geometry());
    if (event->button() == Qt::LeftButton && texts.contains(event->position().toPoint())
        && m_data.onEdit && !m_data.textsInert)
        m_data.onEdit();
}
