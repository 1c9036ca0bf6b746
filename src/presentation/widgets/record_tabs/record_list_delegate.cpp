/*
 * Paints the rows of a record list straight from the model's data. For each index it fetches the
 * whole row and a selected flag through the model's two custom roles, so the highlight follows the
 * model's selected id and not the view's own selection. Painting goes from back to front: tint,
 * focus frame, separator, icon, arrow, title, then subtitle lines. A left and a right edge are
 * moved inwards as the dot and arrow take room, and the texts are cut to what remains.
 */
#include "presentation/widgets/record_tabs/record_list_delegate.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "presentation/kit/app_icon.h"
#include "presentation/widgets/record_tabs/record_list_model.h"

#include <QPainter>

namespace {
constexpr int recordRowIcon = 22;
constexpr int recordRowPadding = 10;
} // namespace

QSize RecordListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height depends on neither the index nor the font, which a view set to uniform item sizes
    // relies on.
    return { option.rect.width(), rowHeight };
}

void RecordListDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto row = index.data(RecordListModel::rowRole).value<RecordListRow>();
    const bool selected = index.data(RecordListModel::selectedRole).toBool();
    const QRect rect = option.rect;
    const QPalette& look = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        QColor tint = FixedPalette::blueAccent();
        tint.setAlphaF(0.1f);
        painter->fillRect(rect, tint);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(LookInk::faint(look, 30), 1, Qt::DotLine));
        // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's width and
        // height, so the rectangle is shrunk to stay inside the row. It is drawn before the dot
        // sets a brush, which would otherwise fill it.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->setPen(LookInk::faint(look, 12));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const int iconTop = rect.top() + (rect.height() - recordRowIcon) / 2;
    const QPixmap icon = row.deleted
        ? AppIcon::pixmap(AppIcon::Glyph::deleteBin, recordRowIcon,
            LookInk::readable(look, FixedPalette::redAccent()),
            painter->device()->devicePixelRatioF())
        : AppIcon::pixmap(row.icon.value_or(AppIcon::Glyph::folderOpen), recordRowIcon,
            LookInk::readable(look, row.icon ? row.iconColor : FixedPalette::blueAccent()),
            painter->device()->devicePixelRatioF());
    painter->drawPixmap(rect.left() + recordRowPadding, iconTop, icon);

    // Text starts after the padding, the icon and a second padding: 10 + 22 + 10 = 42 pixels from
    // the row's left edge.
    int left = rect.left() + 2 * recordRowPadding + recordRowIcon;
    int right = rect.right() - recordRowPadding;
    if (selected) {
        const QPixmap arrow = AppIcon::pixmap(AppIcon::Glyph::chevronRight, 18,
            LookInk::dim(look, 70), painter->device()->devicePixelRatioF());
        painter->drawPixmap(right - 18, rect.top() + (rect.height() - 18) / 2, arrow);
        // Reserves the 18-pixel arrow and a 6-pixel gap, for the subtitle as well as the title.
        right -= 24;
    }

    QFont titleFont = option.font;
    titleFont.setBold(selected);
    titleFont.setStrikeOut(row.deleted);
    const QFontMetrics titleMetrics(titleFont);
    const int titleTop = rect.top() + 8;
    if (row.dot) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(*row.dot);
        painter->drawEllipse(QRectF(left, titleTop + (titleMetrics.height() - 8) / 2.0, 8, 8));
        left += 14;
    }
    painter->setFont(titleFont);
    painter->setPen(selected ? LookInk::readable(look, FixedPalette::blueAccent())
                             : look.color(QPalette::Text));
    painter->drawText(QRect(left, titleTop, right - left, titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(row.title, Qt::ElideRight, right - left));

    QFont small = option.font;
    small.setPointSizeF(option.font.pointSizeF() * 0.85);
    const QFontMetrics smallMetrics(small);
    painter->setFont(small);
    painter->setPen(LookInk::dim(look, 54));
    int top = titleTop + titleMetrics.height() + 2;
    // Computed afresh because the dot may have moved left by 14 pixels; subtitles line up whether
    // or not the title has a dot.
    const int textLeft = rect.left() + 2 * recordRowPadding + recordRowIcon;
    for (const QString& line : row.subtitle.split(QLatin1Char('\n'))) {
        if (top + smallMetrics.height() > rect.bottom())
            break;
        painter->drawText(QRect(textLeft, top, right - textLeft, smallMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(line, Qt::ElideRight, right - textLeft));
        top += smallMetrics.height();
    }
    painter->restore();
}
