#pragma once
// Which links the game may open, and what it opens for them. Only web pages (http, https) and
// store pages (market) leave the game; everything else is refused, because a link may come from
// a scene file or a server and must never reach a local file, a script or another app's scheme.
#include <cstddef>
#include <string>
#include <string_view>

namespace furrow {

// How store links open: by the phone's store app, or as the store's web page where there is none.
enum class StoreLinks { Native, WebPage };

struct LinkDecision {
    std::string url;      // what to open; empty when refused
    std::string refusal;  // why the link was refused; empty when allowed
    bool allowed() const { return refusal.empty(); }
};

constexpr std::size_t maxLinkLength = 2048;
constexpr std::size_t maxAppIdLength = 255;

// Checks `url` strictly: printable ASCII only (no whitespace or control characters), characters
// that links may carry, well-formed percent escapes, at most maxLinkLength, and one of the
// schemes http://host..., https://host... or market://details?id=<app id>.
LinkDecision resolveLink(std::string_view url, StoreLinks storeLinks);

// An application id: letters, digits, '.' and '_', at most maxAppIdLength characters.
bool isValidAppId(std::string_view id);

// The store's web page for an application id (the id must be valid).
std::string storeWebPage(std::string_view appId);

// `text` made safe for one log line: control and non-ASCII bytes escaped, long text cut.
std::string printableForLog(std::string_view text, std::size_t maxLength = 200);

}  // namespace furrow
