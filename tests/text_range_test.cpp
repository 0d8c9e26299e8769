// A screen reader's range of the transcript (text_range.h), the logic of the Windows text pattern's
// ranges, which Wine's stubs never let a client reach: endpoints compared and moved, the range kept in
// order, cut to a transcript that began anew, searched with and without case, read, and found on the
// window or off it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_range.h"

namespace {

using bgi::TextRange;
using bgi::units::Unit;
constexpr TextRange::Endpoint start = TextRange::start_point, end = TextRange::end_point;

// An earlier screen "old" (0..3), then the current one from 4: lines at 4, 21, 29 and 32, the end at 47.
bgi::Transcript two_screens() {
    bgi::Transcript t;
    t.add({true, {"old"}});
    t.add({true, {"Doresti sa joci?", "Linia =", "1;", "\xC8\x98" "apte \xD0\x9C\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xB4\xD0\xB5\xD1\x86\xD1\x8C"}});
    return t;
}

TEST(TextRange, EndpointsAreComparedAndAMovedOneTakesTheOtherAlong) {
    const TextRange line{21, 29};
    EXPECT_EQ(line.compare(start, TextRange{4, 20}, end), 1);
    EXPECT_EQ(line.compare(end, TextRange{25, 29}, end), 0);
    EXPECT_EQ(line.compare(start, TextRange{25, 26}, start), -1);
    EXPECT_TRUE(line == (TextRange{21, 29}));
    EXPECT_FALSE(line == (TextRange{21, 28}));

    const bgi::Transcript t = two_screens();
    const struct {
        TextRange range;
        TextRange::Endpoint endpoint;
        Unit unit;      // character with count 0: put at `to` instead (MoveEndpointByRange)
        int count;
        std::size_t to;
        TextRange want;
        int want_moved;
    } cases[] = {
        {{21, 29}, start, Unit::character, 0, 30, {30, 30}, 0},  // the start past the end takes it along
        {{21, 29}, end, Unit::character, 0, 10, {10, 10}, 0},    // and the end before the start
        {{21, 29}, start, Unit::character, 0, 4, {4, 29}, 0},
        {{21, 29}, start, Unit::line, 1, 0, {29, 29}, 1},
        {{21, 29}, start, Unit::line, 2, 0, {32, 32}, 2},
        {{21, 29}, end, Unit::word, -1, 0, {21, 27}, -1},
        {{21, 29}, end, Unit::line, 9, 0, {21, 47}, 2},           // no further than the end
        {{40, 60}, end, Unit::character, -1, 0, {40, 46}, -1},   // from before the transcript began anew: cut first
    };
    for (const auto& c : cases) {
        TextRange r = c.range;
        int moved = 0;
        if (c.count == 0)
            r.move_endpoint_to(c.endpoint, c.to);
        else
            moved = r.move_endpoint(t, c.endpoint, c.unit, c.count);
        EXPECT_EQ(r.start(), c.want.start()) << c.range.start() << "," << c.range.end() << " endpoint " << c.endpoint;
        EXPECT_EQ(r.end(), c.want.end()) << c.range.start() << "," << c.range.end() << " endpoint " << c.endpoint;
        EXPECT_EQ(moved, c.want_moved) << c.range.start() << "," << c.range.end() << " endpoint " << c.endpoint;
    }
}

TEST(TextRange, ARangeFromBeforeTheTranscriptBeganAnewIsCutToIt) {
    const bgi::Transcript t = two_screens();
    TextRange r{40, 60};
    r.expand(t, Unit::line);
    EXPECT_EQ(r, (TextRange{32, 47}));
    EXPECT_EQ(r.move(t, Unit::line, -1), -1);
    EXPECT_EQ(r, (TextRange{29, 32}));
    TextRange past{90, 99};
    EXPECT_EQ(past.text(t, -1), L"");
    EXPECT_EQ(past, (TextRange{47, 47}));
}

TEST(TextRange, FindTextLooksOnlyWithinTheRange) {
    const bgi::Transcript t = two_screens();
    const struct {
        TextRange range;
        const wchar_t* sought;
        bool backward, ignore_case, there;
        TextRange want;
    } cases[] = {
        {{0, 47}, L"Linia", false, false, true, {21, 26}},
        {{0, 47}, L"linia", false, false, false, {}},
        {{0, 47}, L"LINIA", false, true, true, {21, 26}},
        {{4, 20}, L"i", false, false, true, {10, 11}},
        {{4, 20}, L"i", true, false, true, {18, 19}},
        {{21, 29}, L"Doresti", false, false, false, {}},  // outside the range
        {{4, 25}, L"Linia", false, false, false, {}},     // only partly inside
        {{0, 47}, L"", false, false, false, {}},
        {{90, 99}, L"old", false, true, false, {}},        // cut to the transcript first
        {{0, 47}, L"\u0219APTE \u043C\u041E\u041B\u041E\u0414\u0415\u0426\u042C", false, true, true, {32, 46}},
        {{0, 47}, L"\u0219apte", false, false, false, {}},
    };
    for (const auto& c : cases) {
        TextRange r = c.range, found{1, 1};
        EXPECT_EQ(r.find(t, c.sought, c.backward, c.ignore_case, found), c.there) << c.range.start() << " " << c.sought;
        if (c.there) {
            EXPECT_EQ(found, c.want) << c.range.start() << " " << found.start() << "," << found.end();
        }
    }
}

TEST(TextRange, SmallLettersOfEveryCatalogsScript) {
    const std::wstring capitals = L"AZ\u00C0\u00C9\u00DE\u00D7\u0102\u0139\u0150\u0170\u0178\u017D\u0218\u021A\u0404\u0406\u0407\u0410\u042F\u0490\u0462",
                       small = L"az\u00E0\u00E9\u00FE\u00D7\u0103\u013A\u0151\u0171\u00FF\u017E\u0219\u021B\u0454\u0456\u0457\u0430\u044F\u0491\u0463";
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        EXPECT_EQ(bgi::small_letter(capitals[i]), small[i]) << std::hex << static_cast<unsigned>(capitals[i]);
        EXPECT_EQ(bgi::small_letter(small[i]), small[i]) << std::hex << static_cast<unsigned>(small[i]);
    }
    for (wchar_t c : std::wstring(L"19 ;?\u00DF\u0131\u0138\u0149\u2019")) EXPECT_EQ(bgi::small_letter(c), c) << std::hex << static_cast<unsigned>(c);
}

TEST(TextRange, ItIsOnTheWindowWhenItReachesTheCurrentScreen) {
    const bgi::Transcript t = two_screens();
    const struct {
        TextRange range;
        bool shown;
    } cases[] = {{{0, 3}, false}, {{3, 4}, false}, {{0, 5}, true}, {{4, 4}, true}, {{47, 47}, true}, {{60, 70}, true}};
    for (const auto& c : cases) {
        TextRange r = c.range;
        EXPECT_EQ(r.shown(t), c.shown) << c.range.start() << "," << c.range.end();
    }
    TextRange none{0, 0};
    EXPECT_FALSE(none.shown(bgi::Transcript{}));

    TextRange line{21, 29};
    EXPECT_EQ(line.text(t, -1), L"Linia =\n");
    EXPECT_EQ(line.text(t, 5), L"Linia");
    EXPECT_EQ(line.text(t, 0), L"");
}

// The caret stands where the line to answer begins, the screen's last text: the line a braille display
// shows, what a review starts on. It follows each wait's news, and a screen not yet said has it at the end.
TEST(TextRange, TheCaretIsAtTheStartOfTheLineToAnswer) {
    bgi::Transcript t = two_screens();
    const struct {
        bool new_screen;
        std::vector<std::string> words;
        const wchar_t* line;  // the caret's line
    } steps[] = {
        {false, {}, L"\u0218apte \u041C\u043E\u043B\u043E\u0434\u0435\u0446\u044C\n"},
        {false, {"2;", "Coloana ="}, L"Coloana =\n"},
        {true, {" Solutia ta ", "- * -: neales, ales, neales"}, L"- * -: neales, ales, neales\n"},
        {true, {}, L""},
    };
    for (const auto& s : steps) {
        t.add({s.new_screen, s.words});
        TextRange r = bgi::caret(t);
        EXPECT_EQ(r.start(), r.end());
        EXPECT_TRUE(r.shown(t));
        r.expand(t, Unit::line);
        if (*s.line) {
            EXPECT_EQ(r.text(t, -1), s.line);
        } else {
            EXPECT_EQ(bgi::caret(t).start(), t.text().size());  // nothing said yet: at the end
        }
    }
}

}  // namespace
