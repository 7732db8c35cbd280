// Which links the application opens, what it opens for them, and that opening never involves a
// shell.
#include "engine/app/Application.h"
#include "backends/sdl/DesktopLinkOpener.h"
#include "engine/app/LinkPolicy.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Follows a link from the text a caller passes to what gets opened. The table tests send links
// through Application with a recording opener, and compare either the opened link or the logged
// reason for refusing it. The later tests use the desktop opener, first its argument list alone
// and then real programs started in place of the browser launcher. Log lines are shared by all
// tests in the process, so those that search for a warning clear the log first. This helper finds
// a warning containing the given text.
bool loggedWarning(std::string_view part) {
    auto lines = log::lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with("[warning]") && line.find(part) != std::string::npos;
    });
}

// One row of the table. An empty opens turns the row into a refusal, and because is then searched
// for in the warnings; for an accepted link because is not read.
struct LinkCase {
    const char* label;
    // A std::string rather than a C string, so that a link can contain a NUL. That row gives its
    // length, 21: twenty characters of link and then the NUL.
    std::string url;
    Platform platform;
    std::string opens;    // empty: refused
    std::string because;  // part of the refusal
};

// Twenty characters of address plus maxLinkLength more, so twenty over the limit. It must be
// defined before the table, which copies it during initialization.
const std::string longLink = "https://example.com/" + std::string(maxLinkLength, 'a');

const LinkCase linkCases[] = {
    {"https with path, query and fragment", "https://example.com/farm/a_b-c.d~e?x=1&y=%20#top", Platform::Linux,
     "https://example.com/farm/a_b-c.d~e?x=1&y=%20#top", ""},
    {"http", "http://example.com", Platform::Linux, "http://example.com", ""},
    {"scheme in capitals, port", "HTTPS://Example.com:8443/p", Platform::Linux, "HTTPS://Example.com:8443/p", ""},
    {"IPv6 host", "http://[2001:db8::1]:8080/", Platform::Linux, "http://[2001:db8::1]:8080/", ""},
    {"shell characters pass verbatim", "https://example.com/$(reboot);x", Platform::Linux,
     "https://example.com/$(reboot);x", ""},
    {"store link on desktop opens the web page", "market://details?id=com.furrow.tractorfarming", Platform::Linux,
     "https://play.google.com/store/apps/details?id=com.furrow.tractorfarming", ""},
    {"store link on a phone stays a store link", "market://details?id=com.furrow.tractor_farming2", Platform::Android,
     "market://details?id=com.furrow.tractor_farming2", ""},

    {"file", "file:///etc/passwd", Platform::Linux, "", "scheme 'file'"},
    {"javascript", "javascript:alert(1)", Platform::Linux, "", "scheme 'javascript'"},
    {"ftp", "ftp://example.com/x", Platform::Linux, "", "scheme 'ftp'"},
    {"custom scheme", "furrow://level/3", Platform::Android, "", "scheme 'furrow'"},
    {"intent scheme", "intent://x#Intent;end", Platform::Android, "", "scheme 'intent'"},
    {"no scheme", "example.com/page", Platform::Linux, "", "no scheme"},
    {"scheme not starting with a letter", "1http://example.com", Platform::Linux, "", "no scheme"},
    {"empty", "", Platform::Linux, "", "empty"},
    {"space", "https://exa mple.com", Platform::Linux, "", "whitespace"},
    {"newline", "https://example.com/\nrm", Platform::Linux, "", "control"},
    {"tab", "https://example.com/\t", Platform::Linux, "", "control"},
    {"NUL", std::string("https://example.com/\0x", 21), Platform::Linux, "", "control"},
    {"DEL", "https://example.com/\x7f", Platform::Linux, "", "control"},
    {"non-ASCII", "https://ex\xc3\xa4mple.com", Platform::Linux, "", "non-ASCII"},
    {"quote", "https://example.com/\"onload", Platform::Linux, "", "'\"'"},
    {"backslash", "https://example.com\\@evil.com", Platform::Linux, "", "'\\'"},
    {"broken percent escape", "https://example.com/%zz", Platform::Linux, "", "percent"},
    {"cut percent escape", "https://example.com/%2", Platform::Linux, "", "percent"},
    {"too long", longLink, Platform::Linux, "", "longer than"},
    {"user information", "https://bank.com@evil.com/", Platform::Linux, "", "user information"},
    {"no slashes", "https:example.com", Platform::Linux, "", "//"},
    {"no host", "https:///path", Platform::Linux, "", "no host"},
    {"port out of range", "https://example.com:99999/", Platform::Linux, "", "port"},
    {"port not a number", "https://example.com:80a/", Platform::Linux, "", "port"},
    {"store link without id", "market://details?id=", Platform::Linux, "", "app id"},
    {"store link with a bad id", "market://details?id=com.x/../y", Platform::Linux, "", "app id"},
    {"store link with more after the id", "market://details?id=com.x&referrer=y", Platform::Android, "", "app id"},
    {"store search", "market://search?q=tractor", Platform::Android, "", "market://details?id="},
};

TEST(LinkTest, OpensOnlyWebAndStoreLinksAndLogsEveryRefusal) {
    for (const LinkCase& c : linkCases) {
        SCOPED_TRACE(c.label);
        // Cleared for each row, otherwise the warning of an earlier refusal could satisfy this
        // one.
        log::clear();
        RecordingLinkOpener opener;
        Application app(opener, c.platform);
        const bool opened = app.openLink(c.url);
        if (c.opens.empty()) {
            EXPECT_FALSE(opened);
            // The message after << is evaluated only when the check fails, and then the list has a
            // first element to print.
            EXPECT_TRUE(opener.opened.empty()) << opener.opened.front();
            EXPECT_TRUE(loggedWarning("link refused")) << "a refusal leaves a log line";
            EXPECT_TRUE(loggedWarning(c.because)) << resolveLink(c.url, app.storeLinks()).refusal;
        } else {
            EXPECT_TRUE(opened) << resolveLink(c.url, app.storeLinks()).refusal;
            // Comparing the whole list also proves that the link was opened once and nothing else
            // with it.
            EXPECT_EQ(opener.opened, std::vector<std::string>{c.opens});
        }
    }
}

TEST(LinkTest, RefusalLogLineKeepsControlCharactersOutOfTheLog) {
    log::clear();
    RecordingLinkOpener opener;
    Application app(opener, Platform::Linux);
    // Written out raw, the line break would start a new log line that looks like a genuine error
    // entry.
    app.openLink("javascript:x\n[error] forged line");
    for (const std::string& line : log::lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The line break, character 10, must appear as the four visible characters \x0a, with the rest
    // of the text following on the same line.
    EXPECT_TRUE(loggedWarning("\\x0a[error] forged line"));
}

TEST(LinkTest, StorePageUsesTheApplicationId) {
    RecordingLinkOpener opener;
    Application app(opener, Platform::Linux);
    // The identifier an application has before anyone sets one, which is also the id in the store
    // links of the table above.
    EXPECT_EQ(app.identifier(), "com.furrow.tractorfarming");
    app.setIdentifier("org.example.other_game");
    app.setIdentifier("bad id; rm -rf");  // refused, the old one stays
    EXPECT_EQ(app.identifier(), "org.example.other_game");
    // The store page is built from the identifier at the time of the call, so it shows the id set
    // last and accepted.
    EXPECT_TRUE(app.openStorePage());
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.example.other_game"});
}

// The list holds the program and then the whole link as a single element. Spaces, semicolons and
// $( ) stay ordinary characters because nothing splits or expands them.
TEST(LinkTest, DesktopOpenerPassesTheLinkAsOneArgument) {
    EXPECT_EQ(openerArguments("xdg-open", "https://example.com/a b;c$(d)"),
              (std::vector<std::string>{"xdg-open", "https://example.com/a b;c$(d)"}));
}

// Runs a real program in place of xdg-open: `touch` makes a file named by its one argument. A
// shell would have split the name at the space and run the command after ';'.
TEST(LinkTest, DesktopOpenerStartsTheProgramWithoutAShell) {
    // The process id keeps runs going on at the same time apart, and remove_all clears what an
    // earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("furrow-opener-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A shell would make several files from this, among them "a", "b", "injected" and "injected2".
    // Passed as one argument it is one file name.
    const std::string name = "a b;touch injected;$(touch injected2)";

    // The program runs in our working directory: make it the test's, so a shell's stray files land
    // there too and are seen.
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    DesktopLinkOpener opener("touch");
    const bool started = opener.open((dir / name).string());
    // open() returns once the program is started, not when it has finished, so the file is awaited
    // for up to 500 times 10 ms, five seconds. If the start failed there is no wait.
    for (int i = 0; started && i < 500 && !fs::exists(dir / name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time for anything else it might make
    // Restored before the ASSERT, which leaves the test at once on failure and would otherwise
    // leave later tests in this directory.
    fs::current_path(previous);
    ASSERT_TRUE(started);

    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(dir)) made.push_back(entry.path().filename().string());
    // The full listing is compared, so a stray file fails the test as surely as a missing one.
    EXPECT_EQ(made, std::vector<std::string>{name});
    fs::remove_all(dir);
}

TEST(LinkTest, DesktopOpenerReportsAMissingProgramAndRefusesOptionLikeArguments) {
    log::clear();
    DesktopLinkOpener missing("furrow-no-such-program");
    // A program that cannot be found is already reported by open() itself, as false and a warning,
    // although the program runs as a separate process.
    EXPECT_FALSE(missing.open("https://example.com"));
    EXPECT_TRUE(loggedWarning("could not start furrow-no-such-program"));

    // The program `true` exists and succeeds whatever it is given, so the false for "--help" comes
    // from the opener. An argument starting with a dash could be taken by the program as an option
    // instead of a link.
    DesktopLinkOpener opener("true");
    EXPECT_FALSE(opener.open("--help"));
    EXPECT_TRUE(opener.open("https://example.com"));
}

}  // namespace
}  // namespace furrow
