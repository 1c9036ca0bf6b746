/*
 * Lays out the common parts of a reference data tab and ties its controls to state notifiers owned
 * elsewhere. The resource selector writes the chosen code to its notifier, and the switches are
 * given theirs. The frame loads nothing itself: the screen sets the heading, swaps the body and
 * answers addRequested.
 */
#include "presentation/pages/admin/reference_tab_frame.h"

#include "data/providers/admin_data_rules.h"
#include "presentation/kit/app_icon.h"
#include "presentation/widgets/admin_frame/show_deleted_switch.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReferenceTabFrame::ReferenceTabFrame(const QString& addLabel, StateNotifier<QString>* resource,
    StateNotifier<bool>* showGlobal, StateNotifier<bool>* showDeleted, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(16, 8, 16, 8);
    if (resource) {
        m_selector = new QComboBox(this);
        m_selector->setFixedWidth(300);
        m_selector->setAccessibleName(QStringLiteral("Ressource"));
        for (const QString& code : AdminDataRules::resourceCodes())
            m_selector->addItem(QStringLiteral("Ressource : ") + code, code);
        // A code that is not in the list gives index -1, which leaves the selector with nothing
        // chosen.
        m_selector->setCurrentIndex(
            static_cast<int>(AdminDataRules::resourceCodes().indexOf(resource->state())));
        // QComboBox::activated fires for a choice by the user and not for setCurrentIndex, so
        // showing the current state does not write it back. The item data holds the bare code,
        // without the "Ressource : " prefix of the text. The notifier must live as long as the
        // frame.
        connect(m_selector, &QComboBox::activated, this, [this, resource](int index) {
            resource->setState(m_selector->itemData(index).toString());
        });
        m_column->addWidget(m_selector);
    }
    m_header = new QWidget(this);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    m_titles = new QVBoxLayout;
    m_heading = plainTextLabel(QString(), m_header);
    m_heading->setProperty("textStyle", QStringLiteral("subtitle"));
    m_titles->addWidget(m_heading);
    auto* switches = new QHBoxLayout;
    if (showGlobal) {
        m_global = new ShowDeletedSwitch(QStringLiteral("Génériques"), showGlobal, m_header);
        switches->addWidget(m_global);
    }
    m_deleted = new ShowDeletedSwitch(QStringLiteral("Supprimés"), showDeleted, m_header);
    switches->addWidget(m_deleted);
    switches->addStretch();
    m_titles->addLayout(switches);
    header->addLayout(m_titles, 1);
    m_add = new QPushButton(addLabel, m_header);
    m_add->setIcon(AppIcon::icon(AppIcon::Glyph::add, palette().color(QPalette::ButtonText)));
    header->addWidget(m_add, 0, Qt::AlignTop);
    m_column->addWidget(m_header);
    connect(m_add, &QPushButton::clicked, this, &ReferenceTabFrame::addRequested);
}

void ReferenceTabFrame::setHeading(const QString& text)
{
    m_heading->setText(text);
}

// The old body leaves the layout at once but is deleted later, from the event loop, so a signal
// handler of that body may still be running when this is called. Pass a new, non-null widget each
// time.
void ReferenceTabFrame::setBody(QWidget* body)
{
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->deleteLater();
    }
    m_body = body;
    body->setParent(this);
    m_column->addWidget(body, 1);
}
