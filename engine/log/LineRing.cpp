#include "engine/log/LineRing.h"

#include <algorithm>
#include <cassert>

namespace furrow::log {

LineRing::LineRing(std::size_t maxLines, std::size_t maxBytes) : maxLines_(maxLines), maxBytes_(maxBytes) {
    assert(maxLines > 0 && maxBytes > 0);
}

void LineRing::popFront() {
    head_ = (head_ + 1) % spans_.size();
    --count_;
}

void LineRing::push(std::string_view line) {
    line = line.substr(0, maxBytes_);
    const std::size_t n = line.size();
    if (spans_.capacity() == 0) {
        // Room for the bounds at the first line, so the log's growth never falls in the middle
        // of a level: the line places (16 bytes a line) and the text's address space, whose
        // pages are touched only as the text reaches them.
        spans_.reserve(maxLines_);
        text_.reserve(maxBytes_);
    }
    if (end_ + n > text_.size()) {
        if (!wrapped_ && text_.size() < maxBytes_) {
            text_.resize(std::min(maxBytes_, std::max({text_.size() * 2, end_ + n, std::size_t{4096}})));
        }
        if (end_ + n > text_.size()) {
            // Round to the start: the lines after `end_` are the oldest ones; they go first.
            while (count_ > 0 && front().offset >= end_) popFront();
            end_ = 0;
            wrapped_ = true;
        }
    }
    // The oldest lines where this one's text goes (no line runs over `end_`: the ones before it are
    // newer, the ones from it on older), and the oldest line when the list is full.
    while (count_ > 0 && front().offset >= end_ && front().offset < end_ + n) popFront();
    if (count_ == maxLines_) popFront();
    line.copy(text_.data() + end_, n);
    const Span span{end_, n};
    end_ += n;
    if (spans_.size() < maxLines_ && count_ == spans_.size() && head_ == 0) {
        spans_.push_back(span);  // still growing: the ring is the list in order
    } else {
        if (spans_.size() < maxLines_) {
            // Lines were dropped while the list still grew: lay the ring out in order again.
            std::rotate(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(head_), spans_.end());
            spans_.resize(count_);
            head_ = 0;
            spans_.push_back(span);
        } else {
            spans_[(head_ + count_) % spans_.size()] = span;
        }
    }
    ++count_;
}

std::vector<std::string> LineRing::lines() const {
    std::vector<std::string> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        const Span& s = spans_[(head_ + i) % spans_.size()];
        out.emplace_back(text_, s.offset, s.length);
    }
    return out;
}

void LineRing::clear() {
    end_ = 0;
    wrapped_ = false;
    head_ = count_ = 0;
    spans_.clear();
}

}  // namespace furrow::log
