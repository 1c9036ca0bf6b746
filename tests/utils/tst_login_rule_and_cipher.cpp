/*
 * Tests the login time rule, the password cipher and the loading of its key. Login rows build a
 * User from optional days and hours and ask Helper::isLoginPermitted about a fixed moment, so the
 * result does not hang on the clock. Cipher rows compare encryptPassword with known results while
 * ScopedEnvironment holds a test key in the environment. Key rows hand PasswordKey::load a value
 * and a temporary folder as arguments, without setting the environment.
 */
#include "data/models/user.h"
#include "data/services/app_exception.h"
#include "test_registry.h"
#include "utils/helper.h"
#include "utils/password_key.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands for an absent value in the QString columns, so that a row can tell absent from empty;
// optionalText() turns it into nullopt.
const QString none = QStringLiteral("<none>");

std::optional<QString> optionalText(const QString& text)
{
    return text == none ? std::nullopt : std::optional<QString>(text);
}

// Friday 8 March 2024 and the day before.
QDateTime friday(int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2024, 3, 8), QTime(hour, minute, second, ms));
}

QDateTime thursday(int hour, int minute)
{
    return QDateTime(QDate(2024, 3, 7), QTime(hour, minute));
}

// Sets or clears an environment variable for one scope.
class ScopedEnvironment
{
public:
    // The old value is read in the initialiser list, before set() overwrites it. The name is kept
    // as a pointer, not copied, so it must outlive the object.
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value)
        : m_name(name)
        , m_previous(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    // Puts the old value back, or removes the variable if it was unset, even when a failed
    // QCOMPARE returns early from the test.
    ~ScopedEnvironment() { set(m_previous); }

private:
    void set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char* m_name;
    std::optional<QByteArray> m_previous;
};

constexpr const char* testKey = "abcdefghijklmnop";

} // namespace

class TestLoginRuleAndCipher : public QObject
{
    Q_OBJECT

private slots:
    void weekdayNames_data();
    void weekdayNames();
    void loginTime_data();
    void loginTime();
    void cipherKnownAnswers_data();
    void cipherKnownAnswers();
    void emptyPasswordNeedsNoKey();
    void keyRefused_data();
    void keyRefused();
    void keyFromInstallFile();
    void environmentWinsOverInstallFile();
};

void TestLoginRuleAndCipher::weekdayNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    // 1 to 7 run from Monday to Sunday, as in QDate::dayOfWeek, and 0 means no match. Case is
    // ignored, but blanks are not trimmed here.
    QTest::newRow("monday") << "monday" << 1;
    QTest::newRow("capitals") << "MONDAY" << 1;
    QTest::newRow("sunday") << "Sunday" << 7;
    QTest::newRow("leading blank") << " Monday" << 0;
    QTest::newRow("abbreviation") << "Mon" << 0;
    QTest::newRow("french") << "lundi" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestLoginRuleAndCipher::weekdayNames()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(Helper::dayNameToTarselWeekday(name), number);
}

void TestLoginRuleAndCipher::loginTime_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("permitted");
    QTest::addColumn<bool>("consoleLine");

    // Blanks around names and mixed case are accepted in the list, although dayNameToTarselWeekday
    // alone answers 0 for a name with a leading blank.
    const QString weekdays = QStringLiteral(" monday , FRIDAY ");
    // A missing start lifts the whole rule, days included: Friday 03:00 passes although only
    // Monday and Tuesday are listed and an end is set.
    QTest::newRow("no hours: any time")
        << "Monday,Tuesday" << none << "18:00" << friday(3, 0) << true << false;
    // Likewise a missing day list switches the hours off: Thursday 23:00 passes an 08:00 to 18:00
    // rule.
    QTest::newRow("no days: any day") << none << "08:00"
                                      << "18:00" << thursday(23, 0) << true << false;
    QTest::newRow("start bound included") << weekdays << "08:00"
                                          << "18:00" << friday(8, 0) << true << false;
    QTest::newRow("end bound included") << weekdays << "08:00"
                                        << "18:00" << friday(18, 0) << true << false;
    // Both bounds are inclusive to the millisecond: 18:00:00.000 passes, 18:00:00.001 does not.
    QTest::newRow("just after the end") << weekdays << "08:00"
                                        << "18:00" << friday(18, 0, 0, 1) << false << false;
    QTest::newRow("just before the start") << weekdays << "08:00"
                                           << "18:00" << friday(7, 59, 59, 999) << false << false;
    QTest::newRow("day not listed") << weekdays << "08:00"
                                    << "18:00" << thursday(12, 0) << false << false;
    // Unlike an absent list, an empty one allows no day.
    QTest::newRow("empty days") << ""
                                << "00:00"
                                << "23:59" << friday(12, 0) << false << false;
    QTest::newRow("unknown names") << "Mon,lundi,Fri"
                                   << "00:00"
                                   << "23:59" << friday(12, 0) << false << false;
    QTest::newRow("seconds piece ignored") << "Friday"
                                           << "08:00:30"
                                           << "18:00" << friday(8, 0) << true << false;
    QTest::newRow("crossing midnight, evening") << "Friday"
                                                << "22:00"
                                                << "06:00" << friday(23, 30) << true << false;
    // An end before the start means a span over midnight: from 22:00 on, or up to 06:00. The day
    // tested is that of the moment itself, so Friday 05:00 passes under Friday, though that night
    // began on Thursday.
    QTest::newRow("crossing midnight, morning") << "Friday"
                                                << "22:00"
                                                << "06:00" << friday(5, 0) << true << false;
    QTest::newRow("crossing midnight, end bound") << "Friday"
                                                  << "22:00"
                                                  << "06:00" << friday(6, 0) << true << false;
    QTest::newRow("crossing midnight, daytime") << "Friday"
                                                << "22:00"
                                                << "06:00" << friday(12, 0) << false << false;
    QTest::newRow("crossing midnight, other day") << "Friday"
                                                  << "22:00"
                                                  << "06:00" << thursday(23, 0) << false << false;
    // Hours that cannot be read refuse the login instead of lifting the rule, and they write a
    // console line.
    QTest::newRow("hour with a letter") << "Friday"
                                        << "8h"
                                        << "18:00" << friday(12, 0) << false << true;
    QTest::newRow("no minute piece") << "Friday"
                                     << "08"
                                     << "18:00" << friday(12, 0) << false << true;
    QTest::newRow("huge hour") << "Friday"
                               << "99999999999:00"
                               << "18:00" << friday(12, 0) << false << true;
}

void TestLoginRuleAndCipher::loginTime()
{
    QFETCH(QString, days);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QDateTime, now);
    QFETCH(bool, permitted);
    QFETCH(bool, consoleLine);
    User user;
    user.days = optionalText(days);
    user.startTime = optionalText(start);
    user.endTime = optionalText(end);
    // Must be registered before the call; Qt Test also fails the row if the message never comes.
    if (consoleLine)
        QTest::ignoreMessage(QtDebugMsg,
            QRegularExpression(QStringLiteral("^Erreur de parsing des contraintes de temps: ")));
    QCOMPARE(Helper::isLoginPermitted(user, now), permitted);
}

void TestLoginRuleAndCipher::cipherKnownAnswers_data()
{
    // Made with: printf '%s' "$password" | openssl enc -aes-128-cbc -K $hexkey -iv $hexkey -base64
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("sealed");
    QTest::newRow("short") << "Secret123"
                           << "eYbghMN8l/G2qatmbtCTig==";
    // AES works on 16-byte blocks and the padding adds at least one byte: 15 bytes fill one block,
    // while 16 need a second one holding only padding, hence the longer text of the next row.
    QTest::newRow("15 characters: one block") << "abcdefghijklmno"
                                              << "L3EcH3VPc8/51/K3/fmx1A==";
    QTest::newRow("16 characters: a whole padding block")
        << "abcdefghijklmnop"
        << "9WV+J40K+tfISLlliYwx3xEPjFGQmTNhjGajHwrMojQ=";
    // 14 characters but 15 bytes in UTF-8, so the result depends on how the password is encoded
    // before it is sealed.
    QTest::newRow("UTF-8") << QStringLiteral("Mot de passe é") << "t5KdMSSxvC1gzlmzwpx0OQ==";
}

void TestLoginRuleAndCipher::cipherKnownAnswers()
{
    QFETCH(QString, password);
    QFETCH(QString, sealed);
    const ScopedEnvironment key(PasswordKey::environmentVariable, QByteArray(testKey));
    QCOMPARE(Helper::encryptPassword(password), sealed);
}

void TestLoginRuleAndCipher::emptyPasswordNeedsNoKey()
{
    const ScopedEnvironment key(PasswordKey::environmentVariable, std::nullopt);
    QCOMPARE(Helper::encryptPassword(QString()), QString());
}

void TestLoginRuleAndCipher::keyRefused_data()
{
    QTest::addColumn<QString>("environmentValue");
    QTest::addColumn<QString>("installFile");
    QTest::addColumn<QString>("message");
    const QString lengthMessage = QStringLiteral(
        "La clé de chiffrement des mots de passe doit compter exactement 16 caractères ASCII.");
    QTest::newRow("missing") << none << none << "Clé de chiffrement des mots de passe absente";
    QTest::newRow("15 characters") << "abcdefghijklmno" << none << lengthMessage;
    QTest::newRow("17 characters") << "abcdefghijklmnopq" << none << lengthMessage;
    // 16 characters, but é is outside ASCII, so the right length alone does not suffice.
    QTest::newRow("not ASCII") << QStringLiteral("abcdefghijklmnoé") << none << lengthMessage;
    QTest::newRow("short in install.json")
        << none << R"({"passwordKey": "short"})" << lengthMessage;
    // A readable file without passwordKey counts as a missing key; a file that is not valid JSON
    // has its own message.
    QTest::newRow("install.json without the key") << none << R"({"other": 1})"
                                                  << "Clé de chiffrement des mots de passe absente";
    QTest::newRow("install.json unreadable") << none << "{not json"
                                             << "Fichier de configuration illisible";
}

void TestLoginRuleAndCipher::keyRefused()
{
    QFETCH(QString, environmentValue);
    QFETCH(QString, installFile);
    QFETCH(QString, message);
    QTemporaryDir folder;
    if (installFile != none) {
        // The file is flushed and closed when this block ends, before load reads it.
        QFile file(folder.filePath(QString::fromLatin1(PasswordKey::installFileName)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(installFile.toUtf8());
    }
    try {
        PasswordKey::load(optionalText(environmentValue), folder.path());
        QFAIL("the key was accepted");
    } catch (const AppException& error) {
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
        // The message must not repeat the refused key; rows without an environment value have
        // nothing to look for.
        QVERIFY(!error.message().contains(environmentValue) || environmentValue == none);
    }
}

void TestLoginRuleAndCipher::keyFromInstallFile()
{
    QTemporaryDir folder;
    // Written out instead of taken from PasswordKey::installFileName, so that changing the
    // constant makes this test fail.
    QFile file(folder.filePath(QStringLiteral("install.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"passwordKey": "abcdefghijklmnop"})");
    file.close();
    QCOMPARE(PasswordKey::load(std::nullopt, folder.path()), QByteArray(testKey));
    // An empty environment value counts as unset and falls through to the file.
    QCOMPARE(PasswordKey::load(QString(), folder.path()), QByteArray(testKey));
}

void TestLoginRuleAndCipher::environmentWinsOverInstallFile()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("install.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // This key is too short to be accepted, so the test passes only if the file's value is not
    // used.
    file.write(R"({"passwordKey": "short"})");
    file.close();
    QCOMPARE(PasswordKey::load(QStringLiteral("ponmlkjihgfedcba"), folder.path()),
        QByteArray("ponmlkjihgfedcba"));
}

AUMIRA_TEST(TestLoginRuleAndCipher)
#include "tst_login_rule_and_cipher.moc"
