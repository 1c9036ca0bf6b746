#pragma once

#include "json_reading.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace testserver {

// A reply given in place of the normal handling.
struct ScriptedReply
{
    int status = 500;
    std::string body;
    std::string contentType = "application/json";
};

// A call whose connection fails instead of carrying a whole reply.
struct ConnectionFault
{
    enum class Kind {
        // Closed before any byte of a reply.
        DropBeforeReply,
        // Closed after the status, the headers and part of the body they announce.
        DropMidReply,
        // Status 200 and headers, then one byte of body every `interval`, never ending.
        Trickle,
        // The call is handled as usual (what it writes is stored), then the connection is closed
        // before any byte of its reply: a reply lost after the write.
        WriteThenDrop,
    };
    Kind kind = Kind::DropBeforeReply;
    std::chrono::milliseconds interval { 0 };
};

// What happens to one call: a pause before it is handled, and optionally a scripted reply or a
// connection fault in place of the handler (or after it, for WriteThenDrop).
struct ScriptedCall
{
    std::chrono::milliseconds delay { 0 };
    std::optional<ScriptedReply> reply;
    std::optional<ConnectionFault> fault;
    // Waits, after its delay, until the test releases it (release) or the server stops.
    bool held = false;
};

// What a call carried, as tests inspect it.
struct SeenCall
{
    std::string body;
    std::optional<std::string> authorization;
    std::optional<std::string> idempotencyKey;
};

// A row that a save would write, refused in its place (the save's transaction keeps none of its
// rows): the next row of `table` whose text under `key` is `value`.
struct RowRefusal
{
    std::string table;
    std::string key;
    std::string value;
    int status = 500;
    std::string reason;
    // Kept for every such row, not only the next one.
    bool everyRow = false;
};

// Lets tests make the next calls to a path slow or failing, and counts and keeps the calls per
// path. Paths are those after the server's base path ("/objects"). Safe across worker threads.
class FaultInjector
{
public:
    // Queues `call` for the next `count` calls to `path`.
    void scriptNext(const std::string& path, const ScriptedCall& call, int count = 1);
    // Makes `call` what happens to every call to `path` that has no step queued.
    void scriptEvery(const std::string& path, const ScriptedCall& call);
    // Drops the steps queued for `path` and its standing step: its calls are answered as usual.
    void clearScripts(const std::string& path);
    // Counts and keeps a call to `path`, and takes the step queued for it, if any (else the
    // standing one).
    std::optional<ScriptedCall> take(const std::string& path, SeenCall seen);
    int callCount(const std::string& path) const;
    // How many calls reached a path that contains `part`.
    int callCountContaining(const std::string& part) const;
    // Marks the end of a delayed call's pause: its reply is made and sent now.
    void endDelay(const std::string& path);
    // How many delayed calls to `path` have ended their pause.
    int endedDelays(const std::string& path) const;
    std::optional<SeenCall> lastCall(const std::string& path) const;
    // The last calls to `path`, oldest first: at most keptCalls of them.
    std::deque<SeenCall> recentCalls(const std::string& path) const;
    static constexpr std::size_t keptCalls = 16;

    // Queues a refusal of one row that a save writes (see RowRefusal).
    void refuseNextRow(const RowRefusal& refusal);
    // Takes the refusal queued for `row` of `table`, if any.
    std::optional<RowRefusal> takeRowRefusal(const std::string& table, const Json& row);

    // Waits `delay`, or less when the server stops. False when cut short.
    bool pause(std::chrono::milliseconds delay);
    // Waits until a release of `path` is there and takes it; false when the server stops first.
    bool awaitRelease(const std::string& path);
    // Lets one held call to `path` go on, now or when it comes.
    void release(const std::string& path);
    // Wakes every pause, and makes later ones return at once.
    void interrupt();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_interrupted = false;
    std::map<std::string, std::deque<ScriptedCall>> m_scripts;
    std::map<std::string, ScriptedCall> m_standing;
    std::map<std::string, int> m_counts;
    std::map<std::string, int> m_endedDelays;
    std::map<std::string, int> m_releases;
    std::map<std::string, std::deque<SeenCall>> m_recentCalls;
    std::deque<RowRefusal> m_rowRefusals;
};

} // namespace testserver
