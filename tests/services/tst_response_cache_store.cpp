/*
 * Exercises the on-disk key–value store, the response cache opened on it, the hash for cache
 * conditions and the charset choice for reply bodies. Tests that touch the disk create a
 * TempUserFolders first and work below its application support folder; the hash and decoding tests
 * call static functions and need no folder. A store is named by a folder and a base name, and
 * reopening the same pair shows what the earlier opening left behind.
 */
#include "temp_folders.h"
#include "test_registry.h"

#include "data/services/api_service.h"
#include "data/services/http_client.h"
#include "data/services/key_value_store.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// The pieces under the server access: the key–value store on disk, the stable cache-key hash
// and the decoding of reply bodies.
class TestResponseCacheStore : public QObject
{
    Q_OBJECT

private slots:
    void storeFileIsReadableByItsOwnerOnly()
    {
        TempUserFolders folders;
        const QString folder = folders.applicationSupportFolder() + "/cache";
        const QString path = folder + QStringLiteral("/api_cache.sqlite");
        // Owner bits are left out of this mask, so the last check of the test asks separately that
        // the owner can still read the file.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther;
        KeyValueStore::open(folder, QStringLiteral("api_cache"))->put(QStringLiteral("k"), Json(1));
        QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
        // A store left readable by an older run is narrowed when opened.
        QVERIFY(
            QFile::setPermissions(path, QFileInfo(path).permissions() | QFileDevice::ReadOther));
        // Nothing is put here: opening alone has to narrow the permissions, without waiting for a
        // write.
        KeyValueStore::open(folder, QStringLiteral("api_cache"));
        QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(path).permissions() & QFileDevice::ReadOwner);
    }

    void storeKeepsTextsAndMapsAcrossOpenings()
    {
        TempUserFolders folders;
        const QString folder = folders.applicationSupportFolder() + "/cache";
        {
            // This handle lives in an inner block, so the checks below read through a second
            // opening and not through the object that did the writing.
            auto store = KeyValueStore::open(folder, QStringLiteral("api_cache"));
            store->put(
                QStringLiteral("obj_public.type:1"), Json { { "data", { { "name", "é" } } } });
            store->put(QStringLiteral("note"), Json("texte"));
            store->put(QStringLiteral("note"), Json("remplacé"));
            store->put(QStringLiteral("gone"), Json(1));
            store->remove(QStringLiteral("gone"));
        }
        auto store = KeyValueStore::open(folder, QStringLiteral("api_cache"));
        // The object was put before the note but comes second, so keys() does not follow the order
        // of insertion.
        QCOMPARE(store->keys(), (QStringList { "note", "obj_public.type:1" }));
        QCOMPARE(store->get(QStringLiteral("note"))->dump(), Json("remplacé").dump());
        QCOMPARE(store->get(QStringLiteral("obj_public.type:1"))->dump(),
            Json({ { "data", { { "name", "é" } } } }).dump());
        QVERIFY(store->containsKey(QStringLiteral("note")));
        QVERIFY(!store->containsKey(QStringLiteral("gone")));
        // An absent key gives a result that tests false, so a caller has to test it before
        // dereferencing.
        QVERIFY(!store->get(QStringLiteral("gone")));
    }

    void cacheOpenedTwiceInAFolderStaysTheSame()
    {
        TempUserFolders folders;
        QCoro::waitFor(ApiService::initCache(folders.applicationSupportFolder()));
        KeyValueStore* first = ApiService::cacheStore();
        first->put(QStringLiteral("k"), Json(1));
        // A second initialisation on the same folder must leave pointers handed out earlier
        // usable, hence the comparison of addresses and not of contents.
        QCoro::waitFor(ApiService::initCache(folders.applicationSupportFolder()));
        QCOMPARE(ApiService::cacheStore(), first);
        QVERIFY(QFile::exists(folders.applicationSupportFolder() + "/api_cache.sqlite"));
    }

    // The expected values are written out as numbers: comparing two calls within one run would
    // also pass for a hash seeded anew in each process.
    void conditionHashIsStable()
    {
        // 64-bit FNV-1a of the UTF-8 text: the same number in every run.
        QCOMPARE(ApiService::conditionHash(QString()), Q_UINT64_C(14695981039346656037));
        QCOMPARE(ApiService::conditionHash(
                     QStringLiteral("id_user = 5 AND resource='properties' AND is_deleted=0")),
            Q_UINT64_C(15606558405619631803));
    }

    void replyBodiesAreDecodedByTheirCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("JSON without charset: UTF-8")
            << QByteArray("application/json") << QByteArray("\xc3\xa9t\xc3\xa9");
        // The charset name is accepted in quotes and in upper case.
        QTest::newRow("named UTF-8")
            << QByteArray("text/html; charset=\"UTF-8\"") << QByteArray("\xc3\xa9t\xc3\xa9");
        QTest::newRow("named Latin-1")
            << QByteArray("application/json; charset=ISO-8859-1") << QByteArray("\xe9t\xe9");
        // In Latin-1 each byte is one character, so the three bytes e9 74 e9 give the three
        // letters of "été"; in UTF-8 a lone e9 is invalid.
        QTest::newRow("other type: Latin-1") << QByteArray("text/plain") << QByteArray("\xe9t\xe9");
        QTest::newRow("no type: Latin-1") << QByteArray() << QByteArray("\xe9t\xe9");
    }

    void replyBodiesAreDecodedByTheirCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QCOMPARE(HttpClient::decodeBody(body, contentType), QStringLiteral("été"));
    }
};

AUMIRA_TEST(TestResponseCacheStore)
#include "tst_response_cache_store.moc"
