/*
 * Checks two behaviours that models share: which related lists Entity writes to JSON, and how
 * shown names drop the characters that control text direction. The first test fills a bare Entity
 * subclass step by step and inspects toJson after each step. The second runs one typed name
 * through Contact, Company and Item, so a model that builds its name without the filtering fails
 * here.
 */
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/entity.h"
#include "data/models/item.h"
#include "record_probe.h"
#include "test_registry.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace RecordProbe;

namespace {
// Adds nothing but the two name methods, so toJson shows what Entity itself writes, without the
// keys of a real model.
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
    void namesShowWithoutDirectionMarks_data();
    void namesShowWithoutDirectionMarks();
};

void TestEntity::writesPresentListsOnly()
{
    PlainEntity entity;
    entity.idClient = 3;
    // These lists are present but empty and must be written as [], whereas lstAddress is left
    // unset and must have no key at all.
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
    // The same address is put in twice to show that duplicates are kept.
    entity.lstAddress = QList<Address> { address, address };
    json = entity.toJson();
    // Six base keys take positions 0 to 5, lstExtraInfo 6 and lstCommunication 7, so the addresses
    // come at 8, before lstItemResource.
    QCOMPARE(keysOf(json).at(8), QStringLiteral("lstAddress"));
    QCOMPARE(json["lstAddress"].size(), 2u);
    QCOMPARE(json["lstAddress"][1]["street"].get<std::string>(), "1 rue Haute");
}

// The name a contact, a company or a product shows holds none of the characters that set the
// direction of the text: a name written with an override does not show backwards, nor act on what
// follows it; the stored parts keep what was typed.
void TestEntity::namesShowWithoutDirectionMarks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Builds a one-character string from a code point, which keeps these invisible characters
    // readable in the source.
    const auto with = [](char16_t mark) { return QString(QChar(mark)); };
    // If the override were kept, "fdp.exe" would be displayed as "exe.pdf".
    QTest::newRow("right-to-left override")
        << with(0x202E) + QStringLiteral("fdp.exe") << QStringLiteral("fdp.exe");
    // The marks sit inside and after the word, so trimming the ends alone would not be enough.
    QTest::newRow("embedding and its end")
        << QStringLiteral("Ber") + with(0x202B) + QStringLiteral("nard") + with(0x202C)
        << QStringLiteral("Bernard");
    QTest::newRow("isolates") << with(0x2067) + QStringLiteral("Martin") + with(0x2069)
                              << QStringLiteral("Martin");
    QTest::newRow("marks") << with(0x200F) + QStringLiteral("Léa") + with(0x061C) + with(0x200E)
                           << QStringLiteral("Léa");
    // Hebrew letters run right to left by themselves; only the control characters are removed, not
    // the letters.
    QTest::newRow("right-to-left letters stay") << QStringLiteral("שרה") << QStringLiteral("שרה");
}

void TestEntity::namesShowWithoutDirectionMarks()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Contact contact;
    contact.firstname = QStringLiteral("Sophie");
    contact.lastname = typed;
    // A contact shows the first name, a comma and a space, then the last name, so the mark can
    // stand in the middle of the full text.
    QCOMPARE(contact.getFullname(), QStringLiteral("Sophie, ") + shown);
    QCOMPARE(contact.lastname, std::optional<QString>(typed));
    Company company;
    company.name = typed;
    QCOMPARE(company.getFullname(), shown);
    Item item;
    item.name = typed;
    QCOMPARE(item.getFullname(), shown);
}

AUMIRA_TEST(TestEntity)
#include "tst_entity.moc"
