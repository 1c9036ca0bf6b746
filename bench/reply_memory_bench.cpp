// The memory that a large list reply leaves behind: a reply of about 54 MB (540 case rows of
// 100 KB notes) read through the program's services into records, held 3 seconds as a tab shows
// them and then dropped, as a tab closed does. Prints the resident size before the request, at
// its peak, while the records are held, and then for a few seconds after they are gone; the
// program gives the memory back within 32 MB of before. The allocator is set up as main() sets
// it (HeapReturn::configureAllocator).
// The server answers from a process of its own, so that the memory is the program's alone. Build
// in Release and run by hand:
// QT_QPA_PLATFORM=offscreen ./bench/reply_memory_bench [rounds, 3 if not given]

#include "proc_status.h"

#include "data/models/case.h"
#include "data/models/user.h"
#include "data/services/api_service.h"
#include "data/services/heap_return.h"
#include "data/services/request_context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {
constexpr int rowCount = 540;
constexpr int noteBytes = 100 * 1000;

double rssMiB()
{
    return double(ProcStatus::kib("VmRSS:")) / 1024.0;
}

std::string replyBody()
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int i = 0; i < rowCount; ++i) {
        std::string note(noteBytes, 'a');
        for (int j = 0; j < noteBytes; j += 37)
            note[size_t(j)] = char('a' + (i + j) % 26);
        rows.push_back({ { "id", i + 1 }, { "id_client", 1 }, { "is_deleted", 0 },
            { "create_date", "2024-03-01 09:00:00" }, { "update_date", "2024-03-02 10:00:00" },
            { "userid_create", 1 }, { "resource", "person" }, { "id_resource", 12 },
            { "name", "Suivi " + std::to_string(i) }, { "description", "Suivi" },
            { "state", "open" }, { "priority", "normal" }, { "note", note } });
    }
    return nlohmann::ordered_json {
        { "type", "list" }, { "success", true }, { "message", "" }, { "data", rows }
    }.dump();
}

// Serves the reply from a child process and returns its port, 0 if it did not start. The child
// ends when this process does.
int startServerProcess()
{
    int portPipe[2];
    if (pipe(portPipe) != 0)
        return 0;
    const pid_t child = fork();
    if (child < 0)
        return 0;
    if (child == 0) {
        close(portPipe[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const std::string body = replyBody();
        httplib::Server server;
        server.Post("/objects", [&body](const httplib::Request&, httplib::Response& response) {
            // Sent as it is, like the program's server: no compression.
            response.set_content(body, "application/octet-stream");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        if (write(portPipe[1], &port, sizeof port) != sizeof port)
            std::_Exit(1);
        close(portPipe[1]);
        server.listen_after_bind();
        std::_Exit(0);
    }
    close(portPipe[1]);
    int port = 0;
    if (read(portPipe[0], &port, sizeof port) != sizeof port)
        port = 0;
    close(portPipe[0]);
    return port;
}

class BenchContext : public RequestContext
{
public:
    explicit BenchContext(QString base)
        : m_base(std::move(base))
    { }
    QString baseUrl() override { return m_base; }
    std::optional<QString> token() override { return QStringLiteral("bench"); }
    int tenant() override { return 1; }
    std::optional<User> signedInUser() override { return std::nullopt; }

private:
    QString m_base;
};

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QCoro::Task<QList<Case>> readRows(ApiService& api)
{
    try {
        co_return co_await api.getListObject<Case>(
            QStringLiteral("public.case"), QStringLiteral("1=1"), &Case::fromJson, rowCount);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The list was not read: %s\n", error.what());
        std::exit(1);
    }
}
} // namespace

int main(int argc, char* argv[])
{
    HeapReturn::configureAllocator();
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int port = startServerProcess();
    if (port == 0) {
        std::fprintf(stderr, "The server did not start\n");
        return 1;
    }
    BenchContext context(QStringLiteral("http://127.0.0.1:%1").arg(port));
    auto network = std::make_shared<QNetworkAccessManager>();
    ApiService api(&context, network);
    // A first small exchange: the connection and the network's thread exist before the count.
    runFor(200);
    for (int round = 1; round <= rounds; ++round) {
        const double before = rssMiB();
        double peak = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, rssMiB()); });
        sampler.start(5);
        QElapsedTimer clock;
        clock.start();
        std::optional<QList<Case>> rows;
        auto task = readRows(api).then([&](QList<Case> read) { rows = std::move(read); });
        while (!rows)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const qint64 readMs = clock.elapsed();
        const qsizetype read = rows->size();
        // The rows stay shown a while, as in a tab, then the tab goes.
        runFor(3000);
        const double held = rssMiB();
        sampler.stop();
        rows.reset();
        runFor(10);
        const double afterDrop = rssMiB();
        std::printf("round %d: %lld rows in %lld ms; before %.1f MiB, peak %.1f, held %.1f, "
                    "dropped %.1f",
            round, static_cast<long long>(read), static_cast<long long>(readMs), before, peak, held,
            afterDrop);
        for (int second : { 1, 3, 6 }) {
            runFor(second == 1 ? 1000 : second == 3 ? 2000 : 3000);
            std::printf(", %ds %.1f", second, rssMiB());
        }
        const struct mallinfo2 heap = mallinfo2();
        std::printf(" MiB: kept %+.1f MiB (heap in use %.1f MiB, free in heap %.1f, mapped %.1f)\n",
            rssMiB() - before, double(heap.uordblks) / 1048576.0, double(heap.fordblks) / 1048576.0,
            double(heap.hblkhd) / 1048576.0);
    }
    return 0;
}
