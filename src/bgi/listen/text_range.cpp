// text_range.cpp — a screen reader's range of the transcript (text_range.h).
#include "text_range.h"

#include <algorithm>

namespace bgi {

// Maps one wchar_t to exactly one, so a lowered string keeps its length and find can use its
// offsets in the original text. A character outside the listed ranges comes back unchanged, and so
// does a small letter within them.
wchar_t small_letter(wchar_t c) {
    const auto u = static_cast<unsigned long>(c);
    // Where capitals and small letters alternate, the capital first: even capitals, or odd ones.
    const auto even = [&] { return static_cast<wchar_t>(u | 1); };
    // 0x139 becomes 0x13A, while 0x13A is already small and stays.
    const auto odd = [&] { return static_cast<wchar_t>(u & 1 ? u + 1 : u); };
    // 0xD7 is the multiplication sign, sitting among the capitals.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<wchar_t>(u + 0x20);
    // The gaps leave out 0x130, 0x131 and 0x138, which do not follow the alternation.
    if ((u >= 0x100 && u <= 0x12F) || (u >= 0x132 && u <= 0x137) || (u >= 0x14A && u <= 0x177)) return even();
    if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) return odd();
    if (u == 0x178) return 0xFF;                                              // Ÿ
    if (u >= 0x218 && u <= 0x21B) return even();                              // Ș Ț
    if (u >= 0x400 && u <= 0x40F) return static_cast<wchar_t>(u + 0x50);      // Є І Ї ...
    if (u >= 0x410 && u <= 0x42F) return static_cast<wchar_t>(u + 0x20);      // А to Я
    if ((u >= 0x460 && u <= 0x481) || (u >= 0x48A && u <= 0x4BF)) return even();  // Ґ ...
    return c;
}

TextRange caret(const Transcript& t) { return {t.answer(), t.answer()}; }

int TextRange::compare(Endpoint mine, const TextRange& other, Endpoint theirs) const {
    const std::size_t a = at(mine), b = other.at(theirs);
    return a < b ? -1 : a > b;
}

// Keeps start_ <= end_ by dragging the other end along: moving the start of 5..9 to 12 gives
// 12..12.
void TextRange::move_endpoint_to(Endpoint e, std::size_t offset) {
    (e == start_point ? start_ : end_) = offset;
    if (start_ <= end_) return;
    if (e == start_point)
        end_ = start_;
    else
        start_ = end_;
}

// Brings the offsets back within the text as it is now, end first because start is then held to
// it: 40..50 in a text of 30 becomes 30..30. The methods below that take a transcript call this
// before using the offsets.
void TextRange::fit(const Transcript& t) {
    end_ = std::min(end_, t.text().size());
    start_ = std::min(start_, end_);
}

int TextRange::move_endpoint(const Transcript& t, Endpoint e, units::Unit unit, int count) {
    fit(t);
    // Stepping works on a copy, so the new offset goes through move_endpoint_to and the ends stay
    // in order.
    std::size_t offset = at(e);
    const int moved = units::step(t.text(), offset, unit, count);
    move_endpoint_to(e, offset);
    return moved;
}

int TextRange::move(const Transcript& t, units::Unit unit, int count) {
    fit(t);
    return units::move(t.text(), start_, end_, unit, count);
}

void TextRange::expand(const Transcript& t, units::Unit unit) {
    fit(t);
    units::expand(t.text(), start_, end_, unit);
}

// Searches only inside the range; `found` is written on success alone.
bool TextRange::find(const Transcript& t, const std::wstring& sought, bool backward, bool ignore_case,
                     TextRange& found) {
    fit(t);
    if (sought.empty()) return false;
    std::wstring here = t.text().substr(start_, end_ - start_), what = sought;
    if (ignore_case) {
        std::transform(here.begin(), here.end(), here.begin(), small_letter);
        std::transform(what.begin(), what.end(), what.begin(), small_letter);
    }
    const std::size_t at = backward ? here.rfind(what) : here.find(what);
    if (at == std::wstring::npos) return false;
    // The match is relative to the range: in 10..20, a hit at 3 of four characters gives 13..17.
    found = TextRange(start_ + at, start_ + at + what.size());
    return true;
}

std::wstring TextRange::text(const Transcript& t, int max_length) {
    fit(t);
    std::size_t n = end_ - start_;
    // A negative max_length means no limit; otherwise it counts wchar_t units.
    if (max_length >= 0) n = std::min(n, static_cast<std::size_t>(max_length));
    return t.text().substr(start_, n);
}

bool TextRange::shown(const Transcript& t) {
    fit(t);
    const std::size_t current = t.screen_start();
    // The end is exclusive: with the screen starting at 100, 90..100 is not shown but 90..101 is.
    // An empty range holds no text to overlap, so it counts from 100 itself onwards, unless the
    // whole transcript is empty.
    return end_ > current || (start_ == end_ && start_ >= current && !t.text().empty());
}

}  // namespace bgi
