/*
 * Finds where characters, words and lines begin in a text, and moves an offset or a range by them.
 * One test, boundary, decides what a beginning is; the scans forward and back stop on it, and
 * stepping, growing and moving are built on those scans.
 */
#include "text_units.h"

namespace bgi::units {
namespace {

bool blank(wchar_t c) { return c == L' ' || c == L'\n'; }

// The next unit's beginning after i (i before the end), and the one before i (i after the start).
std::size_t next(const std::wstring& t, std::size_t i, Unit unit) {
    do ++i;
    while (!boundary(t, i, unit));
    return i < t.size() ? i : t.size();
}
std::size_t previous(const std::wstring& t, std::size_t i, Unit unit) {
    do --i;
    while (!boundary(t, i, unit));
    return i;
}

// The beginning of the unit that holds i.
std::size_t unit_start(const std::wstring& t, std::size_t i, Unit unit) {
    while (!boundary(t, i, unit)) --i;
    return i;
}

}  // namespace

bool boundary(const std::wstring& t, std::size_t i, Unit unit) {
    if (i == 0 || i >= t.size()) return true;
    switch (unit) {
        case character: return true;
        // Blanks after a word belong to it: in "a  b" words begin at 0 and 3.
        case word: return !blank(t[i]) && blank(t[i - 1]);
        case line:
        case paragraph: return t[i - 1] == L'\n';
        default: return false;
    }
}

int step(const std::wstring& t, std::size_t& i, Unit unit, int count) {
    int moved = 0;
    for (; count > 0 && i < t.size(); --count, ++moved) i = next(t, i, unit);
    for (; count < 0 && i > 0; ++count, --moved) i = previous(t, i, unit);
    return moved;
}

void expand(const std::wstring& t, std::size_t& start, std::size_t& end, Unit unit) {
    // The end is itself a boundary, so without this step back the range would stay empty there.
    if (start >= t.size()) start = t.empty() ? 0 : previous(t, t.size(), unit);
    start = unit_start(t, start, unit);
    end = start < t.size() ? next(t, start, unit) : start;
}

int move(const std::wstring& t, std::size_t& start, std::size_t& end, Unit unit, int count) {
    int moved = 0;
    if (start == end) {
        moved = step(t, start, unit, count);
        end = start;
        return moved;
    }
    std::size_t at = unit_start(t, start, unit);
    // Stops short of the end so that the range keeps text: in "ab\ncd\n" a line move from 0 by 5
    // stops at 3 and returns 1.
    for (; count > 0 && next(t, at, unit) < t.size(); --count, ++moved) at = next(t, at, unit);
    for (; count < 0 && at > 0; ++count, --moved) at = previous(t, at, unit);
    start = at;
    end = at < t.size() ? next(t, at, unit) : at;
    return moved;
}

}  // namespace bgi::units
