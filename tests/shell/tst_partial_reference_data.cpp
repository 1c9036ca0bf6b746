#include "main_window_fixture.h"
#include "test_registry.h"

#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/services/left_out_rows_notice.h"
#include "presentation/widgets/main_content_area.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

// A tenant whose reference data pass what one reply carries still gets a working window: the
// server sends what fits, the program works with it and says what it was not sent.
class TestPartialReferenceData : public QObject
{
    Q_OBJECT

private slots:
    // The notice names each incomplete list in the bundle's order, in French, one row or many.
    void theNoticeNamesEachIncompleteList()
    {
        QCOMPARE(LeftOutRowsNotice::text({ { QStringLiteral("lstPublicProducts"), 3 },
                     { QStringLiteral("lstReminders"), 12 }, { QStringLiteral("lstLocals"), 1 },
                     { QStringLiteral("lstForms"), 2 } }),
            QStringLiteral("Données de référence incomplètes, non chargés : 1 salle, 12 rappels, "
                           "3 produits, 2 modèles de formulaire."));
        QCOMPARE(LeftOutRowsNotice::text({}), QString());
        QCOMPARE(LeftOutRowsNotice::text({ { QStringLiteral("lstUsers"), 0 } }), QString());
    }

    void aBundlePastItsSizeStillOpensTheWindow()
    {
        constexpr int seeded = 300;
        const auto fillTheTenant = [](testserver::TestServer& server) {
            // A bundle of far fewer bytes than the reminders take: the size that the program
            // reads, in small.
            server.context().options.bundleMaxBytes = 256 * 1024;
            const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
            server.store().insert("public.status",
                { { "id_client", MainWindowFixture::tenant }, { "name_fr", "Actif" },
                    { "resource", "person" }, { "is_deleted", 0 } });
            server.store().atomically([&] {
                for (int i = 0; i < seeded; ++i)
                    server.store().insert("public.reminder",
                        { { "id_client", MainWindowFixture::tenant }, { "is_deleted", 0 },
                            { "subject", "Rappel " + std::to_string(i) }, { "reminderdate", today },
                            { "remindertime", "09:00" }, { "note", std::string(4000, 'n') } });
            });
        };
        MainWindowFixture fixture(MainWindowFixture::allRights, TabViewFactory::standard(),
            std::function<void(testserver::TestServer&)>(fillTheTenant));
        HomePage& page = fixture.page();

        QCOMPARE(page.content(), HomePage::Content::ready);
        QVERIFY(page.contentArea() && page.contentArea()->isVisible());
        // The notice names what was left out.
        const QStringList notices = fixture.env().toasts().messages(ToasterColor::orange);
        QCOMPARE(notices.size(), 1);
        const QRegularExpressionMatch told = QRegularExpression(
            QStringLiteral("^Données de référence incomplètes, non chargés : (\\d+) rappels\\.$"))
                                                 .match(notices.first());
        QVERIFY2(told.hasMatch(), qPrintable(notices.first()));
        const int leftOut = told.captured(1).toInt();
        QVERIFY2(leftOut > 0 && leftOut < seeded, qPrintable(notices.first()));
        // The window works with the lookups and the reminders it was sent (or, once the
        // reminders panel has read its window, all of them).
        const std::optional<ReferenceData>& bundle = fixture.container()
                                                         .records()
                                                         ->referenceDataNotifierProvider()
                                                         ->state()
                                                         .storedBundle();
        QVERIFY(bundle);
        QVERIFY(!bundle->lstStatus.isEmpty());
        const qsizetype carried = bundle->lstReminders.size();
        QVERIFY2(
            carried == seeded - leftOut || carried == seeded, qPrintable(QString::number(carried)));
    }
};

AUMIRA_TEST(TestPartialReferenceData)

#include "tst_partial_reference_data.moc"
