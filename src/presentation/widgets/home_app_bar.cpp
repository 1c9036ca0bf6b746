/*
 * Builds the application's top bar and keeps it in step with the tab, sidebar, locale and theme
 * notifiers. Each notifier's change runs one refresh method, and the constructor runs all four
 * once for the first look. A click on a tab does not touch the strip: it changes the tab notifier,
 * whose change makes _rebuildTabs replace every item. Because items are that short-lived, keyboard
 * focus is carried across a change as a tab id and an index, never as a pointer. Closing a tab and
 * choosing a language finish later, so they look up or copy beforehand what they need.
 */
#include "presentation/widgets/home_app_bar.h"

#include "config/themes/visual_theme.h"
#include "data/models/ordered_text_map.h"
#include "data/models/readable_ink.h"
#include "data/platform/window_manager.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/theme_notifier.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/strip_arrows.h"
#include "presentation/widgets/flag_painter.h"
#include "presentation/widgets/language_selector.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "presentation/widgets/tab_strip_item.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidgetAction>

#include <algorithm>

namespace {
const QColor appBarPurple(0x67, 0x3A, 0xB7);
const QColor purple(0x9C, 0x27, 0xB0);
const QColor appBarRed(0xF4, 0x43, 0x36);
const QColor green(0x4C, 0xAF, 0x50);
// The bar of the dark look: Material's grey 900.
const QColor darkBar(0x21, 0x21, 0x21);
// The language menu's own background, so that its white texts read in both looks.
const QColor menuBackground(0x30, 0x30, 0x30);
// The letter of the avatar.
const QString avatarLetter = QStringLiteral("A");

// One entry of the language menu, in UTF-8. `code` is the value stored as the locale; `text` must
// be the flag, one space, then the name, because _buildLangItem cuts at the first space when it
// draws the flag itself.
struct Language
{
    const char* code;
    const char* text;
};
const Language languages[]
    = { { "fr", "🇫🇷 Français" }, { "en", "🇺🇸 English" }, { "es", "🇪🇸 Español" } };

// `tip` serves as both tooltip and accessible name, so a button made with an empty one has to get
// its name separately, as the menu button does in the constructor. The icon's colour given here is
// provisional: _applyTheme makes the icons again to suit the bar.
QToolButton* appBarButton(
    AppIcon::Glyph glyph, const QColor& color, int size, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(AppIcon::icon(glyph, color, size));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    // Reached with Tab, not taken by a click: the keyboard has a way to every action.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleName(tip);
    return button;
}

// Labels draw with WindowText and buttons with ButtonText, so setting both serves either kind; the
// other colours of the widget's palette stay.
void setInk(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QLabel* avatar(QWidget* parent)
{
    constexpr int diameter = 32;
    const qreal ratio = parent->devicePixelRatioF();
    // Drawn at the screen's density: a ratio of 1.5 gives 48 device pixels for the 32 logical
    // ones. The ratio is read once, when the bar is built.
    QPixmap face(static_cast<int>(diameter * ratio), static_cast<int>(diameter * ratio));
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appBarPurple);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
    QFont font = parent->font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, diameter, diameter), Qt::AlignCenter, avatarLetter);
    // The painting has to end before the label takes the pixmap, since the two share its data.
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(face);
    label->setFixedSize(diameter, diameter);
    return label;
}
} // namespace

// m_stripLayout needs m_stripRow and m_stripArrows needs m_strip. Members are initialised in the
// order the class declares them, whatever the order of this list, so moving their declarations can
// break the construction.
HomeAppBar::HomeAppBar(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_tabs(container->tabProvider())
    , m_collapsed(container->sidebars()->rightSidebarCollapsedProvider())
    , m_menuButton(appBarButton(AppIcon::Glyph::menu, Qt::white, 24, QString(), this))
    , m_title(new QLabel(QStringLiteral("Aumira One+"), this))
    , m_strip(new QScrollArea(this))
    , m_stripRow(new QWidget)
    , m_stripLayout(new QHBoxLayout(m_stripRow))
    , m_stripArrows(new StripArrows(m_strip, this))
    , m_expandButton(
          appBarButton(AppIcon::Glyph::arrowBack, purple, 18, QStringLiteral("Déployer"), this))
    , m_bell(appBarButton(AppIcon::Glyph::notifications, Qt::white, 22, QString(), this))
    , m_languageButton(new QToolButton(this))
    , m_quitButton(appBarButton(
          AppIcon::Glyph::power, appBarRed, 24, QStringLiteral("Quitter le logiciel"), this))
{
    setFixedHeight(preferredHeight);
    setAutoFillBackground(true);

    QFont titleFont = font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_stripLayout->setSpacing(2);
    // The stretch stays the last entry of the row: _rebuildTabs inserts the tabs before it, and it
    // takes up the spare width so that they stay packed to the left.
    m_stripLayout->addStretch();
    // The scroll area takes ownership of the row, which was made without a parent. The row already
    // has its layout, as setWidget requires.
    m_strip->setWidget(m_stripRow);
    // The strip paints nothing of its own: the bar shows through it in every look, whatever
    // palette the application's style sheet leaves its pieces (setWidget turns filling on).
    m_stripRow->setAutoFillBackground(false);
    // The row's size is not left to the scroll area: _fitStripRow sets it, and has to run whenever
    // the tabs or the viewport change.
    m_strip->setWidgetResizable(false);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setFixedHeight(40);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width the strip would like is ignored, so many open tabs make it scroll instead of
    // widening the bar; its stretch of 1 in the row gives it the space left over.
    m_strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_strip->viewport()->setAutoFillBackground(false);
    // Resizes and wheel turns reach the viewport and not the scroll area itself, so eventFilter
    // has to watch it there.
    m_strip->viewport()->installEventFilter(this);
    // The strip's items take the focus themselves: the strip is no stop of its own.
    m_strip->setFocusPolicy(Qt::NoFocus);

    m_languageButton->setAutoRaise(true);
    m_languageButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_languageButton->setIconSize(QSize(20, 20));
    m_languageButton->setToolTip(QStringLiteral("Changer la langue"));
    m_languageButton->setCursor(Qt::PointingHandCursor);
    m_languageButton->setFocusPolicy(Qt::TabFocus);
    m_menuButton->setAccessibleName(QStringLiteral("Menu"));
    // Enter presses a focused button of the bar, as Space does.
    for (QToolButton* button :
        { m_menuButton, m_expandButton, m_bell, m_languageButton, m_quitButton })
        button->installEventFilter(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(m_menuButton);
    row->addWidget(m_title);
    row->addSpacing(12);
    row->addWidget(m_stripArrows->back(), 0, Qt::AlignBottom);
    row->addWidget(m_strip, 1, Qt::AlignBottom);
    row->addWidget(m_stripArrows->forward(), 0, Qt::AlignBottom);
    row->addWidget(m_expandButton);
    row->addWidget(m_bell);
    row->addWidget(m_languageButton);
    row->addWidget(m_quitButton);
    row->addWidget(avatar(this));

    connect(m_menuButton, &QToolButton::clicked, this, &HomeAppBar::drawerRequested);
    connect(m_expandButton, &QToolButton::clicked, this, [this] {
        // The button goes once the sidebar is open: the focus it held follows the sidebar.
        const bool fromKeys = m_expandButton->hasFocus();
        // This change hides the button through _updateExpandButton, which is why its focus is read
        // first.
        m_collapsed->setState(false);
        if (fromKeys)
            emit sidebarOpenedByKeys();
    });
    connect(m_languageButton, &QToolButton::clicked, this, &HomeAppBar::_showLanguageMenu);
    connect(m_quitButton, &QToolButton::clicked, this, [] {
        if (WindowManager* window = WindowManager::instance())
            window->close();
    });
    connect(m_tabs, &NotifierBase::changed, this, &HomeAppBar::_rebuildTabs);
    connect(m_collapsed, &NotifierBase::changed, this, &HomeAppBar::_updateExpandButton);
    connect(container->currentLocaleProvider(), &NotifierBase::changed, this,
        &HomeAppBar::_updateLanguageFace);
    connect(container->appThemeProvider(), &NotifierBase::changed, this, &HomeAppBar::_applyTheme);

    // The signals tell only later changes, so the first state is applied by hand. No tab exists
    // yet when _applyTheme runs; _buildTabItem gives each its bar colour.
    _applyTheme();
    _rebuildTabs();
    _updateExpandButton();
    _updateLanguageFace();
}

// Returns the items from left to right. The closing stretch has no widget and is passed over, and
// items that _rebuildTabs has taken out are no longer found though they await deletion.
QList<TabStripItem*> HomeAppBar::tabItems() const
{
    QList<TabStripItem*> items;
    for (int i = 0; i < m_stripLayout->count(); ++i) {
        if (auto* item = qobject_cast<TabStripItem*>(m_stripLayout->itemAt(i)->widget()))
            items << item;
    }
    return items;
}

// The dark look has its own grey; any other theme gives its primary colour. _applyTheme and
// _buildTabItem both ask here, so the tabs and the bar agree.
QColor HomeAppBar::_barColour() const
{
    const AppTheme theme = m_container->appThemeProvider()->state();
    return theme == AppTheme::dark ? darkBar : visualThemeFor(theme).primary;
}

void HomeAppBar::_applyTheme()
{
    const QColor bar = _barColour();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, bar);
    palette.setColor(QPalette::Base, bar);
    setPalette(palette);
    // The strip shows the bar through it.
    for (QWidget* strip : { static_cast<QWidget*>(m_strip), m_strip->viewport(), m_stripRow })
        strip->setPalette(palette);
    for (TabStripItem* item : tabItems())
        item->setBar(bar);
    // White where it reads on the bar, else the bar's readable ink: the title, the language's
    // code and the plain icons beside them.
    const QColor ink = ReadableInk::on(bar, Qt::white);
    setInk(m_title, ink);
    setInk(m_languageButton, ink);
    setInk(m_stripArrows->back(), ink);
    setInk(m_stripArrows->forward(), ink);
    m_menuButton->setIcon(AppIcon::icon(AppIcon::Glyph::menu, ink, 24));
    m_bell->setIcon(AppIcon::icon(AppIcon::Glyph::notifications, ink, 22));
    m_languageButton->setIcon(AppIcon::icon(AppIcon::Glyph::translate, ink, 20));
    // The coloured icons keep their colour where it stands out at 3:1 from the bar, and take the
    // bar's ink where it does not.
    const auto standingOut = [&bar, &ink](const QColor& colour) {
        // A ratio of exactly 3 still keeps the colour.
        return ReadableInk::contrastRatio(colour, bar) >= 3.0 ? colour : ink;
    };
    m_expandButton->setIcon(AppIcon::icon(AppIcon::Glyph::arrowBack, standingOut(purple), 18));
    m_quitButton->setIcon(AppIcon::icon(AppIcon::Glyph::power, standingOut(appBarRed), 24));
}

// Replaces every item, even when only the active tab has changed, so the index each item holds
// matches the notifier's list.
void HomeAppBar::_rebuildTabs()
{
    if (!m_tabs)
        return;
    for (TabStripItem* item : tabItems()) {
        // Taken out of the layout at once, so that the new items start at position 0, but deleted
        // later: the change may come from a signal of this very item, which is still running its
        // handler.
        m_stripLayout->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    const TabState& state = m_tabs->state();
    TabStripItem* active = nullptr;
    // Tab goes through the strip in its order, right after the menu button.
    QWidget* before = m_menuButton;
    for (int i = 0; i < state.openedTabs.size(); ++i) {
        TabStripItem* item = _buildTabItem(state.openedTabs.at(i), i == state.activeIndex, i);
        m_stripLayout->insertWidget(i, item);
        QWidget::setTabOrder(before, item);
        before = item;
        if (i == state.activeIndex)
            active = item;
    }
    _fitStripRow();
    if (active) {
        // The margin of 24 pixels leaves part of the neighbouring tab in sight. When activeIndex
        // matches no tab, `active` stays null and the strip keeps its position.
        m_strip->ensureWidgetVisible(active, 24, 0);
        // Again once the bar has its final width, when it is being laid out for the first time.
        QPointer<TabStripItem> shown(active);
        // Another rebuild may replace the item before this runs; the guarded pointer is then null
        // and only the fit is done.
        QTimer::singleShot(0, this, [this, shown] {
            _fitStripRow();
            if (shown)
                m_strip->ensureWidgetVisible(shown, 24, 0);
        });
    }
}

void HomeAppBar::_fitStripRow()
{
    // Activating first brings the size hint up to date with the items just added or removed.
    m_stripLayout->activate();
    const QSize viewport = m_strip->viewport()->size();
    // At least as wide as the viewport: tabs needing 900 in a viewport of 600 give 900 and scroll,
    // while tabs needing 300 give 600, the stretch filling the rest.
    m_stripRow->resize(qMax(m_stripRow->sizeHint().width(), viewport.width()), viewport.height());
    // Places the items now and not at the next event, because ensureWidgetVisible reads their
    // positions right after.
    m_stripLayout->activate();
}

// The handlers capture `index` as it is now. It stays right because a change of the tabs builds
// new items with new indexes.
TabStripItem* HomeAppBar::_buildTabItem(const AppTab& tab, bool active, int index)
{
    auto* item = new TabStripItem(tab, active, _barColour(), m_stripRow);
    connect(item, &TabStripItem::activateRequested, this, [this, item, index] {
        // The tab's id is copied here, before the change, because the item goes with the rebuild.
        if (!m_tabs)
            return;
        // From the keyboard, the focus stays on the strip: the items are built anew.
        const std::optional<StripFocus> focus = item->hasFocus()
            ? std::optional<StripFocus>(StripFocus { item->tabId(), index })
            : std::nullopt;
        _changeTabsKeepingFocus(focus, [this, index] { m_tabs->setActiveTab(index); });
    });
    // Whether the item has the focus is asked now, since the item may no longer exist when
    // _closeTab gets its answer.
    connect(item, &TabStripItem::closeRequested, this,
        [this, item, index] { _closeTab(index, item->hasFocus()); });
    return item;
}

// Runs `change`, then puts the focus on the strip twice: at once, and again from the event loop.
// Without a `focus`, as after a mouse action from elsewhere, only the change is made. The second
// call captures a copy, since the caller's value is gone by then.
void HomeAppBar::_changeTabsKeepingFocus(
    const std::optional<StripFocus>& focus, const std::function<void()>& change)
{
    change();
    if (!focus)
        return;
    _focusStripItem(*focus);
    // The view of the tab shown takes the focus as it shows: the strip takes it back after.
    QTimer::singleShot(0, this, [this, focus] { _focusStripItem(*focus); });
}

void HomeAppBar::_focusStripItem(const StripFocus& focus)
{
    const QList<TabStripItem*> items = tabItems();
    if (items.isEmpty())
        return;
    // The tab with the same id wins; the index is the fallback once that tab is closed. Closing
    // index 1 of 4 tabs focuses the one that moved into index 1; closing index 3 leaves 3 tabs, so
    // min(3, 2) = 2 focuses the new last one.
    TabStripItem* target = items.value(std::min(focus.index, static_cast<int>(items.size()) - 1));
    for (TabStripItem* item : items) {
        if (item->tabId() == focus.tabId)
            target = item;
    }
    target->setFocus(Qt::TabFocusReason);
}

// Closes in two steps: the guard settles whether unsaved work may be discarded, then the answer's
// handler removes the tab. A refusal leaves the tabs as they are.
void HomeAppBar::_closeTab(int index, bool fromStrip)
{
    if (!m_tabs || index < 0 || index >= m_tabs->state().openedTabs.size())
        return;
    const QString tabId = m_tabs->state().openedTabs.at(index).id;
    runFor(
        this, DialogHelper::discardChangesGuard(this, *m_tabs, *m_container->unsavedWork(), tabId),
        [this, tabId, fromStrip](bool discard) {
            // The tabs may have moved while the question was open: close the tab by its id.
            if (!discard || !m_tabs)
                return;
            // Looked up again: a tab at index 3 when the question opened is at 2 if one before it
            // has been closed since, and at a negative index if it is gone itself.
            const int at = m_tabs->state().indexOf(tabId);
            if (at < 0)
                return;
            const std::optional<StripFocus> focus
                = fromStrip ? std::optional<StripFocus>(StripFocus { tabId, at }) : std::nullopt;
            _changeTabsKeepingFocus(focus, [this, at] { m_tabs->removeTab(at); });
        },
        QStringLiteral("Fermeture d'un onglet"));
}

void HomeAppBar::_updateExpandButton()
{
    // Shown only while the right sidebar is collapsed, as it has nothing to open otherwise.
    m_expandButton->setVisible(m_collapsed->state());
}

void HomeAppBar::_updateLanguageFace()
{
    const QString code = m_container->currentLocaleProvider()->languageCode();
    // The code alone is the button's text, "fr" shown as "FR".
    m_languageButton->setText(code.toUpper());
}

// Makes a new menu at each call, so the mark of the current language and the choice between emoji
// and drawn flags are up to date. The menu of the previous call is deleted, so a caller must not
// keep the pointer beyond the next call.
QMenu* HomeAppBar::languageMenu()
{
    if (m_languageMenu)
        m_languageMenu->deleteLater();
    m_languageMenu = new QMenu(this);
    QPalette palette = m_languageMenu->palette();
    palette.setColor(QPalette::Window, menuBackground);
    palette.setColor(QPalette::Base, menuBackground);
    m_languageMenu->setPalette(palette);
    const QString current = m_container->currentLocaleProvider()->languageCode();
    for (const Language& language : languages) {
        m_languageMenu->addAction(_buildLangItem(QString::fromUtf8(language.code),
            QString::fromUtf8(language.text), current, m_languageMenu));
    }
    return m_languageMenu;
}

// Makes one row of the menu: the current language in bold, full white and with a check mark, the
// others light and at 70% opacity. The code is kept as the action's data and in the row's object
// name, "lang_fr" for instance, so a row can be found by its language.
QWidgetAction* HomeAppBar::_buildLangItem(
    const QString& code, const QString& text, const QString& currentCode, QMenu* menu)
{
    const bool current = code == currentCode;
    auto* action = new QWidgetAction(menu);
    action->setData(code);
    auto* item = new QWidget(menu);
    item->setObjectName(QStringLiteral("lang_") + code);
    item->setFixedHeight(48);
    item->setMinimumWidth(180);
    auto* layout = new QHBoxLayout(item);
    layout->setContentsMargins(16, 0, 16, 0);
    // Without a colour emoji font the flag is drawn beside the name, never as empty boxes.
    QString shown = text;
    if (!LanguageSelector::hasEmojiFont()) {
        auto* flag = new QLabel(item);
        flag->setObjectName(QStringLiteral("drawnFlag"));
        flag->setPixmap(FlagPainter::pixmap(code, QSize(21, 14), item->devicePixelRatioF()));
        layout->addWidget(flag);
        layout->addSpacing(8);
        // Keeps what follows the first space, the name without its emoji flag; the accessible name
        // keeps the full text.
        shown = text.section(QLatin1Char(' '), 1);
    }
    auto* label = new QLabel(shown, item);
    label->setObjectName(QStringLiteral("languageName"));
    label->setAccessibleName(text);
    QFont font = label->font();
    font.setWeight(current ? QFont::Bold : QFont::Light);
    label->setFont(font);
    QColor ink(Qt::white);
    if (!current)
        ink.setAlphaF(0.7f);
    setInk(label, ink);
    layout->addWidget(label, 1);
    if (current) {
        auto* check = new QLabel(item);
        check->setObjectName(QStringLiteral("currentLanguageCheck"));
        check->setPixmap(
            AppIcon::pixmap(AppIcon::Glyph::checkCircle, 18, green, item->devicePixelRatioF()));
        layout->addWidget(check);
    }
    // The action takes ownership of the row, so the row goes with the action and the menu.
    action->setDefaultWidget(item);
    // The code is captured by copy, as the row may be gone before the change of language ends;
    // runDetached lets that go on while the menu closes.
    connect(action, &QAction::triggered, this, [this, code] {
        runDetached(chooseLanguage(code), QStringLiteral("Changement de langue"));
    });
    return action;
}

void HomeAppBar::_showLanguageMenu()
{
    QMenu* menu = languageMenu();
    // popup returns at once, unlike exec, so the choice comes back through the action's signal.
    // The menu opens 45 pixels below the button's top edge.
    menu->popup(m_languageButton->mapToGlobal(QPoint(0, 45)));
}

// `code` is taken by value because a coroutine keeps its own copy of such a parameter; a reference
// could point to a string gone by the time it resumes.
QCoro::Task<> HomeAppBar::chooseLanguage(QString code)
{
    // Copied to a local before the first wait, since reading the member afterwards would need the
    // bar to be alive still.
    AppContainer* container = m_container;
    // The language's properties are loaded before the locale changes, so what listens to the
    // locale finds them ready; saving the setting comes last and does not hold up the change on
    // screen.
    co_await Helper::loadLanguageProperties(code);
    // The container outlives the bar; nothing of the bar is touched from here on.
    container->currentLocaleProvider()->setState(LocaleNotifier::localeOf(code));
    OrderedTextMap changes;
    changes.insert(QStringLiteral("localeCode"), code);
    co_await container->appSettingsProvider()->saveSettingsLocalServer(changes);
}

// Serves two kinds of watched objects: the bar's buttons, for Enter, and the strip's viewport, for
// resizes and the wheel. A handled key or wheel turn ends here, while a resize is passed on so
// that the viewport still handles it.
bool HomeAppBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched != m_strip->viewport()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            button->click();
            return true;
        }
    }
    if (watched == m_strip->viewport() && event->type() == QEvent::Resize)
        _fitStripRow();
    // The strip scrolls sideways under the wheel.
    if (watched == m_strip->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A sideways turn wins over a vertical one. One usual wheel notch is 120, which moves the
        // strip 60 pixels: to the left when turned up, to the right when turned down. The scroll
        // bar keeps the value in its range, though its policy hides it.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar* bar = m_strip->horizontalScrollBar();
        bar->setValue(bar->value() - step / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
