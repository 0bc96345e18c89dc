// A place in a text, read from the front: each Consume... takes what it names and moves on,
// or leaves the cursor where it was (as LLVM's StringRef::consume_front does). A cursor is a
// value: copy it to try a reading, assign the copy back to keep what was read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace lexorin::mkdat {

class TextCursor {
public:
    explicit TextCursor(std::string_view text, std::size_t at = 0) : text_(text), at_(std::min(at, text.size())) {}

    std::string_view Text() const { return text_; }
    std::size_t Position() const { return at_; }
    std::string_view Rest() const { return text_.substr(at_); }
    bool AtEnd() const { return at_ == text_.size(); }
    char Front() const { return AtEnd() ? '\0' : text_[at_]; }
    bool StartsWith(std::string_view prefix) const { return Rest().starts_with(prefix); }

    void Advance(std::size_t count) { at_ = std::min(at_ + count, text_.size()); }
    void MoveTo(std::size_t at) { at_ = std::min(at, text_.size()); }

    bool ConsumeFront(std::string_view prefix)
    {
        if (!StartsWith(prefix))
            return false;
        at_ += prefix.size();
        return true;
    }

    bool ConsumeFront(char c)
    {
        if (AtEnd() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    // The characters from here on that keep the predicate true; the cursor moves past them.
    template <typename Predicate>
    std::string_view ConsumeWhile(Predicate keep)
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && keep(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    void SkipSpaces()
    {
        ConsumeWhile([](char c) { return c == ' '; });
    }

    void SkipWhiteSpace()
    {
        ConsumeWhile([](char c) { return c == ' ' || c == '\n'; });
    }

    // Moves past the bracketed group that opens here ("(...)" or "[...]"), nested groups of
    // the same kind included. A group never spans an empty line: one that is not closed
    // before an empty line, or at all, is not consumed.
    bool ConsumeGroup()
    {
        const char open = Front();
        if (open != '(' && open != '[')
            return false;
        const char close = open == '(' ? ')' : ']';
        int depth = 0;
        for (std::size_t j = at_; j < text_.size(); ++j) {
            if (text_[j] == open) {
                ++depth;
            } else if (text_[j] == close && --depth == 0) {
                at_ = j + 1;
                return true;
            } else if (text_[j] == '\n') {
                TextCursor next(text_, j + 1);
                next.SkipSpaces();
                if (next.AtEnd() || next.Front() == '\n')
                    return false;
            }
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t at_;
};

} // namespace lexorin::mkdat
