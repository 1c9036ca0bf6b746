/*
 * Shows the settings held by the app settings provider and sends edits and deletions back to it.
 * The constructor stacks a progress screen and the list page; _rebuildList then chooses between
 * them and builds the whole list anew when the provider signals a change or the filter is applied
 * or cleared. The buttons of a tile start detached coroutines that ask the user, then write
 * through the provider and leave the list to its signal. These tasks can outlive the view, so they
 * share a counter with it.
 */
#include "presentation/pages/settings_page.h"

#include "config/themes/look_ink.h"
#include "config/themes/visual_theme.h"
#include "data/models/ordered_text_map.h"
#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/tab_notifier.h"
#include "data/services/detached_task.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/pages/settings/setting_value_dialog.h"
#include "presentation/pages/settings/setting_value_rules.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "presentation/widgets/shared/plain_text.h"
#include "presentation/widgets/shared/save_under_way.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// _close finds the tab by this id, so it must equal the id the settings tab is opened with.
const QString settingsTabId = QStringLiteral("settings");
constexpr int settingsIconSize = 20;

QToolButton* settingsIconButton(const QIcon& icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(settingsIconSize, settingsIconSize));
    button->setToolTip(tip);
    return button;
}
} // namespace

SettingsView::SettingsView(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("SettingsView"));
    m_filterDelay.setSingleShot(true);
    m_filterDelay.setInterval(filterDelayTime);
    connect(&m_filterDelay, &QTimer::timeout, this, &SettingsView::_applyFilter);

    m_stack = new QStackedLayout(this);
    auto* progress = new QWidget(this);
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addWidget(
        new BusyIndicator(progress, palette().color(QPalette::Highlight)), 0, Qt::AlignCenter);
    // The order counts: _rebuildList and showsProgress take index 0 for the progress screen and
    // index 1 for the page.
    m_stack->addWidget(progress);

    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_buildBar());
    m_scroll = new QScrollArea(page);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
    m_stack->addWidget(page);

    connect(container->appSettingsProvider(), &NotifierBase::changed, this,
        &SettingsView::_rebuildList);
    // The settings may be loaded already, in which case no signal would announce them. Needs
    // m_stack and m_scroll in place.
    _rebuildList();
}

QWidget* SettingsView::_buildBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 8, 8);
    auto* title = new QLabel(QStringLiteral("Configuration"), bar);
    title->setProperty("textStyle", QStringLiteral("title"));
    row->addWidget(title);
    row->addStretch(1);

    m_filterField = new QLineEdit(bar);
    m_filterField->setFixedWidth(280);
    m_filterField->setPlaceholderText(QStringLiteral("Rechercher un paramètre..."));
    const QColor hint = palette().color(QPalette::PlaceholderText);
    m_filterField->addAction(
        AppIcon::icon(AppIcon::Glyph::search, hint, 18), QLineEdit::LeadingPosition);
    // start() on a running timer begins the delay afresh: keys typed at 0 and 200 ms give a single
    // rebuild at 500 ms.
    connect(m_filterField, &QLineEdit::textChanged, this, [this] { m_filterDelay.start(); });
    row->addWidget(m_filterField);
    m_clearButton = settingsIconButton(
        AppIcon::icon(AppIcon::Glyph::close, hint, 16), QStringLiteral("Effacer"), bar);
    m_clearButton->hide();
    connect(m_clearButton, &QToolButton::clicked, this, &SettingsView::_clearFilter);
    row->addWidget(m_clearButton);

    m_closeButton = settingsIconButton(AppIcon::icon(AppIcon::Glyph::close,
                                           palette().color(QPalette::WindowText), settingsIconSize),
        QStringLiteral("Fermer"), bar);
    connect(m_closeButton, &QToolButton::clicked, this, &SettingsView::_close);
    row->addWidget(m_closeButton);
    return bar;
}

QWidget* SettingsView::_buildSettingTile(
    const QString& key, const QString& label, const QString& value)
{
    // The tile belongs to m_list, so _rebuildList must have replaced the old list before calling
    // this.
    auto* tile = new QWidget(m_list);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 4, 8, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = plainTextLabel(label, tile);
    QLabel* subtitle = plainTextLabel(value, tile);
    QPalette grey = subtitle->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::PlaceholderText));
    subtitle->setPalette(grey);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    QToolButton* edit
        = settingsIconButton(AppIcon::symbol(AppIcon::Symbol::pencil,
                                 palette().color(QPalette::WindowText), settingsIconSize),
            QStringLiteral("Modifier"), tile);
    edit->setObjectName(QStringLiteral("edit:") + key);
    // The lambda and the coroutine each hold copies of the texts: a rebuild deletes the tile, and
    // this lambda with it, while the dialog may still be open.
    connect(edit, &QToolButton::clicked, this, [this, key, label, value] {
        runDetached(_handleEdit(key, label, value), QStringLiteral("SettingsView::_handleEdit"));
    });
    QToolButton* remove = settingsIconButton(
        AppIcon::symbol(AppIcon::Symbol::deleteBin, lightTheme().error, settingsIconSize),
        QStringLiteral("Supprimer"), tile);
    remove->setObjectName(QStringLiteral("delete:") + key);
    connect(remove, &QToolButton::clicked, this, [this, key, label] {
        runDetached(_handleDelete(key, label), QStringLiteral("SettingsView::_handleDelete"));
    });
    row->addWidget(edit);
    row->addWidget(remove);
    return tile;
}

void SettingsView::_rebuildList()
{
    const auto& settings = m_container->appSettingsProvider()->state();
    // Without a value the former list stays in place behind the progress screen, and shownGroups
    // still reports it.
    if (!settings.hasValue()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);
    const QString language = Helper::languageOf(m_container);
    // The old list goes once the click that may have caused this rebuild is over.
    if (m_list)
        m_scroll->takeWidget()->deleteLater();
    // Parentless while it is filled; setWidget at the end gives it to the scroll area, which then
    // owns it.
    m_list = new QWidget;
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 8, 0, 8);
    // The look's main colour, darkened or lightened where it would not read on the page.
    const QColor accent = LookInk::readable(palette(), palette().color(QPalette::Highlight));
    for (const SettingValueRules::Group& group :
        SettingValueRules::groups(settings.value().appSettings.rawSettings, m_appliedFilter)) {
        QLabel* heading = plainTextLabel(group.name.toUpper(), m_list);
        // shownGroups knows headings by this object name and tiles by their settingKey property;
        // change them together.
        heading->setObjectName(QStringLiteral("group"));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        QPalette accentPalette = heading->palette();
        accentPalette.setColor(QPalette::WindowText, accent);
        heading->setPalette(accentPalette);
        heading->setContentsMargins(16, 12, 16, 4);
        column->addWidget(heading);
        for (const auto& [key, value] : group.entries) {
            QWidget* tile = _buildSettingTile(key, Helper::getTraductionIn(key, language), value);
            tile->setProperty("settingKey", key);
            column->addWidget(tile);
        }
    }
    column->addStretch(1);
    m_scroll->setWidget(m_list);
}

// Reads the widgets back rather than the settings: children come in creation order, so each
// heading is followed by its own tiles, giving for example "MAIL: mail.host, mail.port".
QStringList SettingsView::shownGroups() const
{
    QStringList groups;
    if (!m_list)
        return groups;
    QString current;
    QStringList keys;
    // Ends the group being collected. It runs at each heading and once after the loop for the last
    // group; before the first heading it adds nothing.
    const auto flush = [&] {
        if (!current.isEmpty())
            groups << current + QStringLiteral(": ") + keys.join(QStringLiteral(", "));
        keys.clear();
    };
    for (QObject* child : m_list->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (widget->objectName() == QLatin1String("group")) {
            flush();
            current = static_cast<QLabel*>(widget)->text();
        } else if (widget->property("settingKey").isValid()) {
            keys << widget->property("settingKey").toString();
        }
    }
    flush();
    return groups;
}

bool SettingsView::showsProgress() const
{
    return m_stack->currentIndex() == 0;
}

void SettingsView::_applyFilter()
{
    m_filterDelay.stop();
    m_appliedFilter = m_filterField->text();
    m_clearButton->setVisible(!m_appliedFilter.isEmpty());
    _rebuildList();
}

void SettingsView::_clearFilter()
{
    {
        // Keeps clear() from starting the delay through textChanged; the filter is reset directly
        // below.
        const QSignalBlocker quiet(m_filterField);
        m_filterField->clear();
    }
    // A delay started by typing just before must not bring the typed text back.
    m_filterDelay.stop();
    m_appliedFilter.clear();
    m_clearButton->hide();
    _rebuildList();
}

void SettingsView::_close()
{
    // The view does not delete itself; it takes its tab out of the tab state, if still there.
    TabNotifier* tabs = m_container->tabProvider();
    const int index = tabs->state().indexOf(settingsTabId);
    if (index >= 0)
        tabs->removeTab(index);
}

SettingsView::~SettingsView()
{
    // Both tests are needed: the counter also includes an edit whose dialog is merely open, and
    // the provider may be writing a change that was not made here.
    if (*m_changesUnderWay > 0 && m_container->appSettingsProvider()->isWriting())
        SaveUnderWay::tellClosedDuringSave(QStringLiteral("vos préférences"));
}

QCoro::Task<> SettingsView::_handleEdit(QString key, QString label, QString value)
{
    // The local pointer keeps the counter alive when the view is destroyed during the wait, so
    // nothing after co_await may use a member. Counting starts before the dialog opens.
    const std::shared_ptr<int> underWay = m_changesUnderWay;
    ++*underWay;
    co_await _editSetting(this, m_container, std::move(key), std::move(label), std::move(value));
    --*underWay;
}

QCoro::Task<> SettingsView::_handleDelete(QString key, QString label)
{
    // Copied before the first wait, because m_container cannot be read once the view is gone.
    AppContainer* container = m_container;
    const std::shared_ptr<int> underWay = m_changesUnderWay;
    const bool confirmed = co_await _confirmDelete(this, label);
    if (!confirmed)
        co_return;
    // Counted from the confirmation on; an open delete question does not make isSaving true,
    // unlike an open edit dialog.
    ++*underWay;
    co_await container->appSettingsProvider()->removeSettingLocalServer(key);
    --*underWay;
}

// A free function that uses the context only to open the dialog: the save goes through the
// container and does not need the view. An answer equal to the old value is saved all the same.
QCoro::Task<> _editSetting(
    QWidget* context, AppContainer* container, QString key, QString label, QString value)
{
    const std::optional<QString> answer
        = co_await showInputDialog(context, value, QStringLiteral("Modifier ") + label);
    if (!answer || answer->isEmpty())
        co_return;
    OrderedTextMap changes { { key, *answer } };
    co_await container->appSettingsProvider()->saveSettingsLocalServer(std::move(changes));
}

// Not a coroutine itself: it hands the helper's task on to the caller, who awaits it.
QCoro::Task<bool> _confirmDelete(QWidget* context, QString label)
{
    return DialogHelper::showDeleteDialog(context, std::move(label));
}
