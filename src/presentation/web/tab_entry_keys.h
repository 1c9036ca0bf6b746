#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class QWebEngineView;

// Keeps the keys pressed in a web view that Tab or Shift+Tab has just entered until the engine
// has put the focus on the page's first or last control. The engine places that focus on its
// own, in an order of its own with the keys: a Tab that overtook it would find nothing focused
// and move to that control instead of leaving the page. A script asked of the page after the
// focus answers once the focus is placed; the keys held meanwhile are then given to the view in
// their order. Leaving the view drops them.
class TabEntryKeys : public QObject
{
    Q_OBJECT
public:
    // Watches `view`'s focus proxy (the widget that takes its keys), made as the view shows.
    explicit TabEntryKeys(QWebEngineView* view);
    ~TabEntryKeys() override;

    // Follows the focus proxy made anew, with a new page.
    void watch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _askPlaced();
    void _placed();

    QWebEngineView* m_view;
    QPointer<QWidget> m_target;
    // True from a keyboard entry until the page's answer.
    bool m_placing = false;
    // Counts the entries: an answer to an entry left since is ignored.
    int m_entry = 0;
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
};
