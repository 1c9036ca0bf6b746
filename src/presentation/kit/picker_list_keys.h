#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QWidget;

// Lets the keyboard work a list of choices under a search field, the field keeping the focus,
// the same in every picker of the program: Down opens the list again where it was closed and
// moves the current choice, Up moves it back; Enter picks the current choice (the first when none
// is current yet) and Escape closes the list. While the list shows, Enter and Escape are the
// list's: they never reach the dialog, so Enter never presses its default button and Escape
// never closes it. A click picks too. The list is no stop of its own, and it closes as soon as
// the focus leaves the field, so that it never covers the control that the focus moved to.
class PickerListKeys : public QObject
{
    Q_OBJECT
public:
    // Watches `field` and `list` for as long as both live; owned by `list`.
    static PickerListKeys* attach(QLineEdit* field, QListWidget* list);

    // The field and the list worked; null once gone.
    QLineEdit* field() const;
    QListWidget* list() const { return m_list; }

signals:
    // Result `row` of the list was picked, by Enter or by a click.
    void picked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PickerListKeys(QLineEdit* field, QListWidget* list);

    bool _open() const;
    // Whether `key` is one of the list's while the field has the focus.
    bool _takes(const QKeyEvent& key) const;
    void _answer(const QKeyEvent& key);
    void _move(int step);
    void _focusMoved(QWidget* now);

    // Held as a widget: the filter still sees the field while QWidget's destructor runs, when it
    // is no longer a line edit.
    QPointer<QWidget> m_field;
    QPointer<QListWidget> m_list;
};
