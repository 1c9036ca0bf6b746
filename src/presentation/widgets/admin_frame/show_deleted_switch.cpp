/*
 * Builds a captioned switch and ties it both ways to a boolean holder, each side writing to the
 * other only when their values differ.
 */
#include "presentation/widgets/admin_frame/show_deleted_switch.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/switch_button.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>

ShowDeletedSwitch::ShowDeletedSwitch(
    const QString& label, StateNotifier<bool>* holder, QWidget* parent)
    : QWidget(parent)
    , m_holder(holder)
    , m_switch(new SwitchButton(FixedPalette::red(), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = plainTextLabel(label, this);
    caption->setBuddy(m_switch);
    row->addWidget(caption);
    row->addWidget(m_switch);
    m_switch->setCheckable(true);
    // Set before the connections below, so taking over the starting value writes nothing back to
    // the holder.
    m_switch->setChecked(holder->state());
    m_switch->setAccessibleName(label);
    m_switch->setFocusPolicy(Qt::StrongFocus);
    connect(m_switch, &SwitchButton::toggled, this, [this](bool on) {
        // The comparison ends the round trip: a toggle caused by the holder finds its value
        // already there and stops.
        if (m_holder->state() != on)
            m_holder->setState(on);
    });
    connect(holder, &NotifierBase::changed, this, [this] {
        if (m_switch->isChecked() != m_holder->state())
            m_switch->setChecked(m_holder->state());
    });
}
