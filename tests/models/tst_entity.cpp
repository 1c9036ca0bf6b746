#include "data/models/entity.h"
#include "record_probe.h"
#include "test_registry.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace RecordProbe;

namespace {
class PlainEntity : public Entity
{
public:
    QString getFullname() const override { return {}; }
    QString className() const override { return QStringLiteral("PlainEntity"); }
};
} // namespace

class TestEntity : public QObject
{
    Q_OBJECT

private slots:
    void writesPresentListsOnly();
};

void TestEntity::writesPresentListsOnly()
{
    PlainEntity entity;
    entity.idClient = 3;
    entity.lstExtraInfo = QList<ExtraInfo>();
    entity.lstCommunication = QList<Communication>();
    entity.lstItemResource = QList<ItemResource>();
    Json json = entity.toJson();
    QCOMPARE(keysOf(json),
        QStringList({ "id", "id_client", "is_deleted", "create_date", "update_date",
            "userid_create", "lstExtraInfo", "lstCommunication", "lstItemResource" }));
    QVERIFY(json["lstExtraInfo"].is_array() && json["lstExtraInfo"].empty());
    QVERIFY(json["lstItemResource"].is_array() && json["lstItemResource"].empty());

    Address address;
    address.street = QStringLiteral("1 rue Haute");
    entity.lstAddress = QList<Address> { address, address };
    json = entity.toJson();
    QCOMPARE(keysOf(json).at(8), QStringLiteral("lstAddress"));
    QCOMPARE(json["lstAddress"].size(), 2u);
    QCOMPARE(json["lstAddress"][1]["street"].get<std::string>(), "1 rue Haute");
}

AUMIRA_TEST(TestEntity)
#include "tst_entity.moc"
