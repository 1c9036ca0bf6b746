#pragma once

#include "data/models/app_theme.h"

#include <QList>
#include <QPalette>
#include <QRect>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;
class ScriptedDialogPresenter;

// A screen or dialog walked from the keyboard as a user does: Tab round every control and back
// to the first, then Shift+Tab round again. At each stop the focus mark must stand out at 3:1
// from how the control looks unfocused, Enter must press what Space presses, and Tab must leave
// a multi-line field with its text unchanged.
namespace FocusWalk {

struct Result
{
    // The stops met by Tab, in their order.
    QList<QWidget*> stops;
    QStringList faults;
};

// A name for `widget` in a fault: its class, object name, text and tooltip.
QString stopName(const QWidget* widget);
// The part of `widget` that its parents leave in view, in its own coordinates.
QRect shownRect(const QWidget* widget);
// Empty when the focus mark of the focused `stop` reads at 3:1.
QString markFault(QWidget* stop);
// Empty when Enter and Space both press `stop`, where it is a push or tool button.
QString keysFault(QWidget* stop);
// The controls of `root`'s window under `root` that the keyboard should reach.
QList<QWidget*> reachableControls(QWidget* root);

// Walks `root` from `first` (focused here) by Tab and by Shift+Tab. `noMark` names the stops
// whose mark is drawn by what they show (a web page) rather than by the program.
Result walk(QWidget* root, QWidget* first, const std::function<bool(QWidget*)>& noMark = {});

// The keys of the program's pickers and editors, pressed in `dialog` as a user presses them;
// each answers the faults met, empty when none. `writes` counts the saves that reached the
// server, `questions` records the questions that the program asked and answers them.

// Every picker of `dialog` (every list of choices under a search field, which PickerListKeys
// works: a list of the dialog that it does not work is a fault) whose field is shown: a search
// for `text` lists choices, Escape closes the list and nothing else, Down opens it again on the
// first choice, Enter picks it; an editor stays open, and nothing is saved.
QStringList pickerFaults(QDialog* dialog, const QString& text, const std::function<int()>& writes);
// An editor (EditorKeys) just opened, nothing typed: it opens on its first field, Ctrl+S
// presses its save button, and Escape closes it at once, asking nothing.
QStringList openingFaults(QDialog* editor, ScriptedDialogPresenter& questions);
// An editor once something is typed in its first text field: "Annuler" and Escape ask
// "Modifications non enregistrées", and it stays open while the answer keeps the work; it
// closes, saving nothing, once the answer drops it.
QStringList typedWorkFaults(
    QDialog* editor, ScriptedDialogPresenter& questions, const std::function<int()>& writes);

// For its lifetime, the application in `look` with the program's keyboard rules and focus mark,
// and a steady caret (the images with and without the focus differ by the mark alone); what it
// changed is put back after.
class ProgramLook
{
public:
    explicit ProgramLook(AppTheme look);
    ~ProgramLook();
    ProgramLook(const ProgramLook&) = delete;
    ProgramLook& operator=(const ProgramLook&) = delete;

private:
    QPalette m_palette;
    QString m_styleSheet;
    int m_flashTime;
};

} // namespace FocusWalk
