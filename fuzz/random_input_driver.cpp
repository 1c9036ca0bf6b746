// Runs a fuzz target without libFuzzer: inputs made by mutating the seed files given on the
// command line, for a fixed time or number of runs. A fault ends the process as it would under
// libFuzzer (an abort, an uncaught exception, a sanitizer report).
//
//   <target> [--seconds N] [--runs N] [--seed N] seed-file...

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::string;

// Pieces that reach the interesting roads quickly: nesting, keywords, quotes, numbers.
const std::vector<Bytes> dictionary { "[", "]", "{", "}", "\"", "'", ":", ",", "(", ")", "\\",
    "null", "true", "false", "1e999", "-0", "9223372036854775807", " AND ", " OR ", "NOT ",
    " ORDER BY ", " IN (", " BETWEEN ", " LIKE ", " IS NULL", "\xC3", "\xC3\xA9",
    "\"data\":", "\"success\":", "\"message\":\"\"", "\"type\":\"x\"" };

class Mutator
{
public:
    explicit Mutator(std::uint64_t seed)
        : m_random(seed)
    { }

    Bytes mutate(Bytes input)
    {
        const int steps = 1 + below(8);
        for (int i = 0; i < steps; ++i)
            step(input);
        if (input.size() > 1 << 20)
            input.resize(1 << 20);
        return input;
    }

private:
    std::size_t below(std::size_t bound)
    {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(m_random);
    }
    int below(int bound) { return static_cast<int>(below(static_cast<std::size_t>(bound))); }

    void step(Bytes& input)
    {
        const std::size_t at = below(input.size() + 1);
        switch (below(7)) {
        case 0: // flip a byte
            if (!input.empty())
                input[below(input.size())] = static_cast<char>(below(256));
            break;
        case 1: // insert a random byte
            input.insert(at, 1, static_cast<char>(below(256)));
            break;
        case 2: // insert a dictionary piece
            input.insert(at, dictionary[below(dictionary.size())]);
            break;
        case 3: // erase a run
            if (!input.empty())
                input.erase(below(input.size()), 1 + below(std::size_t(16)));
            break;
        case 4: { // repeat a chunk many times: deep nesting, long lists
            if (input.empty())
                break;
            const std::size_t from = below(input.size());
            const Bytes chunk = input.substr(from, 1 + below(std::size_t(8)));
            Bytes repeated;
            const std::size_t times = 1 + below(std::size_t(4000));
            for (std::size_t i = 0; i < times; ++i)
                repeated += chunk;
            input.insert(at, repeated);
            break;
        }
        case 5: // cut the end
            input.resize(below(input.size() + 1));
            break;
        default: // copy a chunk elsewhere
            if (!input.empty()) {
                const std::size_t from = below(input.size());
                input.insert(at, input.substr(from, 1 + below(std::size_t(32))));
            }
            break;
        }
    }

    std::mt19937_64 m_random;
};

Bytes readFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void run(const Bytes& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

int main(int argc, char* argv[])
{
    double seconds = 5;
    std::uint64_t maxRuns = 0;
    std::uint64_t seed = std::random_device {}();
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (argument == "--runs" && i + 1 < argc)
            maxRuns = std::strtoull(argv[++i], nullptr, 10);
        else if (argument == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            corpus.push_back(readFile(argv[i]));
    }
    if (corpus.empty())
        corpus.emplace_back();
    std::cout << "seed " << seed << ", " << corpus.size() << " seed inputs" << std::endl;

    Mutator mutator(seed);
    std::uint64_t runs = 0;
    for (const Bytes& input : corpus) {
        run(input);
        ++runs;
    }
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
    std::mt19937_64 pick(seed ^ 0x9e3779b97f4a7c15ULL);
    while ((maxRuns == 0 || runs < maxRuns)
        && (maxRuns != 0 || std::chrono::steady_clock::now() < deadline)) {
        const Bytes& base
            = corpus[std::uniform_int_distribution<std::size_t>(0, corpus.size() - 1)(pick)];
        run(mutator.mutate(base));
        ++runs;
        if (runs % 1000000 == 0)
            std::cout << runs << " runs" << std::endl;
    }
    std::cout << "done: " << runs << " runs, no fault" << std::endl;
    return 0;
}
