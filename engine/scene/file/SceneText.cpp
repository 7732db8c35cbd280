/*
 * Words the messages about scene files and finds the place in the text that each one concerns.
 * locate() follows a JSON pointer through the raw text with TextWalker and gives a byte offset,
 * which lineAndColumn() turns into the numbers that SceneError::format() prints. The walker
 * reports no errors: on broken text it stops early, and locate() settles for the deepest value it
 * reached. Apart from that, closestMatch() picks the candidate nearest to a misspelt word, and
 * didYouMean() makes it a hint to append to a message.
 */
#include "engine/scene/file/SceneText.h"

#include "engine/scene/SceneFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace furrow {

// ================================================================ messages

std::string SceneError::format() const {
    std::string out = file;
    // Lines count from 1, so a line of 0 means the place is unknown and leaves both numbers out.
    if (line > 0) out += fmt::format(":{}:{}", line, column);
    out += ": ";
    if (!pointer.empty()) out += pointer + ": ";
    out += message;
    if (!context.empty()) out += " (" + context + ")";
    return out;
}

std::string formatErrors(const std::vector<SceneError>& errors) {
    std::string out;
    // The separator goes before every error but the first, so the text has no newline at its end.
    for (const SceneError& e : errors) out += (out.empty() ? "" : "\n") + e.format();
    return out;
}

namespace {

// Levenshtein distance, ignoring case, with one row of the table kept: "Positon" against
// "position" gives 1, for the missing letter.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left, saved because row[j - 1] has been overwritten by the time
        // it is needed.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string closestMatch(std::string_view word, const std::vector<std::string>& candidates) {
    // Longer words may differ more: 6 letters allow 2 edits, 12 letters allow 4. Starting
    // bestDistance one above the limit makes the single comparison below enforce it.
    const std::size_t limit = std::max<std::size_t>(2, word.size() / 3);
    std::string best;
    std::size_t bestDistance = limit + 1;
    for (const std::string& c : candidates) {
        const std::size_t d = editDistance(word, c);
        // Strictly less, so the first of equally close candidates wins; with none inside the limit
        // the result is empty.
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

namespace scenefile {

std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates) {
    std::string match = closestMatch(word, candidates);
    return match.empty() ? std::string() : " (did you mean \"" + match + "\"?)";
}

// Cuts a dump of more than 40 bytes to 37 and three dots, so 40 again; the words "an object" or "a
// list" come on top of that.
std::string describeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: {
            std::string text = j.dump();
            return text.size() > 40 ? "an object " + text.substr(0, 37) + "..." : "an object " + text;
        }
        case Json::value_t::array: {
            std::string text = j.dump();
            return text.size() > 40 ? "a list " + text.substr(0, 37) + "..." : "a list " + text;
        }
        default: {
            std::string text = j.dump();
            return text.size() > 40 ? text.substr(0, 37) + "..." : text;
        }
    }
}

namespace {

// ---------------------------------------------------------------- locating a pointer in the text

struct TextWalker {
    std::string_view text;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[pos]; }

    void skipSpace() {
        while (!atEnd()) {
            const char c = text[pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos;
            } else if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '/') {
                while (!atEnd() && text[pos] != '\n') ++pos;
            } else if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
                // A comment that is never closed runs to the end of the text.
                const std::size_t end = text.find("*/", pos + 2);
                pos = end == std::string_view::npos ? text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    std::string readString() {
        std::string out;
        // The caller has seen the opening quote. On an unfinished string the step over the closing
        // one leaves pos past the end, which is why atEnd() tests with >=.
        ++pos;  // opening quote
        while (!atEnd() && text[pos] != '"') {
            if (text[pos] == '\\' && pos + 1 < text.size()) {
                const char e = text[pos + 1];
                switch (e) {
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case 'r': out += '\r'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    default: out += e; break;  // \" \\ \/ (and \u, kept raw: good enough to compare)
                }
                pos += 2;
            } else {
                out += text[pos++];
            }
        }
        ++pos;  // closing quote
        return out;
    }

    void skipValue() {
        skipSpace();
        const char c = peek();
        if (c == '"') {
            readString();
        } else if (c == '{' || c == '[') {
            // One counter serves both kinds of bracket. Strings and comments are stepped over
            // whole, so a bracket inside them does not count.
            int depth = 0;
            while (!atEnd()) {
                skipSpace();
                const char d = peek();
                if (d == '"') { readString(); continue; }
                ++pos;
                if (d == '{' || d == '[') ++depth;
                else if ((d == '}' || d == ']') && --depth == 0) return;
            }
        } else {
            while (!atEnd() && std::string_view(",}] \t\r\n/").find(text[pos]) == std::string_view::npos) ++pos;
        }
    }
};

std::string unescapePointerToken(std::string_view token) {
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '~' && i + 1 < token.size()) {
            // One pass from left to right: "~01" becomes "~1" and not "/", as the 1 is not looked
            // at again.
            out += token[i + 1] == '1' ? '/' : '~';
            ++i;
        } else {
            out += token[i];
        }
    }
    return out;
}

}  // namespace

// The byte offset of what a JSON pointer names (an object member's key, an array element), or
// of the deepest value found on its way.
std::size_t locate(std::string_view text, std::string_view pointer) {
    TextWalker w{text};
    w.skipSpace();
    std::size_t start = 0;
    std::size_t keyStart = std::string_view::npos;
    while (start < pointer.size() && pointer[start] == '/') {
        // Forgotten at each step, so that a pointer ending in an index gives the element's own
        // offset, while one ending in a key gives that key's opening quote.
        keyStart = std::string_view::npos;
        const std::size_t end = std::min(pointer.find('/', start + 1), pointer.size());
        const std::string token = unescapePointerToken(pointer.substr(start + 1, end - start - 1));
        start = end;
        // Where the current value starts: the answer if the next token cannot be found inside it.
        const std::size_t here = w.pos;
        if (w.peek() == '{') {
            ++w.pos;
            bool found = false;
            while (!w.atEnd()) {
                w.skipSpace();
                if (w.peek() != '"') break;
                const std::size_t at = w.pos;
                const std::string key = w.readString();
                w.skipSpace();
                if (w.peek() == ':') ++w.pos;
                w.skipSpace();
                if (key == token) {
                    found = true;
                    keyStart = at;
                    break;
                }
                // Not the wanted member: its whole value is passed over, so equal keys nested
                // deeper are not mistaken for it.
                w.skipValue();
                w.skipSpace();
                if (w.peek() == ',') ++w.pos;
            }
            if (!found) return here;
        } else if (w.peek() == '[') {
            ++w.pos;
            const long wanted = std::strtol(token.c_str(), nullptr, 10);
            bool found = false;
            for (long k = 0; !w.atEnd(); ++k) {
                w.skipSpace();
                // An index past the last element ends here and yields the offset of the list
                // itself.
                if (w.peek() == ']') break;
                if (k == wanted) { found = true; break; }
                w.skipValue();
                w.skipSpace();
                if (w.peek() == ',') ++w.pos;
            }
            if (!found) return here;
        } else {
            return here;
        }
    }
    return keyStart != std::string_view::npos ? keyStart : w.pos;
}

void lineAndColumn(std::string_view text, std::size_t offset, int& line, int& column) {
    offset = std::min(offset, text.size());
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    column = static_cast<int>(offset - lineStart) + 1;
}

}  // namespace scenefile

}  // namespace furrow
