#pragma once
// The text of a scene file as the compiler sees it: where a JSON pointer stands in the text, paths
// kept as chains while compiling, and the wording shared by the messages.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

namespace scenefile {

using Json = nlohmann::json;

// " (did you mean \"x\"?)" when a candidate is close, else empty.
std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates);
// A short rendering of a JSON value for messages.
std::string describeJson(const Json& j);

// The byte offset of what a JSON pointer names (an object member's key, an array element), or
// of the deepest value found on its way.
std::size_t locate(std::string_view text, std::string_view pointer);
void lineAndColumn(std::string_view text, std::size_t offset, int& line, int& column);

// A JSON pointer kept as a chain on the stack; rendered only when a message needs it. Each step
// points at the one before, so steps are taken from named paths only: `at / "fields" / key`
// would point at a temporary that is gone by the time an error message renders the chain.
struct Path {
    enum class Step : std::uint8_t { Root, Key, Index };
    const Path* up = nullptr;
    Step step = Step::Root;
    std::string_view key;
    std::size_t index = 0;
    const std::string* base = nullptr;  // a rendered prefix (for work resumed later)

    Path operator/(std::string_view) const&& = delete;
    Path operator[](std::size_t) const&& = delete;
    Path operator/(std::string_view k) const& {
        Path p;
        p.up = this;
        p.step = Step::Key;
        p.key = k;
        return p;
    }
    Path operator[](std::size_t i) const& {
        Path p;
        p.up = this;
        p.step = Step::Index;
        p.index = i;
        return p;
    }
    static Path from(const std::string& rendered) {
        Path p;
        p.base = &rendered;
        return p;
    }
    void render(std::string& out) const {
        if (up) up->render(out);
        if (base) out += *base;
        if (step == Step::Index) {
            out += '/';
            out += std::to_string(index);
        } else if (step == Step::Key) {
            out += '/';
            for (char c : key) {
                if (c == '~') out += "~0";
                else if (c == '/') out += "~1";
                else out += c;
            }
        }
    }
    std::string str() const {
        std::string out;
        render(out);
        return out;
    }
};

struct Source {
    std::shared_ptr<const std::string> label;
    std::string text;
};

}  // namespace scenefile

}  // namespace furrow
