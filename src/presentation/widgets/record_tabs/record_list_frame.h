#pragma once

#include "data/providers/record_list_filter.h"
#include "presentation/widgets/record_tabs/record_list_row.h"

#include <QWidget>

#include <optional>

class QBoxLayout;
class QCheckBox;
class FailedLoadPanel;
class QLabel;
class QListView;
class QPushButton;
class RecordListHolderBase;
class QToolButton;
class RecordListModel;

// The left-hand frame that the record list tabs share: the row "Nouveau" and refresh, a place for
// the tab's own buttons, the date-window button with its "Effacer le filtre" button, the
// "Inactifs" box, and the list of the rows the tab hands it.
//
// The window and the switch are held by the list's filter, which the frame shows and to which it
// forwards the user's changes; every change of either (and the refresh button) asks the tab to
// load again through reloadRequested(). The tab's holder loads and refilters, and the tab hands
// the rows back with setRows(); the selected row is kept by id across those reloads. A load that
// failed shows why, with "Réessayer" (which asks for a reload), in place of the empty text; the
// rows shown before stay.
class RecordListFrame : public QWidget
{
    Q_OBJECT
public:
    // Shows and changes `filter`, which must outlive the frame.
    explicit RecordListFrame(RecordListFilter* filter, QWidget* parent = nullptr);

    // The record whose rows are listed: its kind code and id make the condition.
    void setRecord(const MotherObject& record);
    const QString& kindCode() const { return m_filter->kindCode(); }

    const RecordListWindow& window() const { return m_filter->window(); }
    bool inactive() const { return m_filter->inactive(); }
    // The condition of the next load.
    QString condition() const { return m_filter->condition(); }

    // Replaces the window (and asks for a reload).
    void setWindow(const RecordListWindow& window);
    // Sets the switch as the box does (and asks for a reload).
    void setInactive(bool inactive);
    // The window of "Effacer le filtre" (and asks for a reload).
    void clearWindow();

    // The loaded rows kept and ordered under the current window and switch.
    template<typename T> QList<T> refilter(const QList<T>& loaded) const
    {
        return m_filter->refilter(loaded);
    }

    // The rows shown; the empty text shows instead when there is none and no load failed.
    void setRows(QList<RecordListRow> rows);
    // Says that the last load failed, in the user's words, with "Réessayer"; the rows stay.
    void showLoadFailure(const QString& text);
    // A load answered: the failure goes.
    void clearLoadFailure();
    // Shows the load failures of `holder` and clears them once its rows are loaded again.
    void follow(const RecordListHolderBase* holder);
    const QList<RecordListRow>& rows() const;
    // The row shown as selected; none, or an id not listed, marks none.
    void setSelectedId(std::optional<int> id);
    std::optional<int> selectedId() const;

    // Adds a button of the tab's own between the two toolbar rows; Tab reaches it there too,
    // after the first row (and the buttons added before it).
    void addToolbarExtra(QWidget* extra);

    QPushButton* newButton() const { return m_new; }
    QToolButton* refreshButton() const { return m_refresh; }
    QPushButton* windowButton() const { return m_windowButton; }
    QToolButton* clearButton() const { return m_clear; }
    QCheckBox* inactiveBox() const { return m_inactiveBox; }
    QListView* listView() const { return m_list; }
    QLabel* emptyLabel() const { return m_empty; }
    QWidget* failureBox() const;
    QLabel* failureLabel() const;
    QPushButton* retryButton() const;

signals:
    void newRequested();
    void reloadRequested();
    // A row was tapped (or chosen with the keyboard).
    void rowActivated(int id);

private:
    void _pickWindow();
    void _showWindow();
    void _showState();

    RecordListFilter* m_filter;

    RecordListModel* m_model;
    QPushButton* m_new;
    QToolButton* m_refresh;
    QBoxLayout* m_extras;
    QPushButton* m_windowButton;
    QToolButton* m_clear;
    QCheckBox* m_inactiveBox;
    QListView* m_list;
    QLabel* m_empty;
    FailedLoadPanel* m_failure;
    bool m_failed = false;
};
