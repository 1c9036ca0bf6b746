// The test server under load: 32 connections, each a client of its own saving a row, or asking
// for a page of 50 rows, as fast as it is answered; the requests per second and the time of each
// request (p50, p99), against a bare cpp-httplib server over one SQLite connection doing the
// same work (parse, one transaction or one query, reply), run in turn in the same process. Build
// in Release and run by hand:
// testserver_load_bench [requests per connection, 200] [rounds, 3]

#include "demo_data.h"
#include "test_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;
// Sets the client threads in run(), the slots of its result vectors and the bare server's worker
// count, so all three change together.
constexpr int connections = 32;
// The page size of both list requests. The bare table starts with four times as many rows, 200, so
// its page is always full and LIMIT does the cutting.
constexpr int listedRows = 50;
const char* passwordKey = "benchKey12345678";

// The floor: the same work with nothing of the test server's around it.
class BareServer
{
public:
    // The table and its rows come before the routes, and the routes before the listening thread,
    // so no request can find the server half built.
    BareServer()
    {
        // An in-memory database lives only as long as its connection, so every worker shares this
        // handle.
        sqlite3_open_v2(":memory:", &m_db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        sqlite3_exec(m_db,
            "CREATE TABLE rows (id INTEGER PRIMARY KEY AUTOINCREMENT, id_client INTEGER NOT "
            "NULL, data TEXT NOT NULL)",
            nullptr, nullptr, nullptr);
        for (int i = 0; i < listedRows * 4; ++i)
            insert(Json { { "lastname", "Ligne " + std::to_string(i) }, { "id_client", 1 } });
        // Parsing and building the reply stay outside the lock; insert() takes it itself.
        m_http.Post("/save", [this](const httplib::Request& request, httplib::Response& response) {
            Json body = Json::parse(request.body);
            Json row = insert(std::move(body["object"]));
            response.set_content(
                Json { { "success", true }, { "data", row } }.dump(), "application/json");
        });
        m_http.Post("/list", [this](const httplib::Request& request, httplib::Response& response) {
            const Json body = Json::parse(request.body);
            Json rows = Json::array();
            // Texts are copied out under the lock and parsed after it, so other requests don't
            // wait for 50 parses. The copy is needed because SQLite's column pointer is valid only
            // until the next step or finalize.
            std::vector<std::string> texts;
            {
                std::lock_guard lock(m_mutex);
                sqlite3_stmt* select = nullptr;
                // Ordered by id, the page is always the 50 oldest rows, "Ligne 0" to "Ligne 49".
                // Rows added by the save runs therefore don't change the reply.
                sqlite3_prepare_v2(m_db,
                    "SELECT data FROM rows WHERE id_client IN (?, 0) ORDER BY id LIMIT ?", -1,
                    &select, nullptr);
                sqlite3_bind_int64(select, 1, 1);
                sqlite3_bind_int64(select, 2, body.value("limit", 50));
                while (sqlite3_step(select) == SQLITE_ROW)
                    texts.emplace_back(
                        reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
                sqlite3_finalize(select);
            }
            for (const std::string& text : texts)
                rows.push_back(Json::parse(text));
            response.set_content(
                Json { { "success", true }, { "data", rows } }.dump(), "application/json");
        });
        // As the test server does: each reply leaves at once, Nagle's delay off. A worker for
        // each connection: cpp-httplib holds a worker for as long as its connection is kept.
        m_http.set_tcp_nodelay(true);
        // 32 + 4 gives 36 workers. The server takes ownership of the pool.
        m_http.new_task_queue = [] { return new httplib::ThreadPool(connections + 4); };
        // Far above the requests one connection sends, so the server doesn't close it midway and
        // no reconnect gets into the timings.
        m_http.set_keep_alive_max_count(1000000);
        // The system picks a free port. Binding here, before the thread starts, means m_port is
        // known when the constructor returns.
        m_port = m_http.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until stop(), hence a thread of its own.
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        while (!m_http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: stop() ends the listening, join() waits for it to finish, and only then
    // can the database close, since handlers use it until the end.
    ~BareServer()
    {
        m_http.stop();
        m_thread.join();
        sqlite3_close(m_db);
    }
    int port() const { return m_port; }

private:
    // Must not be called with m_mutex held, as the mutex is not recursive. The stored text is made
    // before the id is set, so the id appears only in the returned row.
    Json insert(Json row)
    {
        // Held from BEGIN to COMMIT: a transaction and the last row id belong to the connection,
        // so another thread's insert in between would mix into both.
        std::lock_guard lock(m_mutex);
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(
            m_db, "INSERT INTO rows (id_client, data) VALUES (1, ?)", -1, &statement, nullptr);
        const std::string text = row.dump();
        sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
        row["id"] = sqlite3_last_insert_rowid(m_db);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return row;
    }

    sqlite3* m_db = nullptr;
    std::mutex m_mutex;
    httplib::Server m_http;
    std::thread m_thread;
    int m_port = 0;
};

struct Load
{
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    int failures = 0;
};

// `connections` clients post `body` to `path` `requests` times each, all at once.
Load run(int port, const std::string& path, const std::string& body, const std::string& token,
    int requests)
{
    // Sized before the threads start and never resized. Each thread writes only to its own slot,
    // so no lock is needed, and the slots are read after the joins.
    std::vector<std::vector<double>> times(connections);
    std::vector<int> failures(connections, 0);
    std::vector<std::thread> clients;
    // Started before the threads, so the rate also includes creating them and opening their
    // connections.
    const Clock::time_point start = Clock::now();
    for (int c = 0; c < connections; ++c) {
        // c is captured by value because the loop changes it while the threads run; the references
        // stay valid because all threads are joined before run() returns.
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            httplib::Headers headers;
            if (!token.empty())
                headers.emplace("Authorization", "Bearer " + token);
            for (int i = 0; i < requests; ++i) {
                const Clock::time_point sent = Clock::now();
                const auto reply = client.Post(path, headers, body, "application/json");
                // Recorded before the reply is checked, so failed requests count in the rate and
                // the percentiles too.
                times[c].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (!reply || reply->status != 200) {
                    ++failures[c];
                    // Prints only the first failure of each connection, with the HTTP status, or
                    // the library's error code if no reply came.
                    if (failures[c] == 1)
                        std::fprintf(stderr, "failed: %s %d\n", path.c_str(),
                            reply ? reply->status : static_cast<int>(reply.error()));
                }
            }
        });
    }
    for (std::thread& client : clients)
        client.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    Load load;
    for (int c = 0; c < connections; ++c) {
        all.insert(all.end(), times[c].begin(), times[c].end());
        load.failures += failures[c];
    }
    std::sort(all.begin(), all.end());
    load.perSecond = static_cast<double>(all.size()) / seconds;
    // With 32 x 200 = 6400 sorted times, p50 is index 3200 and p99 index 6336.
    load.p50 = all[all.size() / 2];
    load.p99 = all[all.size() * 99 / 100];
    return load;
}

void print(const char* label, const Load& load)
{
    std::printf("  %-30s %8.0f req/s   p50 %7.2f ms   p99 %7.2f ms%s\n", label, load.perSecond,
        load.p50, load.p99, load.failures ? "   (failures!)" : "");
}

// Needs at least one value. With an even number it takes the upper of the two middle ones: for 2
// rounds, the larger.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char* argv[])
{
    // Text that is not a number reads as 0 and so becomes the minimum, 10.
    const int requests = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    testserver::TestServerOptions options;
    options.passwordKey = passwordKey;
    testserver::TestServer server(options);
    const int serverPort = server.start();
    testserver::seedDemo(server, "demo1234");
    for (int i = 0; i < listedRows * 4; ++i)
        server.store().insert("person.contact",
            Json { { "lastname", "Ligne " + std::to_string(i) }, { "id_client", 1 } });
    const std::string token = server.sessions().open(1, 1);
    const std::string basePath = server.baseUrl().substr(server.baseUrl().find('/', 7));
    BareServer bare;

    const std::string save = Json {
        { "table", "person.contact" }, { "id_client", 1 },
        { "object", { { "lastname", "Nouveau" }, { "firstname", "Contact" }, { "id_client", 1 } } }
    }.dump();
    const std::string list = Json { { "table", "person.contact" }, { "condition", "" },
        { "limit", listedRows } }.dump();
    const std::string bareSave = Json {
        { "object", { { "lastname", "Nouveau" }, { "firstname", "Contact" }, { "id_client", 1 } } }
    }.dump();
    const std::string bareList = Json { { "limit", listedRows } }.dump();

    // A first short pass warms both servers and is not counted.
    run(serverPort, basePath + "/object/save", save, token, 5);
    // The empty token makes run() leave out the Authorization header.
    run(bare.port(), "/save", bareSave, {}, 5);
    std::vector<double> saveRatios, listRatios;
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d: %d connections, %d requests each\n", round, connections, requests);
        // The four runs follow one another, so the two servers never compete for the processor
        // with requests of their own.
        const Load bareSaves = run(bare.port(), "/save", bareSave, {}, requests);
        const Load saves = run(serverPort, basePath + "/object/save", save, token, requests);
        const Load bareLists = run(bare.port(), "/list", bareList, {}, requests);
        const Load lists = run(serverPort, basePath + "/objects", list, token, requests);
        print("saves, bare server", bareSaves);
        print("saves, test server", saves);
        print("lists of 50, bare server", bareLists);
        print("lists of 50, test server", lists);
        // Each ratio compares neighbouring runs of one round, so a slower spell of the machine
        // tends to affect both sides.
        saveRatios.push_back(saves.perSecond / bareSaves.perSecond);
        listRatios.push_back(lists.perSecond / bareLists.perSecond);
    }
    // 8000 against 10000 requests per second prints as 80 %; above 100 % the test server was the
    // faster.
    std::printf("test server / bare server, requests per second, median of rounds: saves %.0f %%, "
                "lists %.0f %%\n",
        100 * median(saveRatios), 100 * median(listRatios));
    return 0;
}
