/*
 * Decides whether a link may be opened and which text is handed on. resolveLink checks the length
 * and every character first, then the scheme, then what follows it: a host and port for web links,
 * an app id for store links. The later steps can therefore slice the text without looking for
 * spaces or non-ASCII bytes again. A check that fails ends in a LinkDecision with a reason and no
 * url.
 */
#include "engine/app/LinkPolicy.h"

#include <fmt/format.h>

#include <cassert>

namespace furrow {
namespace {

// These helpers compare ASCII ranges directly, so their results do not depend on the locale.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Unreserved, reserved and '%' (RFC 3986); quotes, angle brackets, braces, '|', '\', '^' and '`'
// are not link characters.
bool isLinkChar(char c) {
    if (isAlpha(c) || isDigit(c)) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

LinkDecision refuse(std::string reason) { return {{}, std::move(reason)}; }

// "host", "host:port" or "[v6]:port"; user information is refused (it only serves to disguise
// where a link goes).
std::string checkAuthority(std::string_view authority) {
    // Each text returned completes a sentence that starts with "the web link"; an empty one means
    // the authority is accepted.
    if (authority.empty()) return "has no host";
    if (authority.find('@') != std::string_view::npos) return "carries user information before the host";
    std::string_view host = authority, port;
    if (host.front() == '[') {
        const auto close = host.find(']');
        // A close of 1 is the empty pair [].
        if (close == std::string_view::npos || close == 1) return "has a broken IPv6 host";
        for (char c : host.substr(1, close - 1))
            if (!isHex(c) && c != ':' && c != '.') return "has a broken IPv6 host";
        std::string_view rest = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return "has a broken IPv6 host";
            port = rest.substr(1);
            if (port.empty()) return "has an empty port";
        }
    } else {
        // Splits at the first colon, so in a:80:90 the port is 80:90 and fails the digit check.
        if (const auto colon = host.find(':'); colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            if (port.empty()) return "has an empty port";
        }
        if (host.empty()) return "has no host";
        for (char c : host)
            if (!isAlpha(c) && !isDigit(c) && c != '.' && c != '-') return "has a host with characters hosts cannot have";
    }
    if (!port.empty()) {
        // Five digits at most keep value at or below 99999, so it cannot overflow. 00080 passes as
        // 80, while 000080 is too long.
        if (port.size() > 5) return "has a port out of range";
        unsigned value = 0;
        for (char c : port) {
            if (!isDigit(c)) return "has a port that is not a number";
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value == 0 || value > 65535) return "has a port out of range";
    }
    return {};
}

}  // namespace

bool isValidAppId(std::string_view id) {
    if (id.empty() || id.size() > maxAppIdLength) return false;
    for (char c : id)
        if (!isAlpha(c) && !isDigit(c) && c != '.' && c != '_') return false;
    return true;
}

std::string storeWebPage(std::string_view appId) {
    // The id goes into the address unescaped, which works because a valid id holds no character
    // with a meaning in a query.
    assert(isValidAppId(appId));
    return fmt::format("https://play.google.com/store/apps/details?id={}", appId);
}

LinkDecision resolveLink(std::string_view url, StoreLinks storeLinks) {
    if (url.empty()) return refuse("the link is empty");
    if (url.size() > maxLinkLength)
        return refuse(fmt::format("the link is longer than {} characters", maxLinkLength));
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
        const auto byte = static_cast<unsigned char>(url[i]);
        if (byte <= 0x20 || byte == 0x7f) return refuse("the link contains whitespace or control characters");
        if (byte >= 0x80) return refuse("the link contains non-ASCII characters (percent-encode them)");
        if (!isLinkChar(url[i])) return refuse(fmt::format("the link contains '{}', which links cannot carry", url[i]));
        // Two hex digits must follow: %2F passes, while %zz, or %2 at the end of the link, does
        // not.
        if (url[i] == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return refuse("the link has a broken percent escape");
    }

    // Without a colon the scheme stays empty and is refused before colon + 1 is used.
    const auto colon = url.find(':');
    std::string_view scheme = colon == std::string_view::npos ? std::string_view{} : url.substr(0, colon);
    bool schemeOk = !scheme.empty() && isAlpha(scheme.front());
    for (char c : scheme) schemeOk = schemeOk && (isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.');
    // A well-formed scheme is not yet an allowed one: example.com:80 gets past this line with the
    // scheme example.com and is refused at the end.
    if (!schemeOk) return refuse("the link has no scheme (write http://, https:// or market://)");
    const std::string_view rest = url.substr(colon + 1);

    if (equalsIgnoringCase(scheme, "http") || equalsIgnoringCase(scheme, "https")) {
        if (!rest.starts_with("//")) return refuse("a web link must continue with // and a host after its scheme");
        const std::string_view afterSlashes = rest.substr(2);
        // Takes example.com:8080 from example.com:8080/a?b; with none of the three characters, all
        // that is left is the authority.
        const std::string_view authority = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
        if (auto problem = checkAuthority(authority); !problem.empty()) return refuse("the web link " + problem);
        return {std::string(url), {}};
    }

    if (equalsIgnoringCase(scheme, "market")) {
        constexpr std::string_view prefix = "//details?id=";
        if (!rest.starts_with(prefix)) return refuse("a store link must read market://details?id=<app id>");
        // Everything after the prefix counts as the id, so an extra parameter such as &x=1 makes
        // it invalid.
        const std::string_view id = rest.substr(prefix.size());
        if (!isValidAppId(id))
            return refuse(fmt::format("the store link's app id '{}' is not valid (letters, digits, '.' and '_' only)",
                                      printableForLog(id, 80)));
        if (storeLinks == StoreLinks::WebPage) return {storeWebPage(id), {}};
        return {fmt::format("market://details?id={}", id), {}};
    }

    return refuse(fmt::format("the scheme '{}' is not allowed (only http, https and market links open)",
                              printableForLog(scheme, 40)));
}

std::string printableForLog(std::string_view text, std::size_t maxLength) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tested before a character is added, and an escape adds four, so the result can pass the
        // limit: with a limit of 80, an escape at 79 gives 83, and the dots make it 86.
        if (out.size() >= maxLength) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so \x0a in the log stands for a byte and cannot be text
        // that was typed that way.
        if (byte < 0x20 || byte >= 0x7f || byte == '\\') out += fmt::format("\\x{:02x}", byte);
        else out += text[i];
    }
    return out;
}

}  // namespace furrow
