/*
 * Filters the events of the widget that takes the view's keys. A focus-in by Tab or Backtab starts
 * the holding, a later turn of the event loop asks the page a trivial script, and its answer
 * replays the held keys. A number raised at each question and each focus-out ties an answer to its
 * entry.
 */
#include "presentation/web/tab_entry_keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

TabEntryKeys::TabEntryKeys(QWebEngineView* view)
    : QObject(view)
    , m_view(view)
{
    watch();
}

TabEntryKeys::~TabEntryKeys() = default;

void TabEntryKeys::watch()
{
    QWidget* target = m_view->focusProxy();
    // While the view has no proxy, the widget watched so far stays watched.
    if (!target || target == m_target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    m_target->installEventFilter(this);
}

bool TabEntryKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            m_placing = true;
            m_held.clear();
            // Asked once the view has passed the entry on to the engine.
            QTimer::singleShot(0, this, &TabEntryKeys::_askPlaced);
        }
        return false;
    }
    case QEvent::FocusOut:
        m_placing = false;
        m_held.clear();
        // Makes an answer still on its way stale: asked as entry 1, it finds 2 here.
        ++m_entry;
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!m_placing)
            return false;
        // The event is its sender's and may not outlive this call, so a copy is kept.
        m_held.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event)->clone()));
        return true;
    default:
        return false;
    }
}

void TabEntryKeys::_askPlaced()
{
    if (!m_placing || !m_view->page()) {
        m_placing = false;
        return;
    }
    // The page runs the script after the engine's own focus order, given before it.
    const int entry = ++m_entry;
    // This object is the view's child: while the view lives, so does it.
    const QPointer<QWebEngineView> view(m_view);
    TabEntryKeys* keys = this;
    m_view->page()->runJavaScript(QStringLiteral("0"), [view, keys, entry](const QVariant&) {
        if (view && keys->m_entry == entry)
            keys->_placed();
    });
}

void TabEntryKeys::_placed()
{
    // Cleared before the sending: the replayed keys pass through eventFilter() again and would be
    // held anew.
    m_placing = false;
    // Moved out first, as a replayed Tab can take the focus away, and that focus-out clears m_held
    // during the loop.
    const std::vector<std::unique_ptr<QKeyEvent>> held = std::move(m_held);
    m_held.clear();
    for (const auto& key : held) {
        if (!m_target)
            return;
        QApplication::sendEvent(m_target, key.get());
    }
}
