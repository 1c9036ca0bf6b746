#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class AppContainer;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

// The content of the settings tab: every setting of the current settings with its value, grouped
// by the first dotted part of its key, filtered by a text typed in the bar (applied 300 ms after
// the last change), each changed through the value dialog or deleted after a confirmation. It
// follows the settings holder: any change of the settings shows at once.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds filterDelayTime { 300 };

    explicit SettingsView(AppContainer* container, QWidget* parent = nullptr);
    // Closed while a change made here is being written, the view says that it may be stored
    // already (the write goes on).
    ~SettingsView() override;

    QLineEdit* filterField() const { return m_filterField; }
    QToolButton* clearButton() const { return m_clearButton; }
    QToolButton* closeButton() const { return m_closeButton; }
    // The pending delay of the filter; active while a typed text waits to be applied.
    QTimer* filterDelay() { return &m_filterDelay; }
    const QString& appliedFilter() const { return m_appliedFilter; }
    // The group headings and, under each, the keys shown, as "GROUP: key, key".
    QStringList shownGroups() const;
    // Whether the progress indicator shows (settings not loaded yet).
    bool showsProgress() const;
    // Whether a change asked here is still on its way: its dialog is open, or it is being written.
    bool isSaving() const { return *m_changesUnderWay > 0; }

    // Asks for a new value of `key` and saves it.
    QCoro::Task<> _handleEdit(QString key, QString label, QString value);
    // Asks to confirm, then takes `key` out of the settings file and the server row.
    QCoro::Task<> _handleDelete(QString key, QString label);

private:
    QWidget* _buildBar();
    QWidget* _buildSettingTile(const QString& key, const QString& label, const QString& value);
    void _rebuildList();
    void _applyFilter();
    void _clearFilter();
    void _close();

    AppContainer* m_container;
    QStackedLayout* m_stack = nullptr;
    QLineEdit* m_filterField = nullptr;
    QToolButton* m_clearButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QTimer m_filterDelay;
    QString m_appliedFilter;
    // How many changes made here are on their way (shared with their tasks, which may end after
    // the view).
    std::shared_ptr<int> m_changesUnderWay = std::make_shared<int>(0);
};

// Runs the value dialog for `key` and saves a non-empty answer through the settings holder.
QCoro::Task<> _editSetting(
    QWidget* context, AppContainer* container, QString key, QString label, QString value);
// The red delete question for `label`; true when confirmed.
QCoro::Task<bool> _confirmDelete(QWidget* context, QString label);
