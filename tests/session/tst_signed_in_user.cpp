/*
 * Checks who counts as signed in and which tenant is current, as read through Helper and
 * currentClientId while the cases change what lies under them. The signed-in user, the user held
 * by userProvider and the root container are varied separately, which shows which of them the
 * rights and the identity depend on. A case that signs in or sets a tenant on the shared
 * environment calls signOut before it ends, because an environment reports what is left set as a
 * failure.
 */
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "test_environment.h"
#include "test_registry.h"
#include "utils/current_client_id.h"
#include "utils/helper.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {
User userWithRole(int id, const QString& key, const QString& roleName, const QStringList& rights)
{
    Role role;
    role.id = id;
    role.name = roleName;
    role.rights = rights;
    User user;
    user.id = id;
    user.key = key;
    user.lstRoles = QList<Role> { role };
    return user;
}
} // namespace

// The signed-in user and tenant belong to the root container's session: each case runs in a
// fresh TestEnvironment, so the state before any sign-in is seen whatever ran before.
class TestSignedInUser : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    // Without this reset the next init would build its environment while the previous one still
    // existed, since the assignment releases the old one only after make_unique returns.
    void cleanup() { m_env.reset(); }

    void beforeSignInIsTheAllPlaceholder();
    void menuRightsFollowTheSignedInUser();
    void currentUserFollowsTheHeldUser();
    void withoutRootContainerNobodyIsSignedIn();
    void aTestThatStaysSignedInFails();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestSignedInUser::beforeSignInIsTheAllPlaceholder()
{
    const User& user = Helper::connectedUser();
    QCOMPARE(user.key, QStringLiteral("Tous"));
    QCOMPARE(user.id, 0);
    QCOMPARE(user.idClient, 0);
    QCOMPARE(user.isDeleted, 0);
    QCOMPARE(user.useridCreate, 0);
    QCOMPARE(user.idContact, 0);
    QCOMPARE(user.active, 1);
    // Unset, which is not the same as empty: lstRoles holds no list at all rather than a list
    // without roles.
    QVERIFY(!user.email && !user.lstRoles && !user.days);
    // The creation date is present and cut to whole seconds, and the update date equals it.
    QCOMPARE(user.createDate->time().msec(), 0);
    QCOMPARE(user.updateDate, user.createDate);
    QVERIFY(!Helper::connectedUserHasPermission(QStringLiteral("menu.general")));

    // Made once: a later tenant does not change it.
    setCurrentClientId(12);
    QCOMPARE(Helper::userTous().idClient, 0);
    QCOMPARE(Helper::userTous().createDate, user.createDate);
    m_env->signOut();
}

void TestSignedInUser::menuRightsFollowTheSignedInUser()
{
    AppContainer& container = m_env->container();
    // The two users differ so that an answer tells whose rights were read: "menu.agenda" is listed
    // for the secretary and not for the administrator.
    const User secretary = userWithRole(
        5, QStringLiteral("accueil"), QStringLiteral("Secrétaire"), { "menu.agenda" });
    const User administrator
        = userWithRole(6, QStringLiteral("direction"), QStringLiteral("Admin"), {});

    // Signing in as the secretary, then showing the administrator's agenda.
    container.userProvider()->setState(secretary);
    setCurrentClientId(7);
    Helper::setConnectedUser(secretary);
    // From here the two sources disagree: userProvider holds user 6 while the signed-in user is
    // still 5.
    container.userProvider()->setState(administrator);

    QVERIFY(Helper::connectedUserHasPermission(QStringLiteral("menu.agenda")));
    QVERIFY(!Helper::connectedUserHasPermission(QStringLiteral("menu.administration")));
    QVERIFY(!Helper::connectedUserHasPermission(QStringLiteral("menu.users.management")));

    // Holding the placeholder is not a sign-out: the rights, the key and tenant 7 all stay those
    // of the sign-in.
    container.userProvider()->setState(Helper::userTous());
    QVERIFY(Helper::connectedUserHasPermission(QStringLiteral("menu.agenda")));
    QCOMPARE(Helper::connectedUser().key, QStringLiteral("accueil"));
    QCOMPARE(currentClientId(), 7);
    m_env->signOut();
}

void TestSignedInUser::currentUserFollowsTheHeldUser()
{
    // Never made the root container, so its providers are read directly and not through Helper.
    AppContainer container;
    QVERIFY(!container.userProvider()->state());
    QVERIFY(!container.currentUserProvider()->state());
    // Attached once both states have been read as empty, so it counts only what setState causes:
    // one change, without a repeat.
    QSignalSpy changes(container.currentUserProvider(), &NotifierBase::changed);
    container.userProvider()->setState(
        userWithRole(8, QStringLiteral("dr.martin"), QStringLiteral("Professionnel"), {}));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(container.currentUserProvider()->state()->key, QStringLiteral("dr.martin"));
}

void TestSignedInUser::withoutRootContainerNobodyIsSignedIn()
{
    Helper::setConnectedUser(userWithRole(5, QStringLiteral("accueil"), QStringLiteral("S"), {}));
    setCurrentClientId(7);
    // With no root container, reads fall back to the placeholder user and tenant 0, while writes
    // throw because there is no session to hold them.
    setAppContainerRef(nullptr);

    QCOMPARE(Helper::connectedUser().key, QStringLiteral("Tous"));
    QCOMPARE(currentClientId(), 0);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, setCurrentClientId(3));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, Helper::setConnectedUser(User()));

    // A new root container starts a new session.
    AppContainer next;
    setAppContainerRef(&next);
    QCOMPARE(Helper::connectedUser().key, QStringLiteral("Tous"));
    QCOMPARE(currentClientId(), 0);
    // Put back while `next` still exists; signOut then undoes the sign-in made at the start.
    setAppContainerRef(&m_env->container());
    m_env->signOut();
}

void TestSignedInUser::aTestThatStaysSignedInFails()
{
    auto inner = std::make_unique<TestEnvironment>();
    Helper::setConnectedUser(userWithRole(5, QStringLiteral("accueil"), QStringLiteral("S"), {}));
    QCOMPARE(inner->leftovers(), QStringList { QStringLiteral("a signed-in user or tenant") });
    // Applies to the next check made, which is the one inside the destruction of `inner`; Continue
    // lets this function go on afterwards. Were no check made there, the comparison after the
    // reset would pass where a failure is expected, and the test would fail.
    QEXPECT_FAIL("", "the environment reports the signed-in user left set", Continue);
    inner.reset();

    // Everything is put back all the same.
    QCOMPARE(appContainerRef(), &m_env->container());
    QCOMPARE(Helper::connectedUser().key, QStringLiteral("Tous"));
    QVERIFY(m_env->leftovers().isEmpty());
}

AUMIRA_TEST(TestSignedInUser)
#include "tst_signed_in_user.moc"
