/*
 * Watches the whole application's events through one filter object that the application owns. A
 * widget's Polish event, which comes before it is first shown, sets its Tab behaviour according to
 * its type. Key presses are tested for a plain Enter on a focused button, which becomes a click.
 */
#include "presentation/kit/keyboard_rules.h"

#include "presentation/kit/note_field_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr const char* rulesName = "keyboardRules";
} // namespace

void KeyboardRules::install(QApplication& app)
{
    if (app.findChild<KeyboardRules*>(QLatin1String(rulesName), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new KeyboardRules(&app));
}

KeyboardRules::KeyboardRules(QObject* parent)
    : QObject(parent)
{
    setObjectName(QLatin1String(rulesName));
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        if (auto* scroll = qobject_cast<QScrollArea*>(watched))
            _leaveToControls(scroll);
        else if (auto* view = qobject_cast<QAbstractItemView*>(watched))
            view->setTabKeyNavigation(false);
        else if (auto* rich = qobject_cast<QTextEdit*>(watched))
            NoteFieldKeys::install(rich);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
            NoteFieldKeys::install(plain);
    } else if (event->type() == QEvent::KeyPress
        && _pressedByEnter(watched, *static_cast<QKeyEvent*>(event))) {
        // Stopping the event here keeps the same Enter from also reaching the button or a dialog
        // around it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardRules::_leaveToControls(QScrollArea* area)
{
    const QWidget* content = area->widget();
    if (!content)
        return;
    const QList<QWidget*> inside = content->findChildren<QWidget*>();
    // One Tab stop inside is enough. An area with none, such as one holding only text, keeps its
    // focus policy and can still be scrolled from the keyboard.
    if (std::any_of(inside.cbegin(), inside.cend(),
            [](const QWidget* each) { return each->focusPolicy() & Qt::TabFocus; }))
        area->setFocusPolicy(Qt::NoFocus);
}

bool KeyboardRules::_pressedByEnter(QObject* watched, const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; Control+Enter leaves
    // another bit set and is refused.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    auto* push = qobject_cast<QPushButton*>(button);
    if (!push && !qobject_cast<QToolButton*>(button))
        return false;
    // A dialog's push buttons already take Enter as a press.
    if (push && (push->autoDefault() || push->isDefault()))
        return false;
    // Space presses once however long it is held down; so does Enter.
    if (!key.isAutoRepeat())
        button->click();
    // Repeats that did not click are answered as taken too, so holding Enter down passes nothing
    // on.
    return true;
}
