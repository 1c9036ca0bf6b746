#include "main_window_fixture.h"
#include "test_registry.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/search_type.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/view_mode.h"
#include "demo_data.h"
#include "known_tables.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/pages/admin/admin_agenda_view.h"
#include "presentation/pages/admin/admin_data_view.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/right_sidebar_content.h"
#include "presentation/widgets/search/search_kind_tabs.h"
#include "presentation/widgets/tab_button.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <nlohmann/json.hpp>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>

using testserver::Json;

namespace {

// A picture file whose every opening is seen, whoever opens it.
class WatchedFile
{
public:
    WatchedFile()
        : m_path(m_folder.filePath(QStringLiteral("watched.png")))
    {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(m_path);
        m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_watch >= 0)
            inotify_add_watch(m_watch, QFile::encodeName(m_path).constData(), IN_OPEN | IN_ACCESS);
    }
    ~WatchedFile()
    {
        if (m_watch >= 0)
            close(m_watch);
    }
    WatchedFile(const WatchedFile&) = delete;
    WatchedFile& operator=(const WatchedFile&) = delete;

    const QString& path() const { return m_path; }

    // Whether the file was opened or read since the last call.
    bool wasOpened()
    {
        bool opened = false;
        char events[4096];
        while (m_watch >= 0 && read(m_watch, events, sizeof events) > 0)
            opened = true;
        return opened;
    }

private:
    QTemporaryDir m_folder;
    QString m_path;
    int m_watch = -1;
};

// Keys whose texts a row needs read as they are (kinds, languages, lists of days): the sweep
// leaves them, so that every row stays readable.
const std::set<std::string> codedKeys { "sex", "days", "lang", "key", "type_contact", "action",
    "ip", "password", "warranty_unit", "mime", "extension", "path", "data", "value" };

// Whether `text` is a coded value: a date, a time, a number, a colour or JSON.
bool isCoded(const std::string& text)
{
    return text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))
        || std::string_view("#{[-").find(text.front()) != std::string_view::npos;
}

// `value` with `markup` before every free text in it, nested rows included.
void taint(Json& value, const std::string& markup)
{
    if (value.is_array()) {
        for (Json& element : value)
            taint(element, markup);
        return;
    }
    if (!value.is_object())
        return;
    for (auto& [key, field] : value.items()) {
        if (field.is_string() && !codedKeys.count(key) && !isCoded(field.get<std::string>()))
            field = markup + field.get<std::string>();
        else if (field.is_structured())
            taint(field, markup);
    }
}

// The demo rows, moved to the signed-in tenant, with `markup` before each of their texts.
void seedMarkedRows(testserver::TestServer& server, const std::string& markup)
{
    testserver::seedDemo(server, "demo-pass");
    for (const std::string& table : testserver::knownTables()) {
        if (table == "public.settings" || table == "public.log")
            continue;
        for (Json row : server.store().list(table, std::nullopt, {}, std::nullopt)) {
            if (row.value("id_client", 0) == 1)
                row["id_client"] = MainWindowFixture::tenant;
            taint(row, markup);
            server.store().insert(table, row);
        }
    }
}

// Waits until no progress indicator shows in `window`, then a little more for the rows drawn.
void settle(QWidget* window)
{
    const bool idle = QTest::qWaitFor(
        [window] {
            for (const BusyIndicator* busy : window->findChildren<BusyIndicator*>()) {
                if (busy->isVisible())
                    return false;
            }
            return true;
        },
        TestWaits::receiptMs);
    if (!idle)
        qWarning("A progress indicator still shows");
    QTest::qWait(100);
}

// Selects the first row of each list of `window` that has none selected, so that the details
// of a selected row show; true when one was selected.
bool selectFirstRows(QWidget* window)
{
    bool selected = false;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model() || view->model()->rowCount() == 0
            || view->currentIndex().isValid())
            continue;
        view->setCurrentIndex(view->model()->index(0, 0));
        selected = true;
    }
    return selected;
}

// Draws `window` whole, then asks each spot of it for its tooltip as a resting mouse does: the
// item views' rows and the painted tiles answer for the spot asked.
void askEveryToolTip(QWidget* window)
{
    window->grab();
    constexpr int step = 14;
    for (int y = step / 2; y < window->height(); y += step) {
        for (int x = step / 2; x < window->width(); x += step) {
            QWidget* target = window->childAt(x, y);
            if (!target)
                target = window;
            const QPoint local = target->mapFrom(window, QPoint(x, y));
            QHelpEvent help(QEvent::ToolTip, local, target->mapToGlobal(local));
            QApplication::sendEvent(target, &help);
        }
    }
    QToolTip::hideText();
}

// Whether `window` shows a text that holds `mark`: a label, a row of an item view, a tooltip.
bool showsMarked(QWidget* window, const QString& mark)
{
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (widget->toolTip().contains(mark))
            return true;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().contains(mark))
                return true;
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            const QAbstractItemModel* model = view->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    if (model->index(row, column).data().toString().contains(mark))
                        return true;
                }
            }
        }
    }
    return false;
}

// The record of each stored row of `table`, as the tabs of kind `type` hold it. The staff's own
// contacts are left out: the users' screen shows them.
QList<AppTab> recordTabs(testserver::TestServer& server, const std::string& table, TabType type)
{
    std::set<int> staff;
    for (const Json& user : server.store().list("person.user", std::nullopt, {}, std::nullopt))
        staff.insert(user.value("id_contact", 0));
    QList<AppTab> tabs;
    for (const Json& row :
        server.store().list(table, MainWindowFixture::tenant, {}, std::nullopt)) {
        if (type == TabType::client && staff.count(row.value("id", 0)))
            continue;
        AppTab tab;
        tab.id = QStringLiteral("sweep_") + QString::fromStdString(table) + QLatin1Char('_')
            + QString::number(row.value("id", 0));
        tab.type = type;
        if (type == TabType::client)
            tab.entity = std::make_shared<const Contact>(Contact::fromJson(row));
        else if (type == TabType::company)
            tab.entity = std::make_shared<const Company>(Company::fromJson(row));
        else
            tab.entity = std::make_shared<const Item>(Item::fromJson(row));
        tab.title = tab.entity->getFullname();
        tabs.append(tab);
    }
    return tabs;
}

AppTab adminTab(const char* id)
{
    AppTab tab;
    tab.id = QString::fromLatin1(id);
    tab.title = tab.id;
    tab.type = TabType::administration;
    return tab;
}

} // namespace

// Server texts written as markup that names a local picture, in every text of every table: each
// screen, each of its pages and each of its tooltips shows them and reads no file. The gate on
// what text documents load is the net under the plain labels and tooltips; each is swept alone
// too, so that neither hides a hole in the other.
class TestPlainTextSweep : public QObject
{
    Q_OBJECT

private:
    // The screens shown in turn, each asked for every tooltip; adds to `unmarked` the names of
    // those that showed none of the marked texts.
    void sweep(MainWindowFixture& fixture, const QString& mark, QStringList& unmarked)
    {
        HomePage& page = fixture.page();
        const auto look = [&](const QString& name) {
            settle(&page);
            if (selectFirstRows(&page))
                settle(&page);
            if (!showsMarked(&page, mark))
                unmarked.append(name);
            askEveryToolTip(&page);
        };
        AgendaProviders* agenda = fixture.container().agenda();
        agenda->selectedProfessionalIdProvider()->updateId(2);
        for (const char* mode : { "day", "week", "room" }) {
            agenda->viewModeProvider()->setMode(QString::fromLatin1(mode));
            look(QStringLiteral("agenda/") + QLatin1String(mode));
        }
        TabNotifier* tabs = fixture.container().tabProvider();
        QList<AppTab> screens = recordTabs(fixture.server(), "person.contact", TabType::client);
        screens += recordTabs(fixture.server(), "person.company", TabType::company);
        screens += recordTabs(fixture.server(), "product.item", TabType::product);
        for (const char* id :
            { AdminUsersView::tabId, AdminAgendaView::tabId, AdminDataView::tabId })
            screens.append(adminTab(id));
        for (const AppTab& tab : screens) {
            tabs->addTab(tab);
            settle(&page);
            QWidget* view = page.contentArea()->viewOf(tab.id);
            QVERIFY2(view, qPrintable(tab.id));
            if (auto* record = qobject_cast<RecordDetailView*>(view)) {
                for (int index = 0; index < record->subTabCount(); ++index) {
                    QTest::mouseClick(record->button(index), Qt::LeftButton);
                    look(tab.id + QLatin1Char('/') + QString::number(index));
                }
            } else {
                const QList<QTabWidget*> all = view->findChildren<QTabWidget*>();
                QVERIFY2(!all.isEmpty(), qPrintable(tab.id));
                for (QTabWidget* pages : all) {
                    for (int index = 0; index < pages->count(); ++index) {
                        pages->setCurrentIndex(index);
                        look(tab.id + QLatin1Char('/') + pages->tabText(index));
                    }
                }
            }
            // Closed once seen, so that the next screens are walked alone.
            tabs->removeTab(int(tabs->state().openedTabs.size()) - 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The search panel's results for each kind of record.
    void sweepSearch(MainWindowFixture& fixture, const QString& mark)
    {
        RightSidebarContent panel(&fixture.container());
        panel.resize(350, 700);
        panel.show();
        for (const SearchType kind :
            { SearchType::client, SearchType::company, SearchType::product }) {
            QTest::mouseClick(
                panel.kindTabs(), Qt::LeftButton, {}, panel.kindTabs()->tabRect(kind).center());
            QLineEdit* field = panel.searchField();
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("img"));
            QTest::keyClick(field, Qt::Key_Return);
            settle(&panel);
            QTRY_VERIFY(showsMarked(&panel, mark));
            askEveryToolTip(&panel);
        }
    }

private slots:
    void noScreenReadsAFileThatAServerTextNames_data()
    {
        QTest::addColumn<bool>("gate");
        QTest::newRow("plain labels and tooltips, with the gate") << true;
        QTest::newRow("plain labels and tooltips alone") << false;
    }

    void noScreenReadsAFileThatAServerTextNames()
    {
        QFETCH(bool, gate);
        WatchedFile watched;
        // The watch sees an opening.
        QFile(watched.path()).open(QIODevice::ReadOnly);
        QVERIFY(watched.wasOpened());
        const QString mark = QStringLiteral("<img src=\"%1\">").arg(watched.path());
        MainWindowFixture fixture(MainWindowFixture::allRights + QStringList { "Admin" },
            TabViewFactory::standard(), [&mark](testserver::TestServer& server) {
                seedMarkedRows(server, mark.toStdString());
            });
        if (!gate)
            QTextDocument::setDefaultResourceProvider({});
        QStringList unmarked;
        sweep(fixture, mark, unmarked);
        if (QTest::currentTestFailed())
            return;
        sweepSearch(fixture, mark);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!watched.wasOpened(), "a screen read the file that a server text names");
        // Each screen showed some of the marked texts.
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QStringLiteral(", "))));
    }
};

AUMIRA_TEST(TestPlainTextSweep)

#include "tst_plain_text_sweep.moc"
