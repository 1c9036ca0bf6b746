/*
 * Builds the widgets that the general tabs have in common, as static functions that keep no state.
 * The caller makes its header and cards, build() sets them in a scrolling column inside the tab,
 * and the layout it returns takes whatever the tab adds below. Pieces that the caller needs later,
 * such as the progress bar, the check box and the section cards, come back through pointers.
 * Containers start without a parent, so the caller has to place them in a layout for Qt to own
 * them.
 */
#include "presentation/widgets/record/general_tab_frame.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "data/models/readable_ink.h"
#include "data/services/detached_task.h"
#include "presentation/kit/adaptive_columns_layout.h"
#include "presentation/kit/focus_following_scroll.h"
#include "presentation/kit/linear_progress_bar.h"
#include "presentation/kit/section_grid_layout.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/section_list_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout* GeneralTabFrame::build(
    QWidget* tab, QWidget* left, QWidget* right, LinearProgressBar** progress)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(24);
    *progress = new LinearProgressBar(
        LookInk::faint(content->palette(), 10), FixedPalette::blueAccent(), content);
    (*progress)->setFixedHeight(4);
    layout->addWidget(*progress);
    // Too narrow for both columns (a record view between both sidebars), they stand one above
    // the other.
    auto* columns = new AdaptiveColumnsLayout(3, 7, 24);
    layout->addLayout(columns);
    columns->addWidget(left);
    columns->addWidget(right);

    // The cards' controls take the focus and scroll into view, from wherever the focus comes.
    auto* scroll = new FocusFollowingScroll(tab);
    scroll->setFrameShape(QFrame::NoFrame);
    // Without this the content would keep its own size instead of following the viewport, and the
    // columns would not react to the tab's width.
    scroll->setWidgetResizable(true);
    // Narrower than the widest card's minimum width, the tab scrolls sideways too: no action is
    // cut off.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area takes ownership of the content here, and with it of the progress bar handed
    // back to the caller.
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return layout;
}

QPushButton* GeneralTabFrame::actionButton(
    const QString& text, AppIcon::Symbol icon, const QColor& color, QWidget* parent)
{
    // White ink, unless it would not read on the button's colour.
    const QColor ink = ReadableInk::on(color, Qt::white);
    auto* button = new QPushButton(AppIcon::symbol(icon, ink, 18), text, parent);
    QPalette palette = button->palette();
    // Without a colour group, setColor() writes the active, inactive and disabled groups alike, so
    // the disabled colours have to be set after these two.
    palette.setColor(QPalette::Button, color);
    palette.setColor(QPalette::ButtonText, ink);
    // A disabled action shows faded.
    palette.setColor(QPalette::Disabled, QPalette::Button, color.darker(250));
    // darker(250) divides the HSV value by 2.5, so 200 becomes 80. The text is then mixed half and
    // half with that darker colour.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
        ReadableInk::blended(color.darker(250), ink, 0.5));
    button->setPalette(palette);
    button->setMinimumHeight(36);
    return button;
}

QWidget* GeneralTabFrame::inactiveSwitchRow(QCheckBox** box)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    *box = new QCheckBox(QStringLiteral("Afficher les éléments inactifs"), row);
    layout->addWidget(*box);
    return row;
}

QWidget* GeneralTabFrame::sectionGrid(
    const QList<SectionLook>& looks, QList<SectionListCard*>* cards)
{
    auto* holder = new QWidget;
    auto* grid = new SectionGridLayout(holder);
    // Cards are appended in the order of the looks, because the tabs find a card by using their
    // Section value as the index. A list that already held cards would shift those indexes.
    for (const SectionLook& look : looks) {
        auto* card = new SectionListCard(QString::fromUtf8(look.title),
            AppIcon::symbol(look.icon, FixedPalette::deepPurpleAccent()), holder);
        grid->addWidget(card);
        cards->append(card);
    }
    return holder;
}

QPushButton* GeneralTabFrame::refreshButton(GeneralTabOperations* operations)
{
    QPushButton* button = actionButton(QStringLiteral("Rafraîchir"), AppIcon::Symbol::refresh,
        FixedPalette::blueAccent(), nullptr);
    // With `operations` as the context object, Qt drops the connection when it is destroyed, so
    // the captured pointer is not used afterwards.
    QObject::connect(button, &QPushButton::clicked, operations, [operations] {
        runDetached(operations->reload(true), QStringLiteral("GeneralTabFrame::refresh"));
    });
    return button;
}

QWidget* GeneralTabFrame::actionsOver(const QList<QPushButton*>& buttons, QWidget* card)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    for (QPushButton* button : buttons)
        actions->addWidget(button);
    // The buttons were added while their row had no parent widget; joining the column's layout is
    // what makes them children of the column.
    layout->addLayout(actions);
    layout->addWidget(card);
    return column;
}
