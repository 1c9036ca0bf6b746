#pragma once

#include "data/providers/state_notifier.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ShowDeletedSwitch;

// The frame of one tab of the reference data screen: the resource selector when the tab has
// one, the heading over the switches "Génériques" (when given) and "Supprimés", the add button
// at the right, and the tab's body below, which the screen replaces on every rebuild.
class ReferenceTabFrame : public QWidget
{
    Q_OBJECT
public:
    // `showGlobal` may be null (no "Génériques"); `resource` null means no selector.
    ReferenceTabFrame(const QString& addLabel, StateNotifier<QString>* resource,
        StateNotifier<bool>* showGlobal, StateNotifier<bool>* showDeleted,
        QWidget* parent = nullptr);

    void setHeading(const QString& text);
    QLabel* heading() const { return m_heading; }
    // Replaces the body; the frame takes it.
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }
    QComboBox* resourceSelector() const { return m_selector; }
    QPushButton* addButton() const { return m_add; }
    ShowDeletedSwitch* deletedSwitch() const { return m_deleted; }
    // Where a tab puts a control under the switches (the rooms tab's site list).
    QVBoxLayout* titles() const { return m_titles; }
    // The heading, switches and add button (hidden when a tab has nothing to show but a hint).
    QWidget* header() const { return m_header; }

signals:
    void addRequested();

private:
    QVBoxLayout* m_column;
    QWidget* m_header;
    QVBoxLayout* m_titles;
    QComboBox* m_selector = nullptr;
    QLabel* m_heading;
    ShowDeletedSwitch* m_global = nullptr;
    ShowDeletedSwitch* m_deleted;
    QPushButton* m_add;
    QWidget* m_body = nullptr;
};
