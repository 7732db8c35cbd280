#pragma once
// What actually opens a checked link: the desktop's URL handler, a phone's intent, or, headless
// and in tests, a record of what would have opened. Links reach it only through Application,
// which checks them first.
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Starts opening `url` and returns at once; false when it could not even start.
    virtual bool open(const std::string& url) = 0;
};

// Remembers the links instead of opening them (headless runs, tests).
class RecordingLinkOpener : public LinkOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// The argument vector that runs `program` on `url`: the link is one argument of its own, never
// text for a shell to read.
std::vector<std::string> openerArguments(std::string_view program, std::string_view url);

// Opens links with the desktop's handler (xdg-open), started directly with posix_spawnp: no shell
// ever sees the link. The opener does not wait for the handler; a detached thread reaps it.
class DesktopLinkOpener : public LinkOpener {
public:
    explicit DesktopLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool open(const std::string& url) override;

private:
    std::string program_;
};

}  // namespace furrow
