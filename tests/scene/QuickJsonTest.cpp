// The quick reader of scene files gives exactly what the general reader gives (value kinds
// included: unsigned, signed and decimal numbers stay apart), and declines whatever it could read
// differently, so the general reader reads it or words its error.
#include "engine/scene/file/QuickJson.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

using furrow::scenefile::Json;
using furrow::scenefile::readJsonQuickly;

namespace {

// Same kinds and values all the way down (operator== would let 1u equal 1).
bool sameKindsAndValues(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !sameKindsAndValues(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameKindsAndValues(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) return a.get<double>() == b.get<double>() && std::signbit(a.get<double>()) == std::signbit(b.get<double>());
    return a == b;
}

Json readByGeneral(const std::string& text) { return Json::parse(text, nullptr, true, true); }

std::string escapedBytes(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
        else out += fmt::format("\\x{:02x}", c);
    }
    return out;
}

TEST(QuickJsonTest, ReadsEveryShippedSceneAndPrefabAsTheGeneralReaderDoes) {
    int files = 0;
    for (const char* dir : {"scenes", "prefabs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FURROW_ASSETS) / dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            Json quick;
            ASSERT_TRUE(readJsonQuickly(text.str(), quick)) << entry.path() << " was declined";
            EXPECT_TRUE(sameKindsAndValues(quick, readByGeneral(text.str()))) << entry.path();
            ++files;
        }
    }
    EXPECT_GT(files, 10);
}

TEST(QuickJsonTest, ValuesAndLayoutsReadTheSame) {
    const std::string texts[] = {
        R"({"a": 1, "b": -2, "c": 2.5, "d": -0, "e": -0.0, "f": 1e3, "g": 1E-3, "h": 0.1, "i": 18446744073709551615})",
        // Past 64 bits an integer becomes a double; decimals rounded as strtod rounds them.
        R"([18446744073709551616, -9223372036854775808, -9223372036854775809, 123456789012345678901234567890])",
        R"([3.14159265358979323846264338327950288, 2.2250738585072011e-308, 4.9e-324, 9007199254740993.0, 1e23,
            0.001e310, 1.7976931348623157e308, 2.4703282292062328e-324])",
        R"(  // a comment
           /* a block
              comment */ {"s": "tab\t quote\" slash\/ back\\ nl\n cr\r bs\b ff\f", "k": [true, false, null]} // end)",
        "{\"a\":\r\n1}\r\n// comment to the end, no newline",
        R"({"twice": 1, "twice": 2, "other": [{"twice": "a", "twice": "b"}]})",
        R"([[], {}, [[[1]]], "", {"": {"": []}}])",
        "\"top\"",
        "42",
        "{\"a\": 1} /**/",
        // \u escapes: a pair makes one character, \u0000 a zero byte in the string; UTF-8 as it is.
        R"({"\u00e9": "\u0041\u00e9\u20ac\uD83D\uDE00\uDBFF\uDFFF", "z": "a\u0000b"})",
        "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xed\x9f\xbf \xf4\x8f\xbf\xbf\"]",
        "[\"" + std::string(40, 'x') + "\x7f\"] /* caf\xc3\xa9 \x01 */",
        std::string(256, '[') + std::string(256, ']'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(escapedBytes(text.substr(0, 200)));
        Json quick;
        ASSERT_TRUE(readJsonQuickly(text, quick));
        EXPECT_TRUE(sameKindsAndValues(quick, readByGeneral(text))) << quick.dump() << " against " << readByGeneral(text).dump();
    }
}

// Errors, and what the two readers would read differently: the general reader's to read or word.
TEST(QuickJsonTest, WhatItCouldReadDifferentlyIsDeclined) {
    const std::string texts[] = {
        "", " ", "{", "{\"a\": 1,}", "[1 2]", "{\"a\" 1}", "{a: 1}", "[01]", "[1.]", "[.5]", "[1e]", "[-]", "[+1]",
        "[1e400]", "[-1e400]", "[NaN]", "[Infinity]", "\"\\x\"", "\"open", "[true false]", "[nul]", "{} x", "/* open",
        "/ x {}", "\xef\xbb\xbf{}", std::string(257, '[') + std::string(257, ']'),
        std::string(1000000, '['),  // stopped at the limit, not a million calls deep
        // Underflow: the general reader makes it 0.
        "[1e-400]", "[2.4703282292062327e-324]",
        // A long decimal with a far exponent (a conversion in the library reads out of bounds on it).
        "[-247392638195844308582." + std::string(370, '7') + "e-425]",
        // A lone carriage return ends a // comment for the general reader only.
        "[1 // c\r ,2 ]\n]", "[1, // c\r 2]", "{}\r",
        // A zero byte ends the text for the library's reader.
        std::string("{}\0 x", 5), std::string("[1, // \0\n 2]", 12),
        // Unescaped control characters, the ones the library's vector scan misses included.
        "\"a\tb\"", "\"" + std::string(40, 'x') + "\x1a\"", "\"" + std::string(40, 'x') + "\x1f\"",
        // Lone surrogates, bad UTF-8: overlong, encoded surrogate, above U+10FFFF, cut short.
        "[\"\\uDC00\"]", "[\"\\uD800\"]", "[\"\\uD800\\u0041\"]", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"", "\"\xc3", "{\"caf\xe9\": 1}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(escapedBytes(text.substr(0, 200)));
        Json quick;
        EXPECT_FALSE(readJsonQuickly(text, quick)) << quick.dump();
    }
}

// Documents made at random from pieces chosen where readers differ (numbers at the edges of a
// double, escapes, UTF-8, control characters, comments and line ends, a zero byte, a byte
// changed): whatever the quick reader reads, the general reader must read the same.
class MixedDocuments {
public:
    std::string document() {
        std::string text = gap() + value(0) + gap();
        if (pick(8) == 0) text[pick(text.size())] = static_cast<char>(pick(256));
        return text;
    }

private:
    std::size_t pick(std::size_t n) { return random_() % n; }
    template <std::size_t N>
    std::string one(const char* const (&from)[N]) { return from[pick(N)]; }

    std::string gap() {
        static const char* const gaps[] = {"", "", "", " ", "\n", "\r\n", "\t", "/* c */", "// c\n", "// c\r", "\r", "/", ""};
        const std::size_t at = pick(std::size(gaps));
        return at + 1 == std::size(gaps) ? std::string(1, '\0') : std::string(gaps[at]);
    }
    std::string number() {
        static const char* const numbers[] = {"0", "-0", "-0.0", "1.5", "-7", "1e-330", "123456789e-340", "2.5e308",
                                              "18446744073709551616", "-9223372036854775809", "0.1e-5", "1E+2"};
        if (pick(2)) return one(numbers);
        double d = 0;
        const std::uint64_t bits = (static_cast<std::uint64_t>(random_()) << 32) | random_();
        std::memcpy(&d, &bits, sizeof d);
        return std::isfinite(d) ? fmt::format("{:.{}g}", d, 1 + pick(20)) : "1";
    }
    std::string string() {
        static const char* const parts[] = {"a", "\\n", "\\u00e9", "\\uD83D\\uDE00", "\\uDC00", "\\uD800", "\\u0000",
                                            "\xc3\xa9", "\xed\x9f\xbf", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80",
                                            "\xe2\x82", "\x1b", "\x7f", "\t", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"};
        std::string s = "\"";
        for (std::size_t n = pick(6); n > 0; --n) s += one(parts);
        return s + "\"";
    }
    std::string value(int depth) {
        switch (pick(depth > 3 ? 4 : 6)) {
            case 0: return number();
            case 1: return string();
            case 2: return pick(2) ? "true" : "null";
            case 3: return number();
            case 4: {
                std::string s = "{" + gap();
                for (std::size_t n = pick(4), i = 0; i < n; ++i)
                    s += (i ? "," : "") + (pick(2) ? "\"k\"" : string()) + gap() + ":" + value(depth + 1) + gap();
                return s + "}";
            }
            default: {
                std::string s = "[" + gap();
                for (std::size_t n = pick(4), i = 0; i < n; ++i) s += (i ? "," : "") + gap() + value(depth + 1);
                return s + "]";
            }
        }
    }

    std::mt19937 random_{7};
};

TEST(QuickJsonTest, NeverDisagreesWithTheGeneralReaderOnMixedDocuments) {
    MixedDocuments documents;
    int read = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = documents.document();
        Json quick;
        if (!readJsonQuickly(text, quick)) continue;
        ++read;
        SCOPED_TRACE(escapedBytes(text));
        Json expected;
        ASSERT_NO_THROW(expected = readByGeneral(text));
        ASSERT_TRUE(sameKindsAndValues(quick, expected)) << quick.dump() << " against " << expected.dump();
    }
    EXPECT_GT(read, 5000);
}

}  // namespace
