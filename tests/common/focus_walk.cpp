#include "focus_walk.h"

#include "config/themes/visual_theme.h"
#include "data/models/readable_ink.h"
#include "presentation/kit/focus_mark.h"
#include "presentation/kit/keyboard_rules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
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
    return inWindow.adjusted(-3, -3, 3, 3).intersected(widget->window()->rect());
}

QImage walkImageOf(const QWidget* widget)
{
    QCoreApplication::processEvents();
    return widget->window()
        ->grab(walkMarkArea(widget))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the focused image stand out at 3:1 or more from the same pixel unfocused.
int markedPixels(const QImage& unfocused, const QImage& focused)
{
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

// Whether a key presses `button`: the button made checkable for the while, its signals held back
// so that nothing it does runs, and its check state read after the key.
bool pressedBy(QAbstractButton* button, Qt::Key key)
{
    const QSignalBlocker quiet(button);
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);
    const bool checkable = button->isCheckable();
    const bool checked = button->isChecked();
    const bool autoExclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setCheckable(true);
    button->setChecked(false);
    QTest::keyClick(button, key);
    const bool pressed = button->isChecked();
    button->setChecked(checked);
    button->setCheckable(checkable);
    button->setAutoExclusive(autoExclusive);
    if (group)
        group->setExclusive(exclusive);
    return pressed;
}

QString multiLineText(const QWidget* widget)
{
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
    return QApplication::focusWidget();
}

// One way round from `first`: the stops met, until the focus comes back to `first`.
QList<QWidget*> walkRound(
    QWidget* first, bool forward, const std::function<void(QWidget*)>& atStop, QStringList& faults)
{
    const QString keyName = forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
    QList<QWidget*> stops;
    first->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    QWidget* stop = first;
    for (int press = 0; press < 250; ++press) {
        stops << stop;
        if (atStop)
            atStop(stop);
        const QString text = multiLineText(stop);
        const QString name = stopName(stop);
        QWidget* reached = pressTab(stop, forward);
        const bool stuck = !reached || reached == stop;
        if (multiLine(stop) && (stuck || multiLineText(stop) != text))
            faults << name + QStringLiteral(": %1 does not leave it").arg(keyName);
        else if (stuck)
            faults << name + QStringLiteral(": %1 goes nowhere").arg(keyName);
        if (stuck || reached == first)
            break;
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

} // namespace

QString stopName(const QWidget* widget)
{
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
        shown &= QRect(-offset, each->parentWidget()->size());
    }
    return shown;
}

QString markFault(QWidget* stop)
{
    const QRect shown = shownRect(stop);
    if (!stop->isVisible() || shown.width() < 4 || shown.height() < 4)
        return QStringLiteral("invisible stop");
    const QImage focused = walkImageOf(stop);
    stop->clearFocus();
    const QImage unfocused = walkImageOf(stop);
    stop->setFocus(Qt::TabFocusReason);
    const QImage again = walkImageOf(stop);
    const int marked = std::min(markedPixels(unfocused, focused), markedPixels(unfocused, again));
    const int needed = shown.width() + shown.height();
    if (marked >= needed)
        return {};
    return QStringLiteral("focus mark of %1 pixels at 3:1, %2 needed").arg(marked).arg(needed);
}

QString keysFault(QWidget* stop)
{
    auto* button = qobject_cast<QAbstractButton*>(stop);
    if (!button || !button->isEnabled()
        || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
        return {};
    const bool space = pressedBy(button, Qt::Key_Space);
    const bool enter = pressedBy(button, Qt::Key_Return);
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
        if (!(noMark && noMark(stop))) {
            if (const QString fault = markFault(stop); !fault.isEmpty())
                result.faults << name + QStringLiteral(": ") + fault;
        }
        if (const QString fault = keysFault(stop); !fault.isEmpty())
            result.faults << name + QStringLiteral(": ") + fault;
    };
    result.stops = walkRound(first, true, check, result.faults);
    const QList<QWidget*> back = walkRound(first, false, {}, result.faults);
    for (QWidget* control : reachableControls(root)) {
        if (!result.stops.contains(control))
            result.faults << stopName(control) + QStringLiteral(": never reached by Tab");
        if (!back.contains(control))
            result.faults << stopName(control) + QStringLiteral(": never reached by Shift+Tab");
    }
    return result;
}

ProgramLook::ProgramLook(AppTheme look)
    : m_palette(QApplication::palette())
    , m_styleSheet(qApp->styleSheet())
    , m_flashTime(QApplication::cursorFlashTime())
{
    QApplication::setCursorFlashTime(0);
    visualThemeFor(look).apply(*qApp);
    KeyboardRules::install(*qApp);
    FocusMark::install(*qApp);
}

ProgramLook::~ProgramLook()
{
    delete qApp->findChild<KeyboardRules*>(QString(), Qt::FindDirectChildrenOnly);
    delete qApp->findChild<FocusMark*>(QString(), Qt::FindDirectChildrenOnly);
    qApp->setStyleSheet(m_styleSheet);
    QApplication::setPalette(m_palette);
    QApplication::setCursorFlashTime(m_flashTime);
}

} // namespace FocusWalk
