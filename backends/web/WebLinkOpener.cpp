// The browser build's link opener: the page opens the link in a new tab with window.open (the
// desktop's starts xdg-open; see backends/sdl/DesktopLinkOpener.h). The link goes to the page as
// a string argument, never as code.
#include "backends/sdl/DesktopLinkOpener.h"

#include "engine/app/LinkPolicy.h"
#include "engine/log/Log.h"

#include <emscripten.h>

namespace furrow {

std::vector<std::string> openerArguments(std::string_view program, std::string_view url) {
    return {std::string(program), std::string(url)};
}

bool DesktopLinkOpener::open(const std::string& url) {
    if (url.empty() || url.front() == '-') {
        log::warn("link opener: refused '{}': not a link", printableForLog(url));
        return false;
    }
    const int opened = EM_ASM_INT({
        try {
            var w = window.open(UTF8ToString($0), "_blank", "noopener");
            return w === null ? 0 : 1;
        } catch (e) {
            return 0;
        }
    }, url.c_str());
    // With "noopener" window.open returns null even when the tab opened; only a throw is a failure.
    (void)opened;
    return true;
}

}  // namespace furrow
