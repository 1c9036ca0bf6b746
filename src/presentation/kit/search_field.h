#pragma once

#include <QWidget>

class BusyIndicator;
class QLineEdit;
class QPushButton;

// The search field of an editor: a filled line with a search mark at its start and, at its end,
// a small turning indicator while a search runs, else the clear button (a cross) when the editor
// allows it.
class SearchField : public QWidget
{
    Q_OBJECT
public:
    SearchField(const QString& hint, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QPushButton* clearButton() const { return m_clear; }
    void setSearching(bool searching);
    void setClearable(bool clearable);

signals:
    void clearRequested();

private:
    void _render();

    QLineEdit* m_edit;
    BusyIndicator* m_busy;
    QPushButton* m_clear;
    bool m_searching = false;
    bool m_clearable = false;
};
