#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QDialog;
class QWidget;

// The keys of an editor dialog, the same in every editor of the program:
// - Ctrl+S, from any of its controls, presses its save button as a click does; never while the
//   button is hidden or disabled, nor while `saving` answers true, so that a save on its way is
//   not sent a second time;
// - it opens on its first field: the control that the dialog itself focused before it was first
//   shown, else the first control of its Tab round that is not a button. A dialog left alone
//   hands the focus to its default button, where one Enter saves what nobody typed;
// - Enter in a field presses the button that the dialog names as its default, and no other: a
//   dialog that names none does not make its first button the default (a favourite mark, an
//   "add" button), as Qt would.
// Escape and "Annuler" ask before typed work is dropped through the dialog's
// UnsavedChangesQuestion, which its reject() consults.
class EditorKeys : public QObject
{
    Q_OBJECT
public:
    // Gives `dialog` these keys for as long as it lives, `save` being what Ctrl+S presses; owned
    // by the dialog. Installed on a dialog already shown, it moves the focus to the first field
    // at once.
    static EditorKeys* install(
        QDialog* dialog, QAbstractButton* save, std::function<bool()> saving = {});

    QAbstractButton* saveButton() const { return m_save; }
    // The first control of `dialog`'s Tab round, as shown, that is not a button; null when
    // there is none.
    static QWidget* firstField(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorKeys(QDialog* dialog, QAbstractButton* save, std::function<bool()> saving);

    void _save();
    void _focusFirstField();
    void _keepDefaultButton();

    QDialog* m_dialog;
    QPointer<QAbstractButton> m_save;
    std::function<bool()> m_saving;
    bool m_opened = false;
};
