// A screen reader's moves through the text a window shows (text_units.h): ranges grown to a unit and
// moved by units, within a transcript as the Windows backend keeps it, one text a line.
#include <gtest/gtest.h>

#include <string>

#include "text_units.h"

namespace {

using bgi::units::Unit;

// Lines begin at 0, 17 and 25; the text ends at 28. Words begin at 0, 8, 11, 17, 23 and 25.
const std::wstring transcript = L"Doresti sa joci?\nLinia =\n1;\n";

struct Case {
    std::size_t start, end;
    Unit unit;
    int count;  // for a move
    std::size_t want_start, want_end;
    int want_moved;
};

TEST(TextUnits, ExpandGrowsARangeToTheUnitThatHoldsItsStart) {
    const Case cases[] = {
        {3, 3, Unit::word, 0, 0, 8, 0},         // "Doresti "
        {16, 16, Unit::word, 0, 11, 17, 0},     // a line's end closes the word before it
        {20, 22, Unit::line, 0, 17, 25, 0},
        {28, 28, Unit::line, 0, 25, 28, 0},     // the insertion point at the end: the last line
        {5, 5, Unit::character, 0, 5, 6, 0},
        {5, 9, Unit::paragraph, 0, 0, 17, 0},
        {5, 9, Unit::document, 0, 0, 28, 0},
        {20, 20, Unit::format, 0, 0, 28, 0},    // one format run
    };
    for (const Case& c : cases) {
        std::size_t start = c.start, end = c.end;
        bgi::units::expand(transcript, start, end, c.unit);
        EXPECT_EQ(start, c.want_start) << c.start << "," << c.end << " unit " << c.unit;
        EXPECT_EQ(end, c.want_end) << c.start << "," << c.end << " unit " << c.unit;
    }
}

TEST(TextUnits, MoveTakesARangeToAnotherUnitAndSaysHowFar) {
    const Case cases[] = {
        {0, 0, Unit::line, 2, 25, 25, 2},       // an insertion point stays one
        {0, 0, Unit::line, 5, 28, 28, 3},       // and may reach the end
        {20, 20, Unit::word, -1, 17, 17, -1},   // back to its own word's beginning
        {0, 17, Unit::line, 5, 25, 28, 2},      // a range stops at the last line: the end holds no text
        {17, 25, Unit::line, -3, 0, 17, -1},
        {20, 22, Unit::line, -1, 0, 17, -1},    // from within a line, to the one before it
        {8, 11, Unit::word, 2, 17, 23, 2},
        {3, 4, Unit::document, 1, 0, 28, 0},    // one document: nowhere to go
        {0, 1, Unit::character, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        std::size_t start = c.start, end = c.end;
        const int moved = bgi::units::move(transcript, start, end, c.unit, c.count);
        EXPECT_EQ(moved, c.want_moved) << c.start << "," << c.end << " unit " << c.unit << " by " << c.count;
        EXPECT_EQ(start, c.want_start) << c.start << "," << c.end << " unit " << c.unit << " by " << c.count;
        EXPECT_EQ(end, c.want_end) << c.start << "," << c.end << " unit " << c.unit << " by " << c.count;
    }
}

TEST(TextUnits, AnEndpointStepsByUnitsWithinTheText) {
    std::size_t i = 0;
    EXPECT_EQ(bgi::units::step(transcript, i, Unit::word, 3), 3);
    EXPECT_EQ(i, 17u);
    EXPECT_EQ(bgi::units::step(transcript, i, Unit::line, 9), 2);
    EXPECT_EQ(i, 28u);
    EXPECT_EQ(bgi::units::step(transcript, i, Unit::character, -2), -2);
    EXPECT_EQ(i, 26u);
    EXPECT_EQ(bgi::units::step(transcript, i, Unit::page, -4), -1);
    EXPECT_EQ(i, 0u);
}

TEST(TextUnits, AnEmptyTextHasNowhereToGo) {
    const std::wstring none;
    std::size_t start = 0, end = 0;
    bgi::units::expand(none, start, end, Unit::line);
    EXPECT_EQ(start + end, 0u);
    EXPECT_EQ(bgi::units::move(none, start, end, Unit::word, 1), 0);
    EXPECT_EQ(bgi::units::move(none, start, end, Unit::word, -1), 0);
    EXPECT_EQ(bgi::units::step(none, start, Unit::character, 1), 0);
    EXPECT_EQ(start + end, 0u);
}

}  // namespace
