#pragma once

#include "presentation/widgets/record_tabs/record_sub_tab.h"

class QLabel;

// Stands for a record's general tab that is not built yet: names the tab and keeps the record.
class GeneralTabPlaceholder : public RecordGeneralTab
{
    Q_OBJECT
public:
    explicit GeneralTabPlaceholder(std::shared_ptr<const Entity> record, QWidget* parent = nullptr);

    void setRecord(std::shared_ptr<const Entity> record) override { m_record = std::move(record); }
    const std::shared_ptr<const Entity>& record() const { return m_record; }

private:
    std::shared_ptr<const Entity> m_record;
};
