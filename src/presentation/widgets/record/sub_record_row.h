#pragma once

#include "presentation/widgets/record/sub_record_row_data.h"

#include <QWidget>

class QLabel;
class QPushButton;

// One row of a section list card: the optional leading dot, the title over the subtitle (a tap
// on them edits), the optional trailing text, the edit pencil and the deactivate-or-restore
// button. An inactive row shows dimmed, struck-through texts and the amber restore icon in place
// of the red delete icon.
class SubRecordRow : public QWidget
{
    Q_OBJECT
public:
    explicit SubRecordRow(SubRecordRowData data, QWidget* parent = nullptr);

    const SubRecordRowData& data() const { return m_data; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* toggleButton() const { return m_toggle; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SubRecordRowData m_data;
    QLabel* m_title;
    QLabel* m_subtitle;
    QPushButton* m_edit;
    QPushButton* m_toggle;
};
