// aumira-testserver: serves the program's API on 127.0.0.1 for trying the client locally.
//
//   aumira-testserver [--port N] [--db FILE] [--key KEY] [--demo] [--lose-write-replies]
//                     [--refuse-bill-line DESCRIPTION]
//
// --port   the port to listen on (8080; 0 picks a free one)
// --db     the SQLite file to keep the rows in (a fresh in-memory database when absent)
// --key    the 16-character password key; AUMIRA_PASSWORD_KEY when not given
// --demo   seeds the demo tenant into an empty database (a database with rows keeps them); its
//          users sign in with the password in AUMIRA_DEMO_PASSWORD
// --lose-write-replies  a fault for trying the client: every save (/object/save, /objects/save)
//          is stored, then its connection is closed before the reply
// --refuse-bill-line  a fault for trying the client: every bill line of that description is
//          refused (500), and with it the save of its bill

#include "demo_data.h"
#include "test_server.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct Arguments
{
    int port = 8080;
    std::string database = ":memory:";
    std::string key;
    bool demo = false;
    bool loseWriteReplies = false;
    std::optional<std::string> refusedBillLine;
};

std::optional<Arguments> parseArguments(int argc, char* argv[])
{
    Arguments arguments;
    if (const char* key = std::getenv("AUMIRA_PASSWORD_KEY"))
        arguments.key = key;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--demo") {
            arguments.demo = true;
            continue;
        }
        if (option == "--lose-write-replies") {
            arguments.loseWriteReplies = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[++i];
        if (option == "--port") {
            try {
                arguments.port = std::stoi(value);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        } else if (option == "--db") {
            arguments.database = value;
        } else if (option == "--key") {
            arguments.key = value;
        } else if (option == "--refuse-bill-line") {
            arguments.refusedBillLine = value;
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::cerr << "usage: aumira-testserver [--port N] [--db FILE] [--key KEY] [--demo]"
                     " [--lose-write-replies] [--refuse-bill-line DESCRIPTION]\n";
        return 2;
    }
    if (arguments->key.empty()) {
        std::cerr << "aumira-testserver: no password key (--key or AUMIRA_PASSWORD_KEY)\n";
        return 2;
    }

    // SIGINT and SIGTERM are waited for below rather than handled asynchronously.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        testserver::TestServerOptions options;
        options.databasePath = arguments->database;
        options.passwordKey = arguments->key;
        testserver::TestServer server(options);
        if (arguments->demo) {
            const char* password = std::getenv("AUMIRA_DEMO_PASSWORD");
            if (!password || !*password) {
                std::cerr << "aumira-testserver: --demo needs AUMIRA_DEMO_PASSWORD\n";
                return 2;
            }
            if (!testserver::seedDemoIfEmpty(server, password))
                std::cout << "aumira-testserver: the database holds rows; the demo is not seeded"
                          << std::endl;
        }
        if (arguments->loseWriteReplies)
            server.loseRepliesAfterWrites();
        if (arguments->refusedBillLine)
            server.context().faults.refuseNextRow({ "product.item_resource", "description",
                *arguments->refusedBillLine, 500, "Ligne refusée", true });
        server.start(arguments->port);
        std::cout << "aumira-testserver: listening on " << server.baseUrl() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    } catch (const std::exception& error) {
        std::cerr << "aumira-testserver: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
