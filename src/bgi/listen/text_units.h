// text_units.h — how a screen reader moves through a text the window shows: where its characters,
// words and lines begin, and a range moved or grown by them (a text pattern's ranges, on Windows).
//
// A word begins after a blank or a line's end, a line after a line's end (a paragraph is a line); the
// whole text is one format run, one page and one document. The text's two ends are every unit's
// bounds. Offsets count the string's elements (UTF-16 units on Windows).
#ifndef PISICA_BGI_TEXT_UNITS_H
#define PISICA_BGI_TEXT_UNITS_H

#include <cstddef>
#include <string>

namespace bgi::units {

// UI Automation's TextUnit, in its order.
enum Unit { character, format, word, line, paragraph, page, document };

// Whether a unit begins at offset i (0 and the end included).
bool boundary(const std::wstring& t, std::size_t i, Unit unit);

// Moves the offset i by up to `count` units' beginnings, backwards when negative; how many it moved.
int step(const std::wstring& t, std::size_t& i, Unit unit, int count);

// The range [start, end) grown to the whole unit that holds its start; an empty range at the end grows
// to the text's last unit.
void expand(const std::wstring& t, std::size_t& start, std::size_t& end, Unit unit);

// The range moved by up to `count` units; how many it moved. An empty range (an insertion point) moves
// as one and may stand at the very end; any other becomes the unit it moves to, which holds text.
int move(const std::wstring& t, std::size_t& start, std::size_t& end, Unit unit, int count);

}  // namespace bgi::units

#endif
