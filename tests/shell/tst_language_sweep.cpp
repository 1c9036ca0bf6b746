#include "await_task.h"
#include "main_window_fixture.h"
#include "test_registry.h"

#include "data/models/case.h"
#include "data/models/case_history.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/reminder.h"
#include "data/models/user.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/search_type.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/view_mode.h"
#include "demo_data.h"
#include "generated/s.h"
#include "known_tables.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/pages/admin/user_editor_dialog.h"
#include "presentation/pages/login_page.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/pages/record/record_view_spec.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"
#include "presentation/widgets/tab_button.h"
#include "utils/helper.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>

using testserver::Json;

namespace {

const QStringList sweptLanguages { QStringLiteral("fr"), QStringLiteral("en"),
    QStringLiteral("es") };

// The texts of the language files, by key then language.
std::map<QString, std::map<QString, QString>> sweptLanguageFiles()
{
    std::map<QString, std::map<QString, QString>> texts;
    for (const QString& language : sweptLanguages) {
        QFile file(QStringLiteral(":/assets/lang_") + language + QStringLiteral(".properties"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The names of the web forms' fields are for the form pages, which are not swept here.
        bool formFields = false;
        for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1Char('#')))
                formFields = line.contains(QLatin1String("web forms"));
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (formFields || line.isEmpty() || line.startsWith(QLatin1Char('#')) || equals <= 0)
                continue;
            texts[line.left(equals).trimmed()][language] = line.mid(equals + 1).trimmed();
        }
    }
    return texts;
}

// The texts of the login window's catalogue, by member then language.
std::map<QString, std::map<QString, QString>> sweptCatalogueTexts()
{
    using Member = QString (S::*)() const;
    const std::pair<const char*, Member> members[] = { { "appTitle", &S::appTitle },
        { "email", &S::email }, { "password", &S::password }, { "client_code", &S::client_code },
        { "loginButton", &S::loginButton }, { "passwordForgotten", &S::passwordForgotten },
        { "phone", &S::phone }, { "webSite", &S::webSite }, { "socialNetwork", &S::socialNetwork },
        { "other", &S::other }, { "female", &S::female }, { "male", &S::male },
        { "normal", &S::normal }, { "blocking", &S::blocking }, { "critical", &S::critical },
        { "high", &S::high }, { "low", &S::low }, { "open", &S::open }, { "analyze", &S::analyze },
        { "readyForWork", &S::readyForWork }, { "workInProgress", &S::workInProgress },
        { "readyForTest", &S::readyForTest }, { "testInProgress", &S::testInProgress },
        { "inProgress", &S::inProgress }, { "resolved", &S::resolved },
        { "unresolved", &S::unresolved }, { "toComplete", &S::toComplete },
        { "close", &S::close } };
    std::map<QString, std::map<QString, QString>> texts;
    for (const QString& language : sweptLanguages) {
        const S& catalogue = lookupS(LocaleNotifier::localeOf(language));
        for (const auto& [name, member] : members)
            texts[QStringLiteral("S.") + QLatin1String(name)][language] = (catalogue.*member)();
    }
    return texts;
}

// The texts that the program translates and that would show in `language` only as another
// language's: each translation of a key in another language that `language` never uses for any
// key, with the language it belongs to.
std::map<QString, QString> sweptForeignTexts(const QString& language)
{
    auto texts = sweptLanguageFiles();
    texts.merge(sweptCatalogueTexts());
    std::set<QString> own;
    for (const auto& [key, byLanguage] : texts) {
        const auto found = byLanguage.find(language);
        if (found != byLanguage.end())
            own.insert(found->second);
    }
    std::map<QString, QString> foreign;
    for (const auto& [key, byLanguage] : texts) {
        if (!byLanguage.count(language))
            continue;
        for (const auto& [other, text] : byLanguage) {
            // Words of a letter or two, and texts shared by the sweptLanguages, say nothing.
            if (other == language || own.count(text) || text.size() < 3)
                continue;
            foreign.emplace(text, other + QStringLiteral(" (") + key + QLatin1Char(')'));
        }
    }
    return foreign;
}

// Every text that `root` shows now: labels, buttons, the choices of lists and the tabs' titles.
QStringList sweptShownTexts(QWidget* root)
{
    QStringList texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* choices = qobject_cast<QComboBox*>(widget)) {
            for (int index = 0; index < choices->count(); ++index)
                texts << choices->itemText(index);
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int index = 0; index < tabs->count(); ++index)
                texts << tabs->tabText(index);
        }
    }
    return texts;
}

// The pieces of a shown text that may each be a translation: the whole, its lines, and the
// parts of a list ("Lundi, Mardi") or of a labelled value ("Jours autorisés : Lundi").
QStringList sweptPieces(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("\\n|, | ?: "));
    QStringList made { text.trimmed() };
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts))
        made << part.trimmed();
    return made;
}

// Texts that their screens write as they stand in every language, which happen to be the
// translation of a key in some language: the quick creation's fixed French fields and choices,
// the field "Email" of the user editor, the settings screen's title, the note editor's paragraph
// style.
const QSet<QString> fixedTexts { QStringLiteral("contact quick add: Autre"),
    QStringLiteral("contact quick add: Téléphone"), QStringLiteral("contact quick add: Email"),
    QStringLiteral("user editor: Email"), QStringLiteral("settings: Configuration"),
    QStringLiteral("note editor: Normal") };

// Waits until no progress indicator shows in `window`, then a little more for the rows drawn.
void sweptSettle(QWidget* window)
{
    const bool idle = QTest::qWaitFor(
        [window] {
            for (const BusyIndicator* busy : window->findChildren<BusyIndicator*>()) {
                if (busy->isVisible())
                    return false;
            }
            return true;
        },
        5000);
    if (!idle)
        qWarning("A progress indicator still shows");
    QTest::qWait(100);
}

// The demo rows, moved to the signed-in tenant.
void sweptDemoRows(testserver::TestServer& server)
{
    testserver::seedDemo(server, "demo-pass");
    for (const std::string& table : testserver::knownTables()) {
        if (table == "public.settings" || table == "public.log")
            continue;
        for (Json row : server.store().list(table, std::nullopt, {}, std::nullopt)) {
            if (row.value("id_client", 0) != 1)
                continue;
            row["id_client"] = MainWindowFixture::tenant;
            server.store().insert(table, row);
        }
    }
}

// The first stored row of `table` of the tenant as the tab of kind `type` holds it.
AppTab sweptRecordTab(testserver::TestServer& server, const std::string& table, TabType type)
{
    std::set<int> staff;
    for (const Json& user : server.store().list("person.user", std::nullopt, {}, std::nullopt))
        staff.insert(user.value("id_contact", 0));
    AppTab tab;
    tab.type = type;
    for (const Json& row :
        server.store().list(table, MainWindowFixture::tenant, {}, std::nullopt)) {
        if (type == TabType::client && staff.count(row.value("id", 0)))
            continue;
        tab.id = QStringLiteral("language_") + QString::fromStdString(table);
        if (type == TabType::client)
            tab.entity = std::make_shared<const Contact>(Contact::fromJson(row));
        else if (type == TabType::company)
            tab.entity = std::make_shared<const Company>(Company::fromJson(row));
        else
            tab.entity = std::make_shared<const Item>(Item::fromJson(row));
        tab.title = tab.entity->getFullname();
        break;
    }
    return tab;
}

} // namespace

// Every screen of the program in each of its sweptLanguages, built from the program's own lists
// (the drawer's modules, the record views' sub-tabs, the administration pages, the dialogs, the
// login window): a text that the program translates shows in the language chosen, never as another
// language's (no French left in the English and Spanish program, no English in the French one).
class TestLanguageSweep : public QObject
{
    Q_OBJECT

private:
    QStringList m_faults;
    std::map<QString, QString> m_foreign;

    void look(QWidget* root, const QString& screen)
    {
        sweptSettle(root);
        for (const QString& text : sweptShownTexts(root)) {
            for (const QString& piece : sweptPieces(text)) {
                const auto found = m_foreign.find(piece);
                const QString fault = screen + QStringLiteral(": \"") + piece
                    + QStringLiteral("\" is ")
                    + (found != m_foreign.end() ? found->second : QString());
                if (found != m_foreign.end() && !m_faults.contains(fault)
                    && !fixedTexts.contains(screen + QStringLiteral(": ") + piece))
                    m_faults << fault;
            }
        }
    }

private slots:
    void everyScreenSpeaksTheLanguageChosen_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& language : sweptLanguages)
            QTest::newRow(qPrintable(language)) << language;
    }

    void everyScreenSpeaksTheLanguageChosen()
    {
        QFETCH(QString, language);
        m_faults.clear();
        m_foreign = sweptForeignTexts(language);
        QVERIFY(!m_foreign.empty());
        MainWindowFixture fixture(MainWindowFixture::allRights + QStringList { "Admin" },
            TabViewFactory::standard(),
            [](testserver::TestServer& server) { sweptDemoRows(server); });
        AppContainer& container = fixture.container();
        for (const QString& each : sweptLanguages)
            awaitTask(Helper::loadLanguageProperties(each));
        container.currentLocaleProvider()->setState(LocaleNotifier::localeOf(language));
        HomePage& page = fixture.page();

        // The login window, as after choosing the language there.
        {
            LoginPage login(&container);
            login.resize(400, 750);
            login.show();
            look(&login, QStringLiteral("login"));
        }

        AgendaProviders* agenda = container.agenda();
        for (const char* mode : { "day", "week", "room" }) {
            agenda->viewModeProvider()->setMode(QString::fromLatin1(mode));
            look(&page, QStringLiteral("agenda/") + QLatin1String(mode));
        }

        TabNotifier* tabs = container.tabProvider();
        QList<AppTab> screens;
        for (const DrawerEntry& entry :
            HomeDrawer::entriesFor([](const QString&) { return true; })) {
            if (entry.kind == DrawerEntry::Kind::tab && entry.tab.id != QLatin1String("agenda"))
                screens << entry.tab;
        }
        screens << sweptRecordTab(fixture.server(), "person.contact", TabType::client)
                << sweptRecordTab(fixture.server(), "person.company", TabType::company)
                << sweptRecordTab(fixture.server(), "product.item", TabType::product);
        for (const AppTab& tab : screens) {
            QVERIFY2(!tab.id.isEmpty(), "a record of each kind is seeded");
            tabs->addTab(tab);
            sweptSettle(&page);
            QWidget* view = page.contentArea()->viewOf(tab.id);
            QVERIFY2(view, qPrintable(tab.id));
            if (auto* record = qobject_cast<RecordDetailView*>(view)) {
                for (int index = 0; index < record->subTabCount(); ++index) {
                    QTest::mouseClick(record->button(index), Qt::LeftButton);
                    look(&page, tab.id + QLatin1Char('/') + QString::number(index));
                }
            } else {
                look(&page, tab.id);
                for (QTabWidget* pages : view->findChildren<QTabWidget*>()) {
                    for (int index = 0; index < pages->count(); ++index) {
                        pages->setCurrentIndex(index);
                        look(&page, tab.id + QLatin1Char('/') + pages->tabText(index));
                    }
                }
            }
            tabs->removeTab(int(tabs->state().openedTabs.size()) - 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        // The dialogs that show translated texts: the user editor's days, the reminder editor,
        // the note editor's states and priorities, the quick creation's kinds.
        std::optional<User> withDays;
        for (const Json& row :
            fixture.server().store().list("person.user", std::nullopt, {}, std::nullopt)) {
            if (row.contains("days") && row.at("days").is_string())
                withDays = User::fromJson(row);
        }
        QVERIFY(withDays);
        const std::pair<const char*, std::function<QDialog*()>> dialogs[] = {
            { "user editor",
                [&] { return new UserEditorDialog(&container, withDays, {}, &page); } },
            { "reminder editor",
                [&] { return new ReminderEditorDialog(&container, Reminder(), &page); } },
            { "note editor",
                [&] {
                    return new CaseHistoryEditorDialog(&container, CaseHistory(), Case(), &page);
                } },
            { "contact quick add",
                [&] { return new QuickEntityAddDialog(&container, SearchType::client, &page); } },
        };
        for (const auto& [name, make] : dialogs) {
            std::unique_ptr<QDialog> dialog(make());
            dialog->show();
            look(dialog.get(), QString::fromLatin1(name));
        }
        for (const QString& fault : std::as_const(m_faults))
            qWarning().noquote() << fault;
        QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(QLatin1Char('\n'))));
    }
};

AUMIRA_TEST(TestLanguageSweep)
#include "tst_language_sweep.moc"
