// Kills the game with SIGKILL at random moments while it saves its preferences, again and again,
// and checks after every kill that the store opens as it is and holds every save the game
// reported: exactly the state after the last committed save, nothing half-written.
//
//   furrow_kill_torture --furrow PATH --script saving.lua --kills N [--seed S] [--dir DIR]
#include "engine/log/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Preferences.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>

namespace {

namespace fs = std::filesystem;
using Stored = std::variant<int, float, std::string>;

// What saving.lua's store holds after its save number `n` has committed, built one save at a time.
struct Model {
    int last = 0;
    std::map<std::string, Stored> values;

    void advanceTo(int n) {
        for (; last < n;) {
            const int m = ++last;
            values["counter"] = m;
            values["k" + std::to_string(m % 37)] = m;
            values["s" + std::to_string(m % 11)] = std::string(static_cast<std::size_t>(m % 300), 'x') + std::to_string(m);
            values["f"] = static_cast<float>(m + 0.5);
            if (m % 13 == 0) values.erase("k" + std::to_string((m + 5) % 37));
        }
    }
};

struct Options {
    std::string furrow;
    std::string script;
    int kills = 40;
    std::uint64_t seed = std::random_device{}();
    fs::path dir;
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--furrow") o.furrow = value;
        else if (name == "--script") o.script = value;
        else if (name == "--kills") o.kills = std::atoi(value.c_str());
        else if (name == "--seed") o.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (name == "--dir") o.dir = value;
        else return std::nullopt;
    }
    if (o.furrow.empty() || o.script.empty() || o.kills < 1) return std::nullopt;
    if (o.dir.empty()) o.dir = fs::temp_directory_path() / ("furrow-kill-torture-" + std::to_string(getpid()));
    return o;
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child start(const Options& o) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    Child child{fork(), fds[0]};
    if (child.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string data = o.dir.string();
        execl(o.furrow.c_str(), o.furrow.c_str(), "--headless", "--log-level", "error", "--script", o.script.c_str(),
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return child;
}

// Reads whole lines from the child until `lines` have come or it ends; gives the last number read.
int readReports(Child& child, int lines, std::string& pending, int last, bool& ended) {
    char buffer[256];
    while (lines > 0) {
        pollfd p{child.out, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) { ended = true; return last; }
        const ssize_t n = read(child.out, buffer, sizeof buffer);
        if (n <= 0) { ended = true; return last; }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            last = std::atoi(pending.substr(0, end).c_str());
            pending.erase(0, end + 1);
            --lines;
        }
    }
    return last;
}

// Checks the store against the model after save `n`; prints what differs.
bool matches(const furrow::Preferences& prefs, const Model& model) {
    bool ok = true;
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "kill torture: after save %d: %s\n", model.last, what.c_str());
        ok = false;
    };
    for (const auto& [key, value] : model.values) {
        if (!prefs.has(key)) { fail("key " + key + " is missing"); continue; }
        if (const int* i = std::get_if<int>(&value); i && prefs.getInt(key, -1) != *i) fail("int " + key + " differs");
        if (const float* f = std::get_if<float>(&value);
            f && std::bit_cast<std::uint32_t>(prefs.getFloat(key, -1)) != std::bit_cast<std::uint32_t>(*f))
            fail("float " + key + " differs");
        if (const auto* s = std::get_if<std::string>(&value); s && prefs.getString(key) != *s) fail("string " + key + " differs");
    }
    for (int j = 0; j < 37; ++j) {
        const std::string key = "k" + std::to_string(j);
        if (prefs.has(key) && !model.values.contains(key)) fail("deleted key " + key + " is back");
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: furrow_kill_torture --furrow PATH --script FILE --kills N [--seed S] [--dir DIR]\n");
        return 2;
    }
    const Options& o = *options;
    std::error_code ec;
    fs::remove_all(o.dir, ec);
    furrow::log::setConsoleLevel(furrow::log::Level::Error);
    std::mt19937_64 random(o.seed);
    std::printf("kill torture: %d kills, seed %llu\n", o.kills, static_cast<unsigned long long>(o.seed));

    Model model;
    int reported = 0, failures = 0;
    long totalReports = 0;
    const auto began = std::chrono::steady_clock::now();
    for (int round = 1; round <= o.kills && failures == 0; ++round) {
        Child child = start(o);
        if (child.pid < 0) { std::perror("fork"); return 1; }
        // Some kills land while the game starts and opens the store, most among its saves.
        const int lines = std::uniform_int_distribution<int>(0, 12)(random);
        std::string pending;
        bool ended = false;
        const int before = reported;
        reported = readReports(child, lines, pending, reported, ended);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        reported = readReports(child, 1 << 30, pending, reported, ended);  // what was printed before the kill
        close(child.out);
        totalReports += reported - before;
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "kill torture: the game ended by itself (status %d) before kill %d\n", status, round);
            ++failures;
            break;
        }

        furrow::log::clear();
        furrow::Preferences prefs(furrow::preferencesFile(o.dir));
        const int counter = prefs.getInt("counter", 0);
        if (!prefs.movedAsideFile().empty() || !prefs.isPersistent()) {
            std::fprintf(stderr, "kill torture: kill %d: the store did not open as it was\n", round);
            ++failures;
        } else if (counter != reported && counter != reported + 1) {
            // The save in flight may have committed before the kill; no other value is right.
            std::fprintf(stderr, "kill torture: kill %d: reported save %d, store holds %d\n", round, reported, counter);
            ++failures;
        } else {
            model.advanceTo(counter);
            reported = counter;
            if (!matches(prefs, model)) ++failures;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("kill torture: %s; %d saves reached the store, %ld reported inside the kill window, %.1f s\n",
                failures == 0 ? "every reported save is there" : "FAILED", model.last, totalReports, seconds);
    if (failures == 0) fs::remove_all(o.dir, ec);
    return failures == 0 ? 0 : 1;
}
