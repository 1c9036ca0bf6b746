/*
 * Shows the given name centred in an otherwise empty tab, while the record and storage key are
 * merely stored for the accessors.
 */
#include "presentation/widgets/record_tabs/record_tab_placeholder.h"

#include "config/themes/fixed_palette.h"

#include <QLabel>
#include <QVBoxLayout>

RecordTabPlaceholder::RecordTabPlaceholder(const QString& name,
    std::shared_ptr<const Entity> record, const QString& pageStorageKey, QWidget* parent)
    : RecordSubTab(parent)
    , m_record(std::move(record))
    , m_pageStorageKey(pageStorageKey)
    , m_label(new QLabel(name, this))
{
    // Keeps a name containing markup characters from being read as rich text, so text() and the
    // screen agree.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, FixedPalette::white(54));
    m_label->setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
}

QString RecordTabPlaceholder::text() const
{
    return m_label->text();
}
