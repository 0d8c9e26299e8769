// text_range.h — a range of the transcript (transcript.h) as a screen reader holds one: two endpoints,
// compared, moved by units or to another range's, grown to a unit, searched, read, and found on the
// window or off it. This is the text pattern's range on Windows (platform_win32_uia.cpp), without the
// platform, which only guards it and hands it over.
//
// The transcript only grows while a window is open, so a range stays what it was; one from before the
// window was closed and opened again is cut to the new text by every call that reads the text.
#ifndef PISICA_BGI_LISTEN_TEXT_RANGE_H
#define PISICA_BGI_LISTEN_TEXT_RANGE_H

#include <cstddef>
#include <string>

#include "text_units.h"
#include "transcript.h"

namespace bgi {

class TextRange {
public:
    // UI Automation's TextPatternRangeEndpoint, in its order.
    enum Endpoint { start_point, end_point };

    TextRange() = default;
    TextRange(std::size_t start, std::size_t end) : start_(start), end_(end) {}

    std::size_t start() const { return start_; }
    std::size_t end() const { return end_; }
    std::size_t at(Endpoint e) const { return e == start_point ? start_ : end_; }
    bool operator==(const TextRange& o) const { return start_ == o.start_ && end_ == o.end_; }
    // -1, 0 or 1: this range's endpoint before, at or after the other's.
    int compare(Endpoint mine, const TextRange& other, Endpoint theirs) const;

    // The endpoint put at `offset`; an endpoint moved past the other takes it along.
    void move_endpoint_to(Endpoint e, std::size_t offset);

    // These read the text: the range is first cut to it.
    // The endpoint moved by up to `count` units' beginnings; how many it moved.
    int move_endpoint(const Transcript& t, Endpoint e, units::Unit unit, int count);
    // The range moved by up to `count` units (units::move); how many it moved.
    int move(const Transcript& t, units::Unit unit, int count);
    // The range grown to the unit that holds its start (units::expand).
    void expand(const Transcript& t, units::Unit unit);
    // Where `sought` stands within the range, the first time (the last when `backward`), letters of either
    // case alike when `ignore_case`; false when it is not there, or empty.
    bool find(const Transcript& t, const std::wstring& sought, bool backward, bool ignore_case, TextRange& found);
    // The range's text, at most `max_length` characters of it when that is not negative.
    std::wstring text(const Transcript& t, int max_length);
    // Whether it is on the window: it reaches into the current screen, or is an insertion point in it.
    bool shown(const Transcript& t);

private:
    void fit(const Transcript& t);
    std::size_t start_ = 0, end_ = 0;
};

// The caret, as a client asks for it (the selection): an insertion point where the line to answer begins
// (transcript.h), so that a braille display shows that line after each key and a review starts there.
TextRange caret(const Transcript& t);

// A letter as its small letter, for the letters the catalogs write (Latin-1, Latin Extended-A, Romanian's
// comma letters, Cyrillic); any other character as it is.
wchar_t small_letter(wchar_t c);

}  // namespace bgi

#endif
