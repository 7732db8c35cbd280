#pragma once
// The log's memory of recent lines: the last `maxLines` lines, or as many of the last ones as fit
// in `maxBytes` of text. The text lives in one buffer written round and round, so once the buffer
// and the list of lines have grown (to their bounds at most) a new line allocates nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace furrow::log {

class LineRing {
public:
    LineRing(std::size_t maxLines, std::size_t maxBytes);

    // A line longer than `maxBytes` keeps its first `maxBytes` bytes.
    void push(std::string_view line);
    std::size_t size() const { return count_; }
    // Oldest first.
    std::vector<std::string> lines() const;
    void clear();

private:
    struct Span {
        std::size_t offset, length;
    };
    const Span& front() const { return spans_[head_]; }
    void popFront();

    std::size_t maxLines_, maxBytes_;
    std::string text_;         // grows to maxBytes_ until the first wrap
    std::size_t end_ = 0;      // where the next line's text goes
    bool wrapped_ = false;     // the text has gone round: it grows no more
    std::vector<Span> spans_;  // a ring of the lines' places, `head_` the oldest
    std::size_t head_ = 0, count_ = 0;
};

}  // namespace furrow::log
