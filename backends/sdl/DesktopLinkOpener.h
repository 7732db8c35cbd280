#pragma once
// The desktop's link opener: the engine's LinkOpener backed by the desktop's URL handler.
#include "engine/app/LinkOpener.h"

#include <string>
#include <string_view>
#include <vector>

namespace furrow {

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
