// The quick reader of plain scene files gives exactly what the general reader gives (value kinds
// included: unsigned, signed and decimal numbers stay apart), and declines whatever it does not
// read, so the general reader reads it or words its error.
#include "engine/scene/file/FastJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using furrow::scenefile::Json;
using furrow::scenefile::readPlainJson;

namespace {

// Same kinds and values all the way down (operator== would let 1u equal 1).
bool same(const Json& a, const Json& b) {
    // Comparing kinds first keeps an unsigned 1 and a decimal 1.0 apart, and lets the rest assume
    // both sides have the same one.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // Walks both objects in step, so members must also come in the same order. Only the first
        // iterator is tested against its end because the sizes are equal by now.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !same(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    // -0.0 and 0.0 compare equal, so the sign bit is checked as well.
    if (a.is_number_float()) return a.get<double>() == b.get<double>() && std::signbit(a.get<double>()) == std::signbit(b.get<double>());
    return a == b;
}

// The arguments mean no callback, exceptions on bad text, and comments skipped. Text the general
// reader refuses therefore fails the test by throwing.
Json general(const std::string& text) { return Json::parse(text, nullptr, true, true); }

TEST(PlainJsonTest, ReadsEveryShippedSceneAndPrefabAsTheGeneralReaderDoes) {
    int files = 0;
    for (const char* dir : {"scenes", "prefabs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FURROW_ASSETS) / dir)) {
            if (entry.path().extension() != ".json") continue;
            // Binary mode hands over line ends as they are stored, so both readers see the file's
            // real bytes.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            Json quick;
            ASSERT_TRUE(readPlainJson(text.str(), quick)) << entry.path() << " was declined";
            EXPECT_TRUE(same(quick, general(text.str()))) << entry.path();
            ++files;
        }
    }
    // Guards against folders that hold hardly any files, where the loop would prove little.
    EXPECT_GT(files, 10);
}

TEST(PlainJsonTest, ValuesAndLayoutsReadTheSame) {
    // The integers sit at the edges of their kinds: 18446744073709551615 is the largest unsigned
    // 64-bit value and -9223372036854775808 the smallest signed one. -0 and -0.0 must keep
    // different kinds, and for the repeated key both readers have to keep the same value.
    const char* const texts[] = {
        R"({"a": 1, "b": -2, "c": 2.5, "d": -0, "e": -0.0, "f": 1e3, "g": 1E-3, "h": 0.1, "i": 18446744073709551615})",
        R"({"min": -9223372036854775808, "long": 3.14159265358979323846264338327950288, "small": 2.2250738585072014e-308})",
        R"(  // a comment
           /* a block
              comment */ {"s": "tab\t quote\" slash\/ back\\ nl\n cr\r bs\b ff\f", "k": [true, false, null]} // end)",
        R"({"twice": 1, "twice": 2})",
        R"([[], {}, [[[1]]], ""])",
        "\"top\"",
        "42",
        "{\"a\":1}\r\n// comment to the end, no newline",
        "{\"a\": 1} /**/",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Json quick;
        ASSERT_TRUE(readPlainJson(text, quick));
        EXPECT_TRUE(same(quick, general(text))) << quick.dump() << " against " << general(text).dump();
    }
}

TEST(PlainJsonTest, WhatItDoesNotReadIsDeclined) {
    // 300 nested arrays are well-formed JSON; it is the depth alone that the quick reader turns
    // down.
    std::string deep(300, '[');
    deep += std::string(300, ']');
    const std::string texts[] = {
        "", " ", "{", "{\"a\": 1,}", "[1 2]", "{\"a\" 1}", "{a: 1}", "[01]", "[1.]", "[.5]", "[1e]", "[-]", "[+1]",
        "[1e400]", "[-1e400]", "[18446744073709551616]", "[-9223372036854775809]", "\"\\u0041\"",
        "\"\\x\"", "\"caf\xc3\xa9\"", "\"a\tb\"", "\"open", "[true false]", "[nul]", "{} x", "/* open", "/ x {}",
        "\xef\xbb\xbf{}", deep,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Json quick;
        // Only the return value is tested; what a declined read leaves in quick is not promised
        // here.
        EXPECT_FALSE(readPlainJson(text, quick));
    }
}

}  // namespace
