#pragma once

#include "presentation/widgets/shared/record_sub_tab.h"

class QLabel;

// Stands for a record sub-tab that is not built yet: names the tab, and keeps the record and the
// page-storage key it was given.
class RecordTabPlaceholder : public RecordSubTab
{
    Q_OBJECT
public:
    RecordTabPlaceholder(const QString& name, std::shared_ptr<const Entity> record,
        const QString& pageStorageKey, QWidget* parent = nullptr);

    void setRecord(std::shared_ptr<const Entity> record) override { m_record = std::move(record); }

    const std::shared_ptr<const Entity>& record() const { return m_record; }
    const QString& pageStorageKey() const { return m_pageStorageKey; }
    QString text() const;

private:
    std::shared_ptr<const Entity> m_record;
    QString m_pageStorageKey;
    QLabel* m_label;
};
