#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QWidget;

// Lets the keyboard work a list of results under a search field, the field keeping the focus:
// Down and Up move the current result, Enter picks it, Escape closes the list; a click picks
// too. The list is no stop of its own, and it closes as soon as the focus leaves the field, so
// that it never covers the control that the focus moved to.
class PickerListKeys : public QObject
{
    Q_OBJECT
public:
    // Watches `field` and `list` for as long as both live; owned by `list`.
    static PickerListKeys* attach(QLineEdit* field, QListWidget* list);

signals:
    // Result `row` of the list was picked, by Enter or by a click.
    void picked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PickerListKeys(QLineEdit* field, QListWidget* list);

    bool _open() const;
    void _move(int step);
    void _focusMoved(QWidget* now);

    // Held as a widget: the filter still sees the field while QWidget's destructor runs, when it
    // is no longer a line edit.
    QPointer<QWidget> m_field;
    QPointer<QListWidget> m_list;
};
