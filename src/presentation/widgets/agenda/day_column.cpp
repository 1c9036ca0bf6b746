/*
 * Stacks a coloured header over the time grid of one professional's day. The header's controls do
 * not alter the column: they send its id, with a new date or professional or a request for
 * removal, to the multi-day notifier. The column keeps the configuration it was made with, so a
 * change shows only once a column is made from the new one.
 */
#include "presentation/widgets/agenda/day_column.h"

#include "data/models/reference_data.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/multi_day_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/elided_label.h"
#include "presentation/widgets/agenda/agenda_build.h"
#include "presentation/widgets/agenda/agenda_colours.h"
#include "presentation/widgets/agenda/agenda_reference.h"
#include "presentation/widgets/agenda/agenda_view_rules.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Drawn in the header's ink so that it shows on every header colour, hovered or not.
QToolButton* chevron(AppIcon::Glyph glyph, const QColor& ink, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(AppIcon::icon(glyph, ink, 18));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    return button;
}

} // namespace

DayColumn::DayColumn(const DayColumnConfig& config, const DayTemplate& day, double width,
    bool removable, const TypePeriod& defaultTypePeriod, const AgendaBuild& build,
    AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_config(config)
    , m_container(container)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Made before the grid, so the header's controls also come first in the default Tab order,
    // which follows creation.
    m_header = _buildHeader(day, removable);
    layout->addWidget(m_header);
    QList<Period> saved;
    for (const Period& period : day.lstPeriod) {
        // A missing flag counts as not deleted. The day is still handed to the grid whole; the
        // filtered periods go beside it.
        if (period.isDeleted.value_or(0) == 0)
            saved.append(period);
    }
    m_grid = build.grid(
        day, saved, defaultTypePeriod, QString(), width, config.profId, container, this);
    layout->addWidget(m_grid, 0, Qt::AlignTop);
    layout->addStretch(1);
    // Only the column is rounded to whole pixels; the grid is given the exact width. A width of
    // 233.4 makes a column of 233.
    setFixedWidth(static_cast<int>(std::round(width)));
}

QList<QWidget*> DayColumn::headerControls() const
{
    QList<QWidget*> controls;
    // Direct children come in creation order, so _buildHeader sets the order here: the two arrows,
    // the close button, then the professionals. Creating a control elsewhere in that method moves
    // it in this list.
    for (QWidget* child : m_header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() concerns the control itself: one that is out of sight only because a parent
        // was hidden still counts.
        if ((child->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !child->isHidden())
            controls << child;
    }
    return controls;
}

QWidget* DayColumn::_buildHeader(const DayTemplate& day, bool removable)
{
    auto* header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    // Without this, the Window colour set below would not be painted behind the controls.
    header->setAutoFillBackground(true);
    AgendaColours colours;
    const QColor background = colours.read(day.color);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, background);
    header->setPalette(palette);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    // This stretch and the one after the last button keep the arrows and the date centred
    // together.
    row->addStretch(1);
    const QColor ink = Helper::adaptiveTextColor(background);
    QToolButton* previous = chevron(AppIcon::Glyph::chevronLeft, ink, header);
    QToolButton* next = chevron(AppIcon::Glyph::chevronRight, ink, header);
    // A narrow column cuts its date with an ellipsis rather than under the arrows.
    m_date = new ElidedLabel(header);
    m_date->setText(Helper::getStringFromDatetime(m_config.date));
    m_date->setShorterTexts(AgendaViewRules::columnDateShorterForms(m_config.date.date()));
    QFont bold = m_date->font();
    bold.setBold(true);
    m_date->setFont(bold);
    QPalette text = m_date->palette();
    text.setColor(QPalette::WindowText, ink);
    m_date->setPalette(text);
    row->addWidget(previous);
    row->addWidget(m_date);
    row->addWidget(next);
    if (removable) {
        m_close = new QToolButton(header);
        m_close->setText(QStringLiteral("✕"));
        m_close->setToolTip(QStringLiteral("Fermer"));
        QPalette red = m_close->palette();
        red.setColor(QPalette::ButtonText, Qt::red);
        m_close->setPalette(red);
        m_close->setAutoRaise(true);
        row->addWidget(m_close);
    }
    row->addStretch(1);
    column->addLayout(row);

    MultiDayNotifier* columns = m_container->agenda()->multiDayNotifierProvider();
    const QString id = m_config.id;
    // Copied for the handlers, so each arrow counts from the date the column was made with: a
    // column for 3 March asks for 2 or 4 March, however often the same arrow is clicked.
    const QDateTime date = m_config.date;
    // The notifier is the context of these connections, so they end with it, or with the button
    // that sends the signal.
    connect(previous, &QToolButton::clicked, columns,
        [columns, id, date] { columns->updateColumn(id, date.addDays(-1)); });
    connect(next, &QToolButton::clicked, columns,
        [columns, id, date] { columns->updateColumn(id, date.addDays(1)); });
    if (m_close)
        connect(
            m_close, &QToolButton::clicked, columns, [columns, id] { columns->removeColumn(id); });

    const QList<User> professionals = AgendaReference::dayProfessionals(m_container);
    // Without professionals there is no choice box, and professionals() returns null.
    if (!professionals.isEmpty()) {
        m_professionals = new QComboBox(header);
        int current = -1;
        for (qsizetype i = 0; i < professionals.size(); ++i) {
            // A missing contact id is stored as 0. Should two entries share the column's id, the
            // later one is selected, as the loop runs to its end.
            const int contact = professionals[i].idContact.value_or(0);
            m_professionals->addItem(professionals[i].key, contact);
            if (contact == m_config.profId)
                current = static_cast<int>(i);
        }
        // The first entry added to an empty box becomes current by itself, so setting -1 is what
        // leaves the box blank when no entry matches the column's professional.
        m_professionals->setCurrentIndex(current);
        column->addWidget(m_professionals);
        // activated comes from the user's choice alone, so the selection made above sends nothing.
        // The handler passes the contact id stored with the entry, not its index.
        connect(m_professionals, &QComboBox::activated, columns, [this, columns, id](int index) {
            columns->updateColumn(id, std::nullopt, m_professionals->itemData(index).toInt());
        });
    }
    return header;
}
