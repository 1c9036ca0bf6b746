#include "main_window_fixture.h"
#include "test_registry.h"

#include "config/themes/visual_theme.h"
#include "data/models/case.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/readable_ink.h"
#include "data/models/reminder.h"
#include "data/providers/app_container.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/theme_notifier.h"
#include "presentation/kit/focus_mark.h"
#include "presentation/kit/keyboard_rules.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/pages/record/record_view_spec.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"
#include "presentation/widgets/tab_button.h"
#include "utils/helper.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

namespace {
// What a row of the sweep opens: a module of the drawer, a sub-tab of a record view, a dialog.
enum class Screen { module, record, dialog };
enum class Dialog { none, reminderEditor, noteEditor, contactQuickAdd };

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

// The part of `widget` that its parents leave in view, in its own coordinates: its children
// included, which the focus frame is drawn over.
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

// The part of `widget` in view, with the few pixels round it, in the coordinates of its window.
QRect markArea(const QWidget* widget)
{
    const QRect shown = shownRect(widget);
    const QRect inWindow(widget->mapTo(widget->window(), shown.topLeft()), shown.size());
    return inWindow.adjusted(-3, -3, 3, 3).intersected(widget->window()->rect());
}

QImage imageOf(const QWidget* widget)
{
    QCoreApplication::processEvents();
    return widget->window()->grab(markArea(widget)).toImage().convertToFormat(QImage::Format_RGB32);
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

// Empty when the focus mark of `stop` reads: at least a line of the stop's width and height
// that stands out at 3:1 from what the same pixels show without the focus.
QString markFault(QWidget* stop)
{
    const QRect shown = shownRect(stop);
    if (!stop->isVisible() || shown.width() < 4 || shown.height() < 4)
        return QStringLiteral("invisible stop");
    const QImage focused = imageOf(stop);
    stop->clearFocus();
    const QImage unfocused = imageOf(stop);
    stop->setFocus(Qt::TabFocusReason);
    const QImage again = imageOf(stop);
    const int marked = std::min(markedPixels(unfocused, focused), markedPixels(unfocused, again));
    const int needed = shown.width() + shown.height();
    if (marked >= needed)
        return {};
    return QStringLiteral("focus mark of %1 pixels at 3:1, %2 needed").arg(marked).arg(needed);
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

// Empty when Enter and Space both press `stop`, where it is a push or tool button.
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

// Three notes and three documents of the contact, so that its lists have rows to focus and to
// lay out.
void seedContactRows(testserver::TestServer& server, int contactId)
{
    const std::string moment = QDateTime::currentDateTime()
                                   .addDays(-2)
                                   .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   .toStdString();
    for (int id = 1; id <= 3; ++id) {
        const testserver::Json owned { { "id_client", MainWindowFixture::tenant },
            { "is_deleted", 0 }, { "create_date", moment }, { "update_date", moment },
            { "userid_create", MainWindowFixture::userId }, { "resource", "person" },
            { "id_resource", contactId } };
        testserver::Json note = owned;
        note.update({ { "id", id }, { "name", "Suivi " + std::to_string(id) },
            { "description", "Suivi du genou" }, { "state", "open" }, { "priority", "normal" } });
        server.store().insert("public.case", note);
        testserver::Json document = owned;
        document.update({ { "id", id }, { "name", "Ordonnance " + std::to_string(id) },
            { "path", "ordonnance.txt" } });
        server.store().insert("public.document", document);
    }
}

// The panes of `root` that are too cramped at the window's size: a list of three rows or more
// that shows fewer, a box that scrolls fewer than about three lines of text.
QStringList crampedPanes(QWidget* root)
{
    QStringList cramped;
    for (QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || shownRect(area).isEmpty())
            continue;
        const int shownHeight = area->viewport()->height();
        const auto* list = qobject_cast<QAbstractItemView*>(area);
        if (list && list->model() && list->model()->rowCount(list->rootIndex()) >= 3) {
            const int rows = 3 * std::max(1, list->sizeHintForRow(0));
            if (shownHeight < rows)
                cramped << stopName(area)
                        + QStringLiteral(": %1 px for three rows of %2").arg(shownHeight).arg(rows);
        } else if (!list && area->verticalScrollBar()->isVisible()
            && area->verticalScrollBar()->maximum() > 0
            && shownHeight < 3 * 2 * area->fontMetrics().height()) {
            cramped << stopName(area) + QStringLiteral(": scrolls in %1 px").arg(shownHeight);
        }
    }
    return cramped;
}

std::shared_ptr<const Entity> recordOf(TabType type)
{
    if (type == TabType::company) {
        auto company = std::make_shared<Company>();
        company->id = 14;
        company->name = QStringLiteral("Atelier Lumière");
        return company;
    }
    if (type == TabType::product) {
        auto product = std::make_shared<Item>();
        product->id = 16;
        product->name = QStringLiteral("Massage");
        return product;
    }
    auto contact = std::make_shared<Contact>();
    contact->id = 12;
    contact->lastname = QStringLiteral("Martin");
    return contact;
}

// The controls of `root` that the keyboard should reach: shown, enabled, taking the focus by Tab.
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
} // namespace

// Every screen and dialog from the keyboard, in both looks: Tab goes round every control, each
// shows a focus mark that stands out from how it looks unfocused, Tab leaves every multi-line
// field with its text unchanged, and Enter presses every button that Space presses.
class TestFocusSweep : public QObject
{
    Q_OBJECT

private slots:
    void everyStopShowsItsFocus_data();
    void everyStopShowsItsFocus();
};

void TestFocusSweep::everyStopShowsItsFocus_data()
{
    QTest::addColumn<AppTheme>("look");
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<AppTab>("module");
    QTest::addColumn<TabType>("record");
    QTest::addColumn<int>("subTab");
    QTest::addColumn<Dialog>("dialogKind");
    const QList<DrawerEntry> entries = HomeDrawer::entriesFor([](const QString&) { return true; });
    const std::pair<const char*, TabType> records[] = { { "contact", TabType::client },
        { "company", TabType::company }, { "product", TabType::product } };
    const std::pair<const char*, Dialog> dialogs[]
        = { { "reminder editor", Dialog::reminderEditor }, { "note editor", Dialog::noteEditor },
              { "contact quick add", Dialog::contactQuickAdd } };
    for (const auto& [lookName, look] :
        { std::pair { "dark", AppTheme::dark }, std::pair { "light", AppTheme::light } }) {
        for (const DrawerEntry& entry : entries) {
            if (entry.kind == DrawerEntry::Kind::tab)
                QTest::addRow("%s %s", lookName, qPrintable(entry.text))
                    << look << Screen::module << entry.tab << TabType::home << 0 << Dialog::none;
        }
        for (const auto& [name, type] : records) {
            const QList<RecordSubTabSpec> subTabs = RecordViewSpec::subTabsOf(type);
            for (int index = 0; index < subTabs.size(); ++index)
                QTest::addRow("%s %s %s", lookName, name,
                    qPrintable(recordSubTabLabel(subTabs.at(index).kind)))
                    << look << Screen::record << AppTab() << type << index << Dialog::none;
        }
        for (const auto& [name, dialog] : dialogs)
            QTest::addRow("%s %s", lookName, name)
                << look << Screen::dialog << AppTab() << TabType::home << 0 << dialog;
    }
}

void TestFocusSweep::everyStopShowsItsFocus()
{
    QFETCH(AppTheme, look);
    QFETCH(Screen, screen);
    QFETCH(AppTab, module);
    QFETCH(TabType, record);
    QFETCH(int, subTab);
    QFETCH(Dialog, dialogKind);
    const QPalette palette = QApplication::palette();
    const QString styleSheet = qApp->styleSheet();
    const int flashTime = QApplication::cursorFlashTime();
    const auto restore = qScopeGuard([&] {
        delete qApp->findChild<KeyboardRules*>(QString(), Qt::FindDirectChildrenOnly);
        delete qApp->findChild<FocusMark*>(QString(), Qt::FindDirectChildrenOnly);
        qApp->setStyleSheet(styleSheet);
        QApplication::setPalette(palette);
        QApplication::setCursorFlashTime(flashTime);
    });
    // A steady caret: the images with and without the focus differ by the mark alone.
    QApplication::setCursorFlashTime(0);
    visualThemeFor(look).apply(*qApp);
    KeyboardRules::install(*qApp);
    FocusMark::install(*qApp);
    MainWindowFixture fixture;
    fixture.container().appThemeProvider()->setState(look);
    fixture.container().sidebars()->rightSidebarCollapsedProvider()->setState(false);
    HomePage& page = fixture.page();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));

    if (screen == Screen::module) {
        fixture.container().tabProvider()->addTab(module);
        QTest::qWait(200);
    } else if (screen == Screen::record) {
        seedContactRows(fixture.server(), 12);
        Helper::openTab(fixture.container(), recordOf(record));
        QTRY_VERIFY(page.contentArea()->currentView());
        auto* view = qobject_cast<RecordDetailView*>(page.contentArea()->currentView());
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view->button(subTab), Qt::Key_Return);
        QTRY_COMPARE(view->currentIndex(), subTab);
        QTest::qWait(200);
    }
    std::unique_ptr<QDialog> dialog;
    if (dialogKind == Dialog::reminderEditor)
        dialog = std::make_unique<ReminderEditorDialog>(&fixture.container(), Reminder(), &page);
    else if (dialogKind == Dialog::noteEditor)
        dialog = std::make_unique<CaseHistoryEditorDialog>(
            &fixture.container(), CaseHistory(), Case(), &page);
    else if (dialogKind == Dialog::contactQuickAdd)
        dialog = std::make_unique<QuickEntityAddDialog>(
            &fixture.container(), SearchType::client, &page);
    QWidget* root = &page;
    QWidget* first = page.appBar()->menuButton();
    if (dialog) {
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        root = dialog.get();
        first = dialog->focusWidget();
        for (QWidget* next = dialog->nextInFocusChain(); !first && next != dialog.get();
             next = next->nextInFocusChain()) {
            if (reachableControls(dialog.get()).contains(next))
                first = next;
        }
        QVERIFY(first);
    }
    QTest::qWait(50);
    first->setFocus(Qt::TabFocusReason);

    QList<QWidget*> stops;
    QStringList faults = crampedPanes(root);
    QWidget* stop = first;
    for (int press = 0; press < 250; ++press) {
        stops << stop;
        const QString name = stopName(stop);
        if (const QString fault = markFault(stop); !fault.isEmpty())
            faults << name + QStringLiteral(": ") + fault;
        if (const QString fault = keysFault(stop); !fault.isEmpty())
            faults << name + QStringLiteral(": ") + fault;
        const QString text = multiLineText(stop);
        QTest::keyClick(stop, Qt::Key_Tab);
        QWidget* reached = QApplication::focusWidget();
        const bool stuck = !reached || reached == stop;
        if (multiLine(stop) && (stuck || multiLineText(stop) != text))
            faults << name + QStringLiteral(": Tab does not leave it");
        else if (stuck)
            faults << name + QStringLiteral(": Tab goes nowhere");
        if (stuck)
            break;
        if (reached == first)
            break;
        QVERIFY2(!stops.contains(reached), qPrintable(stopName(reached) + " met twice"));
        stop = reached;
    }
    if (QApplication::focusWidget() != first)
        faults << QStringLiteral("Tab does not come back to the first stop");
    for (QWidget* control : reachableControls(root)) {
        if (!stops.contains(control))
            faults << stopName(control) + QStringLiteral(": never reached by Tab");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

AUMIRA_TEST(TestFocusSweep)
#include "tst_focus_sweep.moc"
