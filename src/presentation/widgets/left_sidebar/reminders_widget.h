#pragma once

#include "data/models/reminder.h"
#include "data/models/user.h"
#include "data/services/write_action.h"
#include "presentation/widgets/left_sidebar/reminder_export_columns.h"
#include "presentation/widgets/shared/report_export_dialog.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class LazyBatches;
class ListFocusKeeper;
class QLabel;
class QToolButton;
class QVBoxLayout;
class ReminderCard;
class SwitchButton;

// The panel "Rappels" of the left sidebar: the reminders of the reference data, those to do or
// those treated, as cards; it adds, edits, acknowledges and deletes them, changes the window of
// days and exports. It fetches nothing when it is made: after each change it lists the window
// again from the server and puts the list into the reference data. Tab goes from the switch
// through the cards; when a card that holds the keyboard goes (deleted, the list listed again),
// the keyboard goes to the card that takes its place.
class RemindersWidget : public QWidget
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    // The cards are built a batch at a time, the next as the list is scrolled or tabbed
    // through to the last card built.
    static constexpr int batchSize = 100;

    explicit RemindersWidget(AppContainer* container, QWidget* parent = nullptr);

    // The clock of the date marks and of the window; tests set a fixed one.
    void setClock(Clock clock);

    bool isLoading() const { return m_loading; }
    // The cards built, in list order.
    QList<ReminderCard*> cards() const;
    // How many reminders the list holds, their cards built or not.
    qsizetype listedCount() const { return m_listed.size(); }
    // The text shown in place of cards ("Erreur", "Aucun rappel actif", ...), or empty.
    QString placeholderText() const;

    QToolButton* rangeButton() const { return m_rangeButton; }
    QToolButton* exportButton() const { return m_exportButton; }
    QToolButton* addButton() const { return m_addButton; }
    SwitchButton* treatedSwitch() const { return m_treatedSwitch; }

    // Lists the reminders from `before` days before today to `after` days after and replaces
    // the reference data's list; a failure keeps the list and shows a red toast.
    QCoro::Task<> _fetchAndRefreshReminders(int before, int after);
    // Saves one reminder under `write`, then lists the window of the settings again; answers
    // whether the server stored it. A failed save, also one that the server answers as
    // unsuccessful, goes to the failure reporter under "Erreur lors de la mise à jour" and lists
    // nothing; for an `edited` reminder whose editor has closed meanwhile, its notice offers
    // "ROUVRIR", which brings the editor back with what was typed and the same action. A save
    // that the server did not confirm lists the window again first, so that the list shows what
    // is stored. Under the same action, an attempt whose reply was lost is sent again as it was
    // before the next, and the next updates the row it stored, so that a corrected retry stores
    // one reminder holding the correction.
    QCoro::Task<bool> _saveReminder(Reminder reminder, WriteAction write, bool edited = false);
    QCoro::Task<> _acknowledgeReminder(Reminder reminder);
    QCoro::Task<> _deleteReminder(Reminder reminder);
    // A new reminder of the signed-in user for now, handed to the editor.
    QCoro::Task<> _addReminder();
    // Opens the editor on `reminder`, which saves with _saveReminder under `write` (a new
    // action unless the editor is reopened after a failed or unconfirmed save); ends as it
    // closes.
    QCoro::Task<> _editReminder(Reminder reminder, WriteAction write);
    // Edits the window's two settings and lists the new window.
    QCoro::Task<> _showDateRangeDialog();
    // The export of the reminders of a period: the dialog, from the window of the settings.
    QCoro::Task<> _showExportDialog();
    // Lists the period's reminders (every one, treated or not, of every user), writes them in
    // the chosen format into "Export_Rappels_<today>.pdf" or ".xlsx" of the export folder,
    // replacing a file of that name, and offers to open it. Never fails: a failure shows
    // "Erreur lors de l'export : " and its text.
    QCoro::Task<> _handleExportReminders(ReportExportDialog::Request request);
    // The PDF report: the heading of the period, the table of the columns with its header row on
    // every page, the generation line (reminders_report.cpp).
    static QByteArray _generatePdfReminders(const QDateTime& firstDay, const QDateTime& lastDay,
        const QList<Reminder>& reminders, const QStringList& columns,
        const ReminderExportColumns::Facts& facts);
    // The workbook: the headings in bold on grey, one row per reminder, an empty row and the
    // generation line (reminders_report.cpp). Throws AppException when it cannot be written.
    static QByteArray _generateExcelReminders(const QList<Reminder>& reminders,
        const QStringList& columns, const ReminderExportColumns::Facts& facts);

    bool _isTodayOrPast(const std::optional<QString>& date) const;
    bool _isOverdue(const std::optional<QString>& date, const std::optional<QString>& time) const;

    // The new reminder that "Ajouter un rappel" hands to the editor at `now`, written by `author`.
    static Reminder newReminder(const QDateTime& now, int tenant, std::optional<int> author);

private:
    QWidget* _buildHeader();
    QWidget* _buildSwitchRow();
    void _rebuildList();
    void _setLoading(bool loading);
    void _clearList();
    void _showPlaceholder(QWidget* widget);
    ReminderCard* _buildCard(const Reminder& reminder, const QList<User>& users);
    void _buildUpTo(qsizetype count);
    // An editor opened by this panel is open.
    bool _hasOpenEditor() const;
    // Runs a task of this panel without waiting for it.
    void _run(QCoro::Task<> task, const QString& what);

    AppContainer* m_container;
    Clock m_clock;
    bool m_showTreated = false;
    bool m_loading = false;
    QToolButton* m_rangeButton = nullptr;
    QToolButton* m_exportButton = nullptr;
    QToolButton* m_addButton = nullptr;
    QLabel* m_switchLabel = nullptr;
    SwitchButton* m_treatedSwitch = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_placeholder = nullptr;
    // The reminders listed and the users that name their creators, as the list was last built.
    QList<Reminder> m_listed;
    QList<User> m_users;
    QList<ReminderCard*> m_cards;
    // The last control of the cards built, for Tab.
    QPointer<QWidget> m_tabTail;
    LazyBatches* m_batches = nullptr;
    ListFocusKeeper* m_focusKeeper = nullptr;
};
