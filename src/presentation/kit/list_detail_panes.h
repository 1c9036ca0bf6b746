#pragma once

#include <QWidget>

class QBoxLayout;
class QFrame;

// The two panes of a record list tab: the list (its toolbar, rows and the details of the chosen
// row) and the pane of the chosen row (its page, lines or viewer with their tools). Where the view
// has room for both, they stand side by side, the list `listWidth` wide; where it has not (a
// 1200-wide window with both sidebars open leaves about 480 pixels), the list stands above the
// other pane, both the view's full width, so that no tool lies past the view's right edge.
class ListDetailPanes : public QWidget
{
    Q_OBJECT
public:
    // Takes both panes as its children.
    ListDetailPanes(QWidget* list, QWidget* detail, int listWidth, int minimumDetailWidth,
        QWidget* parent = nullptr);

    // The narrowest width at which the panes stand side by side.
    int sideBySideWidth() const;
    // Stacked, the list pane gets at most half the height and the other pane the rest, so that
    // a page that needs its height (a form) keeps it: the list gives up its rows first. The list
    // pane never gets less than it needs to show its controls whole, counted again whenever its
    // content changes (details that grow when a row is chosen).
    void setStackedDetailFirst(bool detailFirst);
    // Whether the other pane shows only a hint for the while (nothing chosen): stacked, it then
    // takes the height it needs and the list pane the rest, so that the list shows its rows.
    void setDetailIdle(bool idle);

signals:
    void stackedChanged(bool stacked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _arrange(bool stacked);
    void _limitStackedList();

    QWidget* m_list;
    QWidget* m_detail;
    int m_listWidth;
    int m_minimumDetailWidth;
    QFrame* m_border;
    QBoxLayout* m_layout;
    bool m_stacked = false;
    bool m_detailFirst = false;
    bool m_detailIdle = false;
};
