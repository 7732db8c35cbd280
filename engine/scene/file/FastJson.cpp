/*
 * Reads JSON text in one forward pass by recursive descent, building Json values directly. The
 * parsing methods share one cursor, p_, and each leaves it just past what it read. False means the
 * text was declined, and it travels straight up without restoring the cursor, so a Reader is good
 * for one document. Whitespace and comments are skipped by the callers between tokens, which is
 * why value() expects to start on a token.
 */
#include "engine/scene/file/FastJson.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace furrow::scenefile {

namespace {

// Holds pointers into the caller's text, which must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()), scratch_(static_cast<std::size_t>(kMaxDepth) + 1) {}

    // Anything left after the top-level value, other than whitespace or comments, leaves p_ short
    // of end_ and declines the text.
    bool document(Json& out) {
        if (!space() || !value(out, 0) || !space()) return false;
        return p_ == end_;
    }

private:
    static constexpr int kMaxDepth = 256;

    // Whitespace and comments, as the general reader skips them.
    bool space() {
        while (p_ != end_) {
            const char c = *p_;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p_;
            } else if (c == '/') {
                // False is kept for a malformed comment; reaching the end of the text is a
                // success, and callers test for it themselves.
                if (end_ - p_ < 2) return false;
                if (p_[1] == '/') {
                    p_ += 2;
                    while (p_ != end_ && *p_ != '\n' && *p_ != '\r') ++p_;
                } else if (p_[1] == '*') {
                    const std::string_view rest(p_ + 2, static_cast<std::size_t>(end_ - p_ - 2));
                    const std::size_t close = rest.find("*/");
                    if (close == std::string_view::npos) return false;
                    p_ += 2 + close + 2;
                } else {
                    return false;
                }
            } else {
                return true;
            }
        }
        return true;
    }

    // What follows the word isn't examined here: in "truex" the caller meets the x and declines.
    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    bool value(Json& out, int depth) {
        // The depth test also guards scratch_, which has kMaxDepth + 1 lists for depths 0 to 256.
        // Testing for the end here lets the methods below read *p_ at once.
        if (p_ == end_ || depth > kMaxDepth) return false;
        switch (*p_) {
            case '{': return object(out, depth);
            case '[': return array(out, depth);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': return literal("true") && (out = true, true);
            case 'f': return literal("false") && (out = false, true);
            case 'n': return literal("null") && (out = nullptr, true);
            default: return number(out);
        }
    }

    bool object(Json& out, int depth) {
        ++p_;  // {
        out = Json::object();
        if (!space()) return false;
        if (p_ != end_ && *p_ == '}') return ++p_, true;
        std::string key;
        while (true) {
            // Requiring a quote at each turn also refuses a trailing comma, as in {"a": 1,}.
            if (p_ == end_ || *p_ != '"' || !string(key) || !space() || p_ == end_ || *p_ != ':') return false;
            ++p_;
            if (!space()) return false;
            Json item;
            if (!value(item, depth + 1) || !space()) return false;
            out[key] = std::move(item);  // a repeated key: the last one counts, as in the general reader
            if (p_ == end_) return false;
            if (*p_ == '}') return ++p_, true;
            if (*p_ != ',') return false;
            ++p_;
            if (!space()) return false;
        }
    }

    // Items are gathered in a list kept per depth, then moved into an array made to size once
    // (most arrays are short: growing each one item at a time was three allocations for a vector).
    bool array(Json& out, int depth) {
        ++p_;  // [
        if (!space()) return false;
        if (p_ != end_ && *p_ == ']') {
            out = Json::array();
            return ++p_, true;
        }
        // A nested array sits at a greater depth and uses another list, so neither this reference
        // nor the element being filled is disturbed by the recursion.
        std::vector<Json>& items = scratch_[static_cast<std::size_t>(depth)];  // never resized: stays put
        items.clear();
        while (true) {
            if (!value(items.emplace_back(), depth + 1) || !space() || p_ == end_) return false;
            if (*p_ == ']') break;
            if (*p_ != ',') return false;
            ++p_;
            if (!space()) return false;
        }
        ++p_;
        // The iterators give the item count up front, so the array is allocated once.
        out = Json::array_t(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        // Drops the moved-from items but keeps the capacity for the next array at this depth.
        items.clear();
        return true;
    }

    bool string(std::string& out) {
        ++p_;  // "
        out.clear();
        while (true) {
            // Ordinary characters are copied a run at a time; the loop stops at a quote, a
            // backslash or a byte it can't take.
            const char* run = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_) return false;
            if (*p_ == '"') return ++p_, true;
            // Needs two bytes left, so a backslash that ends the text is declined before p_[1] is
            // read.
            if (*p_ != '\\' || end_ - p_ < 2) return false;  // a control character or a byte above 127
            switch (p_[1]) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;  // \u and anything else
            }
            p_ += 2;
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? : an unsigned or a signed integer, or a double.
    bool number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !digit(*p_)) return false;
        // After a leading 0 no more integer digits are taken: in "01" the 1 is left for the
        // caller, which declines it.
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && digit(*p_)) ++p_;
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        // Out of range (integers too long for 64 bits, doubles that overflow or underflow) is the
        // general reader's to judge.
        if (integer && negative) {
            std::int64_t v = 0;
            if (std::from_chars(start, p_, v).ec != std::errc()) return false;
            out = v;
        } else if (integer) {
            std::uint64_t v = 0;
            if (std::from_chars(start, p_, v).ec != std::errc()) return false;
            out = v;
        } else {
            double v = 0;
            if (std::from_chars(start, p_, v).ec != std::errc()) return false;
            out = v;
        }
        return true;
    }

    const char* p_;
    const char* end_;
    std::vector<std::vector<Json>> scratch_;
};

}  // namespace

bool readPlainJson(std::string_view text, Json& out) {
    if (text.empty()) return false;
    return Reader(text).document(out);
}

}  // namespace furrow::scenefile
