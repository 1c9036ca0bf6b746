/*
 * Builds a menu panel that slides in from the left over a dimmed parent widget and reports the
 * user's choice through signals. A list of entries is first derived from the user's rights; the
 * constructor turns it into labels, dividers and buttons, and a click carries its own entry to the
 * one place that emits the matching signal. Opening and closing share the open flag and the
 * remembered focus widget, so that the keyboard stays among the entries while the drawer is open
 * and returns afterwards to where it was. The drawer sits in no layout of its parent and follows
 * the parent's size by filtering its resize events.
 */
#include "presentation/widgets/home_drawer.h"

#include "data/models/readable_ink.h"
#include "presentation/kit/app_icon.h"
#include "presentation/widgets/shared/horizontal_rule.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Marks the two entries that end the session, logout and quit, in both their icon and their text.
const QColor drawerRed(0xF4, 0x43, 0x36);
// Under the last entry: the system's bottom inset (none on the desktop) plus 8.
constexpr int bottomSpace = 8;

AppTab moduleTab(const char* id, const char* title, TabType type)
{
    AppTab tab;
    tab.id = QString::fromUtf8(id);
    tab.title = QString::fromUtf8(title);
    tab.type = type;
    return tab;
}

QFrame* drawerDivider(QWidget* parent)
{
    QFrame* line = horizontalRule(parent);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// Picks the icon in two passes: the kind settles about, logout and quit, and the other kinds fall
// through to the tab's id and type.
AppIcon::Glyph glyphOf(const DrawerEntry& entry)
{
    switch (entry.kind) {
    case DrawerEntry::Kind::about:
        return AppIcon::Glyph::info;
    case DrawerEntry::Kind::logout:
        return AppIcon::Glyph::logout;
    case DrawerEntry::Kind::quit:
        return AppIcon::Glyph::power;
    default:
        break;
    }
    // The ids are tested before the type because both tabs are of type administration and would
    // otherwise get the adminPanel glyph.
    if (entry.tab.id == QLatin1String("admin_users"))
        return AppIcon::Glyph::person;
    if (entry.tab.id == QLatin1String("admin_agenda"))
        return AppIcon::Glyph::calendarMonth;
    switch (entry.tab.type) {
    case TabType::agenda:
        return AppIcon::Glyph::calendarMonth;
    case TabType::configuration:
        return AppIcon::Glyph::settings;
    default:
        return AppIcon::Glyph::adminPanel;
    }
}
} // namespace

// Asks `holds` for one right at a time and keeps the order in which the drawer shows the entries.
// A user with just "menu.general" and "menu.agenda" gets Menu, Agenda, divider, À propos, divider,
// Déconnexion, Quitter le logiciel. Without "menu.general" the module rights are not even asked
// for.
QList<DrawerEntry> HomeDrawer::entriesFor(const std::function<bool(const QString&)>& holds)
{
    using Kind = DrawerEntry::Kind;
    QList<DrawerEntry> entries { { Kind::title, QStringLiteral("Menu") } };
    // Without the general menu, the drawer still tells what the program is and lets the user
    // sign out or quit.
    if (!holds(QStringLiteral("menu.general"))) {
        entries.append({ Kind::about, QStringLiteral("À propos") });
        entries.append({ Kind::divider, QString() });
        entries.append({ Kind::logout, QStringLiteral("Déconnexion") });
        entries.append({ Kind::quit, QStringLiteral("Quitter le logiciel") });
        return entries;
    }
    // `right` decides whether the entry appears, `text` is its label in the drawer and `tab` is
    // what a click hands out. Label and tab title may differ: "Configuration" opens the tab titled
    // "Paramètres".
    const struct
    {
        const char* right;
        const char* text;
        AppTab tab;
    } modules[] = {
        { "menu.agenda", "Agenda", moduleTab("agenda", "Agenda", TabType::agenda) },
        { "menu.configuration", "Configuration",
            moduleTab("settings", "Paramètres", TabType::configuration) },
        { "menu.administration", "Administration",
            moduleTab("admin_data", "Admin. Données", TabType::administration) },
        { "menu.users.management", "Gestion Utilisateurs",
            moduleTab("admin_users", "Gestion Utilisateurs", TabType::administration) },
        { "menu.agenda.management", "Gestion Agenda",
            moduleTab("admin_agenda", "Gestion Agenda", TabType::administration) },
    };
    for (const auto& module : modules) {
        if (holds(QString::fromUtf8(module.right)))
            entries.append({ Kind::tab, QString::fromUtf8(module.text), module.tab });
    }
    // The constructor keeps what follows the last divider in place at the bottom, so the order of
    // these five lines also decides what scrolls: À propos does, the two red entries do not.
    entries.append({ Kind::divider, QString() });
    entries.append({ Kind::about, QStringLiteral("À propos") });
    entries.append({ Kind::divider, QString() });
    entries.append({ Kind::logout, QStringLiteral("Déconnexion") });
    entries.append({ Kind::quit, QStringLiteral("Quitter le logiciel") });
    return entries;
}

// `parent` must not be null: it is dereferenced here for the event filter and the size, and again
// whenever the drawer opens.
HomeDrawer::HomeDrawer(const QList<DrawerEntry>& entries, QWidget* parent)
    : QWidget(parent)
    , m_panel(new QWidget(this))
    , m_slide(new QPropertyAnimation(m_panel, "pos", this))
{
    // Lets the drawer take the focus itself, which open() relies on when there is no entry to
    // focus.
    setFocusPolicy(Qt::StrongFocus);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    hide();

    m_panel->setAutoFillBackground(true);
    m_panel->setBackgroundRole(QPalette::Base);
    // height() is already the parent's height here, because the drawer took the parent's rectangle
    // above.
    m_panel->setGeometry(0, 0, panelWidth, height());
    m_slide->setDuration(200);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);

    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, bottomSpace);
    column->setSpacing(0);

    auto* header = new QLabel(QStringLiteral("Menu Général Aumira"), m_panel);
    header->setObjectName(QStringLiteral("drawerHeader"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Highlight);
    header->setForegroundRole(QPalette::HighlightedText);
    // The highlighted text's colour where it reads on the highlight, else the readable ink.
    QPalette headerInk = header->palette();
    // Sets the colour for all the palette's groups at once, so the header keeps the same ink when
    // the window is inactive.
    headerInk.setColor(QPalette::HighlightedText,
        ReadableInk::on(
            headerInk.color(QPalette::Highlight), headerInk.color(QPalette::HighlightedText)));
    header->setPalette(headerInk);
    header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    header->setContentsMargins(16, 16, 16, 16);
    header->setMinimumHeight(120);
    header->setProperty("textStyle", QStringLiteral("title"));
    column->addWidget(header);

    auto* scroll = new QScrollArea(m_panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The entries take the focus themselves: the list is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget(scroll);
    list->setBackgroundRole(QPalette::Base);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 8, 0, 8);
    listLayout->setSpacing(0);
    scroll->setWidget(list);
    // The stretch gives the list all the spare height, which pushes the foot to the bottom of the
    // panel.
    column->addWidget(scroll, 1);

    // The entries up to the foot scroll; the foot (from the last drawerDivider on) stays in place.
    qsizetype foot = entries.size();
    // Searches from the end. With all five modules there are 11 entries and dividers at 6 and 8,
    // so the foot starts at 8; in the short menu it starts at 2. With no divider `foot` stays at
    // the size and everything scrolls.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries.at(i).kind == DrawerEntry::Kind::divider) {
            foot = i;
            break;
        }
    }
    for (qsizetype i = 0; i < foot; ++i)
        _addEntry(listLayout, entries.at(i));
    // Keeps the entries together at the top when the list is shorter than the area that shows it.
    listLayout->addStretch();
    for (qsizetype i = foot; i < entries.size(); ++i)
        _addEntry(column, entries.at(i));
}

// Adds one entry to the end of `layout`, which must already be installed on a widget, since that
// widget becomes the parent of what is created. The constructor passes the scrolling list's layout
// or the panel's own.
void HomeDrawer::_addEntry(QVBoxLayout* layout, const DrawerEntry& entry)
{
    QWidget* owner = layout->parentWidget();
    if (entry.kind == DrawerEntry::Kind::divider) {
        layout->addWidget(drawerDivider(owner));
        return;
    }
    if (entry.kind == DrawerEntry::Kind::title) {
        auto* title = new QLabel(entry.text, owner);
        title->setContentsMargins(16, 12, 16, 12);
        title->setProperty("textStyle", QStringLiteral("subtitle"));
        layout->addWidget(title);
        // Recorded without a button: entryTexts() lists the title, while the keyboard handling
        // skips it. Dividers are not recorded at all.
        m_buttons.append({ entry.text, nullptr });
        return;
    }
    const bool danger
        = entry.kind == DrawerEntry::Kind::logout || entry.kind == DrawerEntry::Kind::quit;
    const QColor ink = danger ? drawerRed : owner->palette().color(QPalette::Text);
    auto* button = new QPushButton(AppIcon::icon(glyphOf(entry), ink), entry.text, owner);
    button->setFlat(true);
    button->setIconSize(QSize(22, 22));
    button->setMinimumHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 16px;"));
    if (danger) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, drawerRed);
        button->setPalette(palette);
    }
    // The entry is captured by value because the reference belongs to the caller's list, which
    // need not outlive the constructor.
    connect(button, &QPushButton::clicked, this, [this, entry] { _choose(entry); });
    layout->addWidget(button);
    m_buttons.append({ entry.text, button });
}

void HomeDrawer::_choose(const DrawerEntry& entry)
{
    switch (entry.kind) {
    case DrawerEntry::Kind::tab:
        // Closes before emitting, so the focus is handed back first and a receiver that moves it
        // to the chosen tab has the last word. The other choices just emit and leave the drawer
        // open.
        close();
        emit tabChosen(entry.tab);
        break;
    case DrawerEntry::Kind::about:
        emit aboutChosen();
        break;
    case DrawerEntry::Kind::logout:
        emit logoutChosen();
        break;
    case DrawerEntry::Kind::quit:
        emit quitChosen();
        break;
    case DrawerEntry::Kind::title:
    case DrawerEntry::Kind::divider:
        break;
    }
}

QStringList HomeDrawer::entryTexts() const
{
    QStringList texts;
    for (const auto& [text, button] : m_buttons)
        texts << text;
    return texts;
}

// Returns the first match, and null both for an unknown text and for the title, so callers must
// check the result.
QAbstractButton* HomeDrawer::entryButton(const QString& text) const
{
    for (const auto& [entryText, button] : m_buttons) {
        if (entryText == text)
            return button;
    }
    return nullptr;
}

void HomeDrawer::open()
{
    // Set before the focus moves, since focusNextPrevChild() keeps Tab inside the drawer only
    // while this flag is true.
    m_open = true;
    setGeometry(parentWidget()->rect());
    m_panel->resize(panelWidth, height());
    // Must be read before an entry takes the focus below; afterwards it would name one of the
    // drawer's own buttons.
    m_returnFocus = QApplication::focusWidget();
    show();
    raise();
    // The keyboard starts on the first entry, where its ring shows.
    const QList<QAbstractButton*> entries = _entryButtons();
    if (entries.isEmpty())
        setFocus();
    else
        entries.first()->setFocus(Qt::PopupFocusReason);
    // Stopping first lets a slide still running start again from fully outside the left edge.
    m_slide->stop();
    m_slide->setStartValue(QPoint(-panelWidth, 0));
    m_slide->setEndValue(QPoint(0, 0));
    m_slide->start();
}

void HomeDrawer::close()
{
    // Cleared before hide(), so that a focus move Qt makes while hiding gets the default handling
    // instead of being sent back to an entry.
    m_open = false;
    m_slide->stop();
    hide();
    // The keyboard goes back where it was before the drawer opened (the menu button).
    if (m_returnFocus && m_returnFocus->isVisible())
        m_returnFocus->setFocus(Qt::PopupFocusReason);
}

QList<QAbstractButton*> HomeDrawer::_entryButtons() const
{
    QList<QAbstractButton*> entries;
    for (const auto& [text, button] : m_buttons) {
        // isVisibleTo(this) ignores whether the drawer itself is shown, and an entry scrolled out
        // of view still counts.
        if (button && button->isVisibleTo(this) && button->isEnabled())
            entries << button;
    }
    return entries;
}

bool HomeDrawer::focusNextPrevChild(bool next)
{
    // While open, Tab and Shift+Tab go round the entries: what lies under the scrim is out of
    // reach, as under a dialog.
    const QList<QAbstractButton*> entries = _entryButtons();
    if (!m_open || entries.isEmpty())
        return QWidget::focusNextPrevChild(next);
    // Going back is done as count - 1 steps forward, which avoids a negative remainder. With 3
    // entries, Shift+Tab from the first gives (0 + 2) % 3 = 2, the last, and Tab from there gives
    // (2 + 1) % 3 = 0. When the focus is on no entry, Tab starts at the first and Shift+Tab at the
    // last.
    const qsizetype count = entries.size();
    const qsizetype current = entries.indexOf(QApplication::focusWidget());
    const qsizetype step = next ? 1 : count - 1;
    const qsizetype target = current < 0 ? (next ? 0 : count - 1) : (current + step) % count;
    entries[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool HomeDrawer::eventFilter(QObject* watched, QEvent* event)
{
    // Follows the parent's size while the panel keeps its fixed width. The event is not consumed,
    // so the parent still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_panel->resize(panelWidth, height());
    }
    return QWidget::eventFilter(watched, event);
}

// Dims the parent with a translucent black; the panel, a child with its own filled background, is
// painted over it.
void HomeDrawer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor scrim(Qt::black);
    scrim.setAlphaF(0.54f);
    painter.fillRect(rect(), scrim);
}

void HomeDrawer::mousePressEvent(QMouseEvent*)
{
    // Only presses beside the panel reach the drawer itself.
    close();
}

void HomeDrawer::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter chooses the focused entry, as Space does.
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    // Checking against the drawer's own entries keeps Enter from clicking a focused button that
    // belongs elsewhere.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focused
        && _entryButtons().contains(focused)) {
        focused->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
