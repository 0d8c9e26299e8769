// transcript.cpp — every screen's words, one text a line (transcript.h).
#include "transcript.h"

#include "utf8.h"

namespace bgi {

std::size_t Transcript::add(const News& news) {
    const std::size_t at = text_.size();
    // A new screen without words leaves the answer at the text's end.
    if (news.new_screen) screen_start_ = answer_ = at;
    for (const std::string& word : news.words) {
        // Each text overwrites this, so the last one stays: from 10, "ab" and "c" leave 13.
        answer_ = text_.size();
        text_ += utf8::wide(word);
        text_ += L'\n';
    }
    return at;
}

std::wstring Transcript::current_screen() const {
    std::wstring s = text_.substr(screen_start_);
    if (!s.empty()) s.pop_back();
    return s;
}

int Transcript::line_of(std::size_t offset, std::size_t& line_start) const {
    if (offset < screen_start_) return -1;
    int line = 0;
    line_start = screen_start_;
    for (std::size_t i = screen_start_; i < offset && i < text_.size(); ++i)
        if (text_[i] == L'\n') ++line, line_start = i + 1;
    return line;
}

std::size_t Transcript::line_start(int line) const {
    std::size_t start = screen_start_;
    for (int l = 0; l < line && start < text_.size(); ++start)
        if (text_[start] == L'\n') ++l;
    return start;
}

void Transcript::clear() {
    text_.clear();
    // An offset left beyond the emptied text would make current_screen's substr throw.
    screen_start_ = answer_ = 0;
}

}  // namespace bgi
