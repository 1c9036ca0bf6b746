/*
 * Drives a window with synthetic key presses and gathers each fault as a line of text, so that one
 * run can report several. `walk` goes round the Tab chain both ways, checks the focus mark and the
 * keys at the stops of the forward round, then compares both rounds with the controls that should
 * be reachable. The picker and typed-work checks compare the count of saves before and after. All
 * of it relies on the application's focus widget, so the window must be able to take the focus.
 * Both editor checks end by closing the editor, so each needs a freshly opened one.
 */
#include "focus_walk.h"

#include "generous_waits.h"
#include "scripted_dialog_presenter.h"

#include "config/themes/visual_theme.h"
#include "data/models/readable_ink.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/focus_chain.h"
#include "presentation/kit/focus_mark.h"
#include "presentation/kit/keyboard_rules.h"
#include "presentation/kit/picker_list_keys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace FocusWalk {
namespace {

// The part of `widget` in view, with the few pixels round it, in the coordinates of its window.
QRect walkMarkArea(const QWidget* widget)
{
    const QRect shown = shownRect(widget);
    const QRect inWindow(widget->mapTo(widget->window(), shown.topLeft()), shown.size());
    // The margin takes in a mark drawn just outside the control: one of 100x20 at (10, 10) gives
    // the area (7, 7) of 106x26, cut where it would leave the window.
    return inWindow.adjusted(-3, -3, 3, 3).intersected(widget->window()->rect());
}

QImage walkImageOf(const QWidget* widget)
{
    // Pending focus and paint events run first, so that the image shows the present state and not
    // the one before the last focus change.
    QCoreApplication::processEvents();
    // Grabs from the window, not the widget, so that a mark painted round the control by something
    // else is in the image too.
    return widget->window()
        ->grab(walkMarkArea(widget))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the focused image stand out at 3:1 or more from the same pixel unfocused.
int markedPixels(const QImage& unfocused, const QImage& focused)
{
    // Images of different sizes have no matching pixels; 0 then reads as no mark at all, which
    // `markFault` reports.
    if (unfocused.size() != focused.size())
        return 0;
    int marked = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (ReadableInk::contrastRatio(unfocused.pixelColor(x, y), focused.pixelColor(x, y))
                >= 3.0)
                ++marked;
        }
    }
    return marked;
}

// Whether `press` presses `button`: the button made checkable for the while, its signals held
// back so that nothing it does runs, and its check state read after the press.
bool pressedBy(QAbstractButton* button, const std::function<void()>& press)
{
    const QSignalBlocker quiet(button);
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity, of the group
    // or automatic, is lifted before the state is cleared. Otherwise a button already checked
    // would count as pressed without any press.
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);
    const bool checkable = button->isCheckable();
    const bool checked = button->isChecked();
    const bool autoExclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setCheckable(true);
    // From unchecked, one click toggles the button to checked, which is what is read after the
    // press.
    button->setChecked(false);
    press();
    const bool pressed = button->isChecked();
    // The check state goes back while the button is still checkable, as Qt ignores setChecked on
    // one that is not. Exclusivity returns last, once the old state is in place.
    button->setChecked(checked);
    button->setCheckable(checkable);
    button->setAutoExclusive(autoExclusive);
    if (group)
        group->setExclusive(exclusive);
    return pressed;
}

QString multiLineText(const QWidget* widget)
{
    // QPlainTextEdit does not derive from QTextEdit, so each needs its own cast. Other widgets
    // give an empty string, which compares equal before and after a key.
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    return {};
}

bool multiLine(const QWidget* widget)
{
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// Presses Tab (or Shift+Tab) on `stop` and answers where the focus went: a web page moves the
// focus on once it has handled the key, so the walk waits for the move (a stop that keeps it
// answers itself, after the deadline).
QWidget* pressTab(QWidget* stop, bool forward)
{
    if (forward)
        QTest::keyClick(stop, Qt::Key_Tab);
    else
        QTest::keyClick(stop, Qt::Key_Backtab, Qt::ShiftModifier);
    // A stop that keeps the focus is told by the caller.
    [[maybe_unused]] const bool moved
        = QTest::qWaitFor([stop] { return QApplication::focusWidget() != stop; }, 5000);
    // Null when no widget of the application has the focus; `walkRound` treats that as being
    // stuck.
    return QApplication::focusWidget();
}

// One way round from `first`: the stops met, until the focus comes back to `first`. The only
// stop of its window (`alone`) keeps the focus: its round ends there.
QList<QWidget*> walkRound(QWidget* first, bool forward, bool alone,
    const std::function<void(QWidget*)>& atStop, QStringList& faults)
{
    const QString keyName = forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
    QList<QWidget*> stops;
    first->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    QWidget* stop = first;
    // The bound ends a chain that keeps giving new stops. The focus is then not on `first`, so the
    // check after the loop reports it.
    for (int press = 0; press < 250; ++press) {
        stops << stop;
        if (atStop)
            atStop(stop);
        // Read before the key, to be compared after it: a field that takes Tab as text has
        // changed, even if the focus then moves on.
        const QString text = multiLineText(stop);
        const QString name = stopName(stop);
        QWidget* reached = pressTab(stop, forward);
        const bool stuck = !reached || reached == stop;
        // A multi-line field that keeps the focus is a fault even when it is the only stop;
        // another kind of control may keep it when `alone`.
        if (multiLine(stop) && (stuck || multiLineText(stop) != text))
            faults << name + QStringLiteral(": %1 does not leave it").arg(keyName);
        else if (stuck && !alone)
            faults << name + QStringLiteral(": %1 goes nowhere").arg(keyName);
        if (stuck || reached == first)
            break;
        // Catches a loop that leaves out `first`: with stops A, B, C and then B again, the round
        // would otherwise turn between B and C up to the bound.
        if (stops.contains(reached)) {
            faults << stopName(reached) + QStringLiteral(" met twice by %1").arg(keyName);
            break;
        }
        stop = reached;
    }
    if (QApplication::focusWidget() != first)
        faults << QStringLiteral("%1 does not come back to the first stop").arg(keyName);
    return stops;
}

// The fields of the pickers of `dialog`.
QList<QLineEdit*> pickerFields(const QDialog* dialog)
{
    QList<QLineEdit*> fields;
    for (const PickerListKeys* picker : dialog->findChildren<PickerListKeys*>()) {
        if (picker->field())
            fields << picker->field();
    }
    return fields;
}

// The first control of `dialog`'s Tab round where text is typed (no picker's search field,
// nothing read-only), or null.
QWidget* firstTextField(QDialog* dialog)
{
    // Search fields are left out because Escape there may close a list of choices rather than the
    // editor, which would upset the typed-work check.
    const QList<QLineEdit*> searches = pickerFields(dialog);
    for (QWidget* stop : FocusChain::stopsWithin(dialog)) {
        if (!stop->isVisible() || !stop->isEnabled())
            continue;
        if (const auto* line = qobject_cast<const QLineEdit*>(stop)) {
            // The line edit inside an editable combo box or a spin box is recognised by its
            // parent. A numeric spin box, for one, would refuse the letter that is typed later.
            const QWidget* holder = line->parentWidget();
            if (!line->isReadOnly() && !searches.contains(line)
                && !qobject_cast<const QComboBox*>(holder)
                && !qobject_cast<const QAbstractSpinBox*>(holder))
                return stop;
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(stop)) {
            if (!rich->isReadOnly())
                return stop;
        } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(stop)) {
            if (!plain->isReadOnly())
                return stop;
        }
    }
    return nullptr;
}

// The button of `dialog` that reads "Annuler", in any case; null when it has none.
QAbstractButton* cancelButton(const QDialog* dialog)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        QString text = button->text();
        // Drops the mnemonic mark, so "&Annuler" and "ANNULER" both match.
        text.remove(QLatin1Char('&'));
        if (button->isVisible() && text.compare(QLatin1String("Annuler"), Qt::CaseInsensitive) == 0)
            return button;
    }
    return nullptr;
}

// The faults of one picker of `dialog`, worked from its `field`.
QStringList pickerFaultsOf(
    QDialog* dialog, PickerListKeys* picker, QLineEdit* field, const QString& text)
{
    QListWidget* list = picker->list();
    const QString name
        = stopName(field) + QStringLiteral(" \"") + field->placeholderText() + QStringLiteral("\"");
    // Decides what Enter may do: an editor must stay open after a choice, while another dialog may
    // close on it.
    const bool editor = dialog->findChild<EditorKeys*>() != nullptr;
    QSignalSpy finished(dialog, &QDialog::finished);
    field->setFocus(Qt::TabFocusReason);
    // Selected text is replaced by the typing, so the search is for `text` alone, whatever the
    // field held.
    field->selectAll();
    QTest::keyClicks(field, text);
    // The choices may come late, so this waits for them. It also tests `list` for null: a picker
    // without a list returns here, before the steps below use the pointer.
    if (!QTest::qWaitFor([list] { return list && list->isVisible() && list->count() > 0; },
            TestWaits::receiptMs))
        return { name + QStringLiteral(": lists nothing for ") + text };
    QStringList faults;
    QTest::keyClick(field, Qt::Key_Escape);
    // Checked at once, with no wait: the list must close while the key is handled, and the dialog
    // must neither hide nor finish.
    if (list->isVisible() || !dialog->isVisible() || !finished.isEmpty())
        faults << name + QStringLiteral(": Escape does not close the list alone");
    QTest::keyClick(field, Qt::Key_Down);
    if (!list->isVisible() || list->currentRow() != 0)
        faults << name + QStringLiteral(": Down does not open the list on its first choice");
    // Created after the search, so it counts only what Enter does. One signal carrying row 0
    // passes; none, two, or another row is a fault.
    QSignalSpy picked(picker, &PickerListKeys::picked);
    QTest::keyClick(field, Qt::Key_Return);
    if (picked.size() != 1 || picked.first().first().toInt() != 0)
        faults << name + QStringLiteral(": Enter picks nothing");
    // A dialog that is no editor and has closed on the choice meets neither condition, so it gives
    // no fault here.
    if (editor && (!dialog->isVisible() || !finished.isEmpty()))
        faults << name + QStringLiteral(": Enter closes the editor");
    else if (dialog->isVisible() && list->isVisible())
        faults << name + QStringLiteral(": the list stays open after the choice");
    return faults;
}

} // namespace

QString stopName(const QWidget* widget)
{
    // Builds for example `QPushButton#save "Save" (Save the form) [Save]`. The object name and the
    // accessible name are left out when empty; a button without a tooltip shows "()".
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QLatin1Char('#') + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text += QStringLiteral(" \"%1\" (%2)").arg(button->text(), button->toolTip());
    if (!widget->accessibleName().isEmpty())
        text += QStringLiteral(" [%1]").arg(widget->accessibleName());
    return text;
}

QRect shownRect(const QWidget* widget)
{
    QRect shown = widget->rect();
    QPoint offset;
    for (const QWidget* each = widget; !each->isWindow() && each->parentWidget();
         each = each->parentWidget()) {
        offset += each->pos();
        // `-offset` is the corner of this parent seen from the widget. A widget of 100x30 at (0,
        // 90) in a parent of 200x100 meets the rectangle (0, -90) of 200x100, which leaves its top
        // 10 rows. Each further parent can only cut more.
        shown &= QRect(-offset, each->parentWidget()->size());
    }
    return shown;
}

QString markFault(QWidget* stop)
{
    // The caller must have focused `stop`. It has the focus again at the end, so the walk can go
    // on from it.
    const QRect shown = shownRect(stop);
    if (!stop->isVisible() || shown.width() < 4 || shown.height() < 4)
        return QStringLiteral("invisible stop");
    const QImage focused = walkImageOf(stop);
    stop->clearFocus();
    const QImage unfocused = walkImageOf(stop);
    stop->setFocus(Qt::TabFocusReason);
    const QImage again = walkImageOf(stop);
    // Two focused images are compared with the one unfocused, and the lower count is kept, so that
    // a change seen in only one of them does not pass for a mark: 300 and 40 pixels count as 40.
    const int marked = std::min(markedPixels(unfocused, focused), markedPixels(unfocused, again));
    // Half the outline at one pixel thick: a control shown at 100x30 needs 130 marked pixels,
    // where a full outline has about 260.
    const int needed = shown.width() + shown.height();
    if (marked >= needed)
        return {};
    return QStringLiteral("focus mark of %1 pixels at 3:1, %2 needed").arg(marked).arg(needed);
}

QString keysFault(QWidget* stop)
{
    auto* button = qobject_cast<QAbstractButton*>(stop);
    // Check boxes, radio buttons, disabled buttons and controls that are no buttons are not held
    // to this rule and give no fault.
    if (!button || !button->isEnabled()
        || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
        return {};
    const bool space = pressedBy(button, [button] { QTest::keyClick(button, Qt::Key_Space); });
    const bool enter = pressedBy(button, [button] { QTest::keyClick(button, Qt::Key_Return); });
    // Two keys that agree by doing nothing are still a fault.
    if (space == enter && space)
        return {};
    return QStringLiteral("Space %1, Enter %2")
        .arg(space ? QLatin1String("presses") : QLatin1String("does nothing"),
            enter ? QLatin1String("presses") : QLatin1String("does nothing"));
}

QList<QWidget*> reachableControls(QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // findChildren also goes into dialogs and popups parented under `root`, which are windows
        // of their own with their own Tab round. A control with a focus proxy hands its focus on,
        // and one wholly out of view is not asked for.
        if (widget->window() == root->window() && widget->isVisible() && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()
            && !shownRect(widget).isEmpty())
            controls << widget;
    }
    return controls;
}

Result walk(QWidget* root, QWidget* first, const std::function<bool(QWidget*)>& noMark)
{
    Result result;
    const auto check = [&result, &noMark](QWidget* stop) {
        const QString name = stopName(stop);
        // Without a `noMark` function each stop has its mark checked; a stop that it names is
        // still checked for its keys.
        if (!(noMark && noMark(stop))) {
            if (const QString fault = markFault(stop); !fault.isEmpty())
                result.faults << name + QStringLiteral(": ") + fault;
        }
        if (const QString fault = keysFault(stop); !fault.isEmpty())
            result.faults << name + QStringLiteral(": ") + fault;
    };
    const QList<QWidget*> reachable = reachableControls(root);
    // Holds only if the one reachable control is also the starting point; staying on it is then no
    // fault.
    const bool alone = reachable.size() == 1 && reachable.first() == first;
    result.stops = walkRound(first, true, alone, check, result.faults);
    // Goes round for the order alone: the mark and the keys were already checked on the way
    // forward.
    const QList<QWidget*> back = walkRound(first, false, alone, {}, result.faults);
    for (QWidget* control : reachable) {
        if (!result.stops.contains(control))
            result.faults << stopName(control) + QStringLiteral(": never reached by Tab");
        if (!back.contains(control))
            result.faults << stopName(control) + QStringLiteral(": never reached by Shift+Tab");
    }
    return result;
}

QStringList pickerFaults(QDialog* dialog, const QString& text, const std::function<int()>& writes)
{
    const int before = writes();
    QStringList faults;
    // A list of choices that no PickerListKeys works takes none of the keys.
    for (const QListWidget* list : dialog->findChildren<QListWidget*>()) {
        // A picker is tied to its list by being the list's direct child, so a deeper or unrelated
        // one does not count.
        if (!list->findChild<PickerListKeys*>(QString(), Qt::FindDirectChildrenOnly))
            faults << stopName(list) + QStringLiteral(": a list that the keyboard does not work");
    }
    for (PickerListKeys* picker : dialog->findChildren<PickerListKeys*>()) {
        QLineEdit* field = picker->field();
        // A choice in an earlier picker may have closed the dialog; the remaining fields can then
        // no longer be worked.
        if (!dialog->isVisible())
            break;
        if (field && field->isVisible() && field->isEnabled() && !field->isReadOnly())
            faults << pickerFaultsOf(dialog, picker, field, text);
    }
    if (writes() != before)
        faults << QStringLiteral("a choice saved something (%1 saves)").arg(writes() - before);
    return faults;
}

QStringList openingFaults(QDialog* editor, ScriptedDialogPresenter& questions)
{
    const auto* keys = editor->findChild<EditorKeys*>();
    if (!keys)
        return { QStringLiteral("no editor keys") };
    QStringList faults;
    QWidget* focused = QApplication::focusWidget();
    QWidget* first = EditorKeys::firstField(editor);
    // A missing focus is a fault even when the editor has no first field either.
    if (!focused || focused != first)
        faults << QStringLiteral("opens on %1, not on its first field %2")
                      .arg(focused ? stopName(focused) : QStringLiteral("nothing"),
                          first ? stopName(first) : QStringLiteral("(none)"));
    // With nothing focused the keys go to the dialog itself, so the later checks still run.
    QWidget* at = focused ? focused : editor;
    QAbstractButton* save = keys->saveButton();
    // `pressedBy` holds back the button's signals, so the shortcut is tested without starting a
    // save through them, and the editor stays open for Escape.
    if (!save || !pressedBy(save, [at] { QTest::keyClick(at, Qt::Key_S, Qt::ControlModifier); }))
        faults << QStringLiteral("Ctrl+S does not press the save button");
    // Counted just before the key, so that questions asked earlier do not matter.
    const qsizetype asked = questions.confirmations().size();
    QTest::keyClick(at, Qt::Key_Escape);
    if (questions.confirmations().size() != asked)
        faults << QStringLiteral("Escape asks with nothing typed");
    if (!QTest::qWaitFor([editor] { return !editor->isVisible(); }, TestWaits::receiptMs))
        faults << QStringLiteral("Escape leaves it open with nothing typed");
    return faults;
}

QStringList typedWorkFaults(
    QDialog* editor, ScriptedDialogPresenter& questions, const std::function<int()>& writes)
{
    QWidget* field = firstTextField(editor);
    if (!field)
        return { QStringLiteral("no field to type in") };
    const int before = writes();
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, QStringLiteral("x"));
    QStringList faults;
    // Each way out, the answer keeping the work: a question, and the editor stays.
    const auto keptBy = [&](const QString& way, const std::function<void()>& press) {
        const qsizetype asked = questions.confirmations().size();
        press();
        // Exactly one new question is expected. The size is compared first, so last() is read only
        // when there is an entry.
        if (questions.confirmations().size() != asked + 1
            || questions.confirmations().last().title
                != QStringLiteral("Modifications non enregistrées"))
            faults << way + QStringLiteral(" with typed work asks nothing");
        if (!editor->isVisible())
            faults << way + QStringLiteral(" closes it although the answer kept the work");
    };
    // An editor without such a button is no fault here; Escape is tried in any case.
    if (QAbstractButton* cancel = cancelButton(editor))
        keptBy(QStringLiteral("\"Annuler\""), [cancel] { cancel->click(); });
    keptBy(QStringLiteral("Escape"), [field] { QTest::keyClick(field, Qt::Key_Escape); });
    // Queued before the key because the question is put and answered while Escape is handled. It
    // comes after the ways out that keep the work, as this answer closes the editor.
    questions.queueConfirmation(true);
    QTest::keyClick(field, Qt::Key_Escape);
    if (!QTest::qWaitFor([editor] { return !editor->isVisible(); }, TestWaits::receiptMs))
        faults << QStringLiteral("stays open once the answer drops the work");
    else if (editor->result() != QDialog::Rejected)
        faults << QStringLiteral("closes as saved");
    if (writes() != before)
        faults << QStringLiteral("closing it saved something");
    return faults;
}

// The initialisers read the palette, style sheet and caret time before the body changes them; the
// destructor puts these values back.
ProgramLook::ProgramLook(AppTheme look)
    : m_palette(QApplication::palette())
    , m_styleSheet(qApp->styleSheet())
    , m_flashTime(QApplication::cursorFlashTime())
{
    // A time of 0 stops the caret from blinking, which could otherwise differ between two grabs
    // and count as marked pixels.
    QApplication::setCursorFlashTime(0);
    visualThemeFor(look).apply(*qApp);
    KeyboardRules::install(*qApp);
    FocusMark::install(*qApp);
}

ProgramLook::~ProgramLook()
{
    // Both are looked up among the application's direct children; deleting null does nothing if
    // one is already gone. They go before the old look returns, so neither acts on that change.
    delete qApp->findChild<KeyboardRules*>(QString(), Qt::FindDirectChildrenOnly);
    delete qApp->findChild<FocusMark*>(QString(), Qt::FindDirectChildrenOnly);
    qApp->setStyleSheet(m_styleSheet);
    QApplication::setPalette(m_palette);
    QApplication::setCursorFlashTime(m_flashTime);
}

} // namespace FocusWalk
