#include "test_registry.h"

#include "data/services/ended_session_reply.h"
#include "data/services/request_failure.h"
#include "data/services/write_action.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using End = WriteAction::End;

// An attempt that ends as `end` and counts its sending in `sent`.
WriteAction::MakeAttempt attemptEnding(std::shared_ptr<End> end, std::shared_ptr<int> sent,
    std::shared_ptr<std::optional<int>> earlier = {})
{
    return [end, sent, earlier](std::optional<int> earlierId) {
        if (earlier)
            *earlier = earlierId;
        return [end, sent](WriteKey) -> QCoro::Task<WriteAction::Outcome> {
            ++*sent;
            co_return WriteAction::Outcome { *end, std::optional<int>(41) };
        };
    };
}

} // namespace

// A save whose reply was lost, sent again while the session ended and answered as a reply of
// that ended session: nothing tells whether the first sending was stored, so the action keeps
// it, and the next save first learns its fate and then updates the row it stored.
class TestWriteActionEndedSession : public QObject
{
    Q_OBJECT

private slots:
    void anEndedSessionsReplyLeavesTheLostAttemptPending()
    {
        QCOMPARE(WriteAction::endOf(RequestFailure::fromException(EndedSessionReply())),
            End::sessionRefused);

        WriteAction action;
        auto firstEnd = std::make_shared<End>(End::unconfirmed);
        auto firstSent = std::make_shared<int>(0);
        QCOMPARE(
            QCoro::waitFor(action.send(attemptEnding(firstEnd, firstSent))).end, End::unconfirmed);
        const WriteKey key = action.key();

        // Sent again under the ended session's token: not a refusal of the save.
        *firstEnd = WriteAction::endOf(RequestFailure::fromException(EndedSessionReply()));
        auto secondSent = std::make_shared<int>(0);
        QCOMPARE(QCoro::waitFor(action.send(attemptEnding(firstEnd, secondSent))).end,
            End::sessionRefused);
        QCOMPARE(*secondSent, 0);
        QVERIFY(action.isUnconfirmed());
        QCOMPARE(action.key(), key);

        // The new session: the lost attempt turns out stored, the next one updates its row.
        *firstEnd = End::confirmed;
        auto earlier = std::make_shared<std::optional<int>>();
        auto thirdEnd = std::make_shared<End>(End::confirmed);
        auto thirdSent = std::make_shared<int>(0);
        QCOMPARE(QCoro::waitFor(action.send(attemptEnding(thirdEnd, thirdSent, earlier))).end,
            End::confirmed);
        QCOMPARE(*thirdSent, 1);
        QCOMPARE(*earlier, std::optional<int>(41));
        QVERIFY(!action.isUnconfirmed());
    }
};

AUMIRA_TEST(TestWriteActionEndedSession)

#include "tst_write_action_ended_session.moc"
