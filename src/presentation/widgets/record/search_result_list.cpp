/*
 * Rebuilds its items from scratch on each setRows() call and fits its height to them; it stays
 * hidden until rows arrive.
 */
#include "presentation/widgets/record/search_result_list.h"

#include "presentation/kit/picker_list_keys.h"
#include "config/themes/look_ink.h"

namespace {
constexpr int tallest = 200;
} // namespace

SearchResultList::SearchResultList(AppIcon::Symbol symbol, QLineEdit* field, QWidget* parent)
    : QListWidget(parent)
    , m_symbol(symbol)
{
    setMaximumHeight(tallest);
    setFrameShape(QFrame::StyledPanel);
    connect(PickerListKeys::attach(field, this), &PickerListKeys::picked, this,
        &SearchResultList::picked);
    hide();
}

void SearchResultList::setRows(const QList<Row>& rows)
{
    clear();
    const QIcon icon = AppIcon::symbol(m_symbol, LookInk::dim(palette(), 70));
    for (const Row& row : rows) {
        const QString text
            = row.subtitle.isEmpty() ? row.title : row.title + QLatin1Char('\n') + row.subtitle;
        addItem(new QListWidgetItem(icon, text));
    }
    setVisible(!rows.isEmpty());
    // The first row's height stands for all: 3 rows of 40 with a frame of 1 give 124, while 6 rows
    // would give 244 and stop at 200.
    if (!rows.isEmpty())
        setFixedHeight(qMin(tallest, sizeHintForRow(0) * int(rows.size()) + 2 * frameWidth() + 2));
}
