#include "engine/scene/file/QuickJson.h"

// For the reader's whitespace skipping 16 bytes at a time (below, with the text it reads).
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace furrow::scenefile {

// The text as the reader reads it in place: a copy ending in zero bytes. It is the library's own
// in-place stream under a name of its own, so that of the library's vector paths only the
// whitespace skipping below applies to it; its string scanning (for that stream type only) lets
// the control characters 0x1A to 0x1F through unescaped.
struct PaddedText {
    using Ch = char;
    explicit PaddedText(char* text) : src_(text), dst_(nullptr), head_(text) {}
    char Peek() const { return *src_; }
    char Take() { return *src_++; }
    std::size_t Tell() const { return static_cast<std::size_t>(src_ - head_); }
    void Put(char c) { *dst_++ = c; }
    char* PutBegin() { return dst_ = src_; }
    std::size_t PutEnd(char* begin) const { return static_cast<std::size_t>(dst_ - begin); }
    void Flush() {}
    char* src_;
    char* dst_;
    char* head_;
};

}  // namespace furrow::scenefile

namespace rapidjson {

template <>
struct StreamTraits<furrow::scenefile::PaddedText> {
    enum { copyOptimization = 1 };
};

#if defined(RAPIDJSON_SSE2)
// Reads whole aligned 16-byte blocks: the copy's zero padding keeps the last one inside it.
template <>
inline void SkipWhitespace(furrow::scenefile::PaddedText& in) {
    in.src_ = const_cast<char*>(SkipWhitespace_SIMD(in.src_));
}
#endif

}  // namespace rapidjson

namespace furrow::scenefile {

namespace {

// Read in place (strings are unescaped over the copy's own bytes), numbers handed over as text,
// comments. Numbers and UTF-8 are checked here, below. The reader recurses once per level of
// nesting; deeper than kMaxDepth it is stopped (its iterative mode keeps a stack of its own whose
// first push does arithmetic on a null pointer, which the undefined-behaviour checks report).
constexpr unsigned kFlags =
    rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseCommentsFlag;
constexpr int kMaxDepth = 256;

// Zero bytes after the copy of the text: its end for the reader, and room for its last block.
constexpr std::size_t kPadding = 16;

bool allAscii(const char* s, std::size_t n) {
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s + i, 8);
        seen |= word;
    }
    for (; i < n; ++i) seen |= static_cast<unsigned char>(s[i]);
    return (seen & 0x8080808080808080u) == 0;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), as the general reader
// wants it. Escapes come out as well-formed UTF-8 except a lone \uDC00..\uDFFF (the reader lets it
// through as an encoded surrogate, the general reader refuses it), so checking a string once
// unescaped checks both its bytes and its escapes.
bool validUtf8(const char* s, std::size_t n) {
    if (allAscii(s, n)) return true;
    struct Discard {
        void Put(char) {}
    } discard;
    rapidjson::MemoryStream in(s, n);
    while (in.Tell() < n)
        if (!rapidjson::UTF8<>::Validate(in, discard)) return false;
    return true;
}

// The general reader ends a // comment at a carriage return too, this one only at a line feed; a
// carriage return with no line feed after it could make the two read different documents.
bool hasLoneCarriageReturn(const std::string& text) {
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
        if (at + 1 == text.size() || text[at + 1] != '\n') return true;
    return false;
}

// A number's text as the general reader reads it: an integer is unsigned unless it has a minus
// sign, and becomes a double when it does not fit 64 bits; decimals are rounded as strtod rounds.
bool readNumber(const char* s, std::size_t n, Json& out) {
    const char* end = s + n;
    if (std::none_of(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
        if (*s == '-') {
            std::int64_t v = 0;
            if (std::from_chars(s, end, v).ec == std::errc()) {
                out = static_cast<Json::number_integer_t>(v);
                return true;
            }
        } else {
            std::uint64_t v = 0;
            if (std::from_chars(s, end, v).ec == std::errc()) {
                out = static_cast<Json::number_unsigned_t>(v);
                return true;
            }
        }
    }
    double v = 0;
#if defined(__cpp_lib_to_chars)
    if (std::from_chars(s, end, v).ec != std::errc()) return false;  // out of range: the general reader's call
#else
    // No from_chars for doubles in this standard library: strtod, as the general reader uses.
    const std::string copy(s, n);
    char* stop = nullptr;
    errno = 0;
    v = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + n) return false;
    // Out of range, unless the value is merely subnormal (this strtod says so too; from_chars and
    // the general reader take it as it is).
    if (errno == ERANGE && (v == 0 || !std::isfinite(v))) return false;
#endif
    out = v;
    return true;
}

// Values wait on one stack while their container is open; a closed array or object takes its
// items off the top (the reader says how many), so each array is made to size once.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    explicit Builder(bool checkStrings) : checkStrings_(checkStrings) {}

    bool Null() { return next() = nullptr, true; }
    bool Bool(bool b) { return next() = b, true; }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) { return readNumber(s, n, next()); }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (checkStrings_ && !validUtf8(s, n)) return false;
        next() = Json::string_t(s, n);
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (checkStrings_ && !validUtf8(s, n)) return false;
        keys_.emplace_back(s, n);
        return true;
    }
    bool StartObject() { return ++depth_ <= kMaxDepth; }
    bool StartArray() { return ++depth_ <= kMaxDepth; }

    bool EndArray(rapidjson::SizeType count) {
        --depth_;
        const auto first = values_.begin() + static_cast<std::ptrdiff_t>(top_ - count);
        Json::array_t items(std::make_move_iterator(first), std::make_move_iterator(first + count));
        top_ -= count;
        next() = std::move(items);
        return true;
    }

    // A repeated key: the last one counts, as in the general reader.
    bool EndObject(rapidjson::SizeType count) {
        --depth_;
        Json object(Json::value_t::object);
        Json::object_t& members = *object.get_ptr<Json::object_t*>();
        const std::size_t firstKey = keys_.size() - count;
        const std::size_t firstValue = top_ - count;
        for (std::size_t i = 0; i < count; ++i) {
            Json& value = values_[firstValue + i];
            auto [at, added] = members.try_emplace(std::move(keys_[firstKey + i]), std::move(value));
            if (!added) at->second = std::move(value);
        }
        keys_.resize(firstKey);
        top_ = firstValue;
        next() = std::move(object);
        return true;
    }

    Json take() {
        assert(top_ == 1 && keys_.empty());
        return std::move(values_[0]);
    }

private:
    // The next free place on the stack (places above the top hold values already moved out).
    Json& next() {
        if (top_ == values_.size()) values_.resize(std::max<std::size_t>(64, values_.size() * 2));
        return values_[top_++];
    }

    bool checkStrings_;
    int depth_ = 0;
    std::vector<Json> values_;
    std::size_t top_ = 0;
    std::vector<std::string> keys_;
};

}  // namespace

bool readJsonQuickly(const std::string& text, Json& out) {
    if (hasLoneCarriageReturn(text)) return false;
    // Strings need checking only when the text has bytes above 127 or \u escapes.
    Builder builder(!allAscii(text.data(), text.size()) || text.find("\\u") != std::string::npos);
    std::unique_ptr<char[]> copy(new char[text.size() + kPadding]);
    std::memcpy(copy.get(), text.data(), text.size());
    std::memset(copy.get() + text.size(), 0, kPadding);
    PaddedText in(copy.get());
    rapidjson::Reader reader;
    if (!reader.Parse<kFlags>(in, builder)) return false;
    // The reader takes a zero byte for the end of the text; the general reader refuses it there.
    if (in.Tell() != text.size()) return false;
    out = builder.take();
    return true;
}

}  // namespace furrow::scenefile
