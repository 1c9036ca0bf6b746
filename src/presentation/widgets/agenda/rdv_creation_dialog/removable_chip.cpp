/*
 * Builds one framed row from a plain text label and a flat delete button; a click only emits
 * removeRequested, so the chip stays until its owner takes it away.
 */
#include "presentation/widgets/agenda/rdv_creation_dialog/removable_chip.h"

#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

RemovableChip::RemovableChip(const QString& text, QWidget* parent)
    : QFrame(parent)
    , m_text(plainTextLabel(text, this))
    , m_delete(new QToolButton(this))
{
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 2, 2);
    row->setSpacing(4);
    m_delete->setText(QStringLiteral("✕"));
    m_delete->setAutoRaise(true);
    row->addWidget(m_text);
    row->addWidget(m_delete);
    connect(m_delete, &QToolButton::clicked, this, &RemovableChip::removeRequested);
}

// Read back from the label, which holds the chip's only copy.
QString RemovableChip::text() const
{
    return m_text->text();
}
