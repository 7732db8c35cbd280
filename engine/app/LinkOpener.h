#pragma once
// What actually opens a checked link: the desktop's URL handler (backends/sdl/DesktopLinkOpener.h),
// a phone's intent, or, headless and in tests, a record of what would have opened. Links reach it only through Application,
// which checks them first.
#include <string>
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

}  // namespace furrow
