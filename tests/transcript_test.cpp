// The transcript a screen reader reads: news appended, screens one after the other, the line to answer
// (the screen's last text) kept, the current one's lines found; and UTF-8 read as the system's wide characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transcript.h"
#include "utf8.h"

namespace {

TEST(Transcript, NewsIsAppendedAndANewScreenBeginsAfterTheOldOnes) {
    const struct Step {
        bool new_screen;
        std::vector<std::string> words;
        std::size_t at;           // where add says the insertion begins
        const wchar_t* text;      // the whole transcript after it
        std::size_t screen_start;
        const wchar_t* current;
        std::size_t answer;       // where the line to answer begins: the screen's last text
    } steps[] = {
        {true, {"R A D U", "Doresti?"}, 0, L"R A D U\nDoresti?\n", 0, L"R A D U\nDoresti?", 8},
        {false, {}, 17, L"R A D U\nDoresti?\n", 0, L"R A D U\nDoresti?", 8},
        {true, {" Prima runda ", "Linia ="}, 17, L"R A D U\nDoresti?\n Prima runda \nLinia =\n", 17, L" Prima runda \nLinia =", 31},
        {false, {"1;", "Coloana ="}, 39, L"R A D U\nDoresti?\n Prima runda \nLinia =\n1;\nColoana =\n", 17,
         L" Prima runda \nLinia =\n1;\nColoana =", 42},
        {true, {}, 52, L"R A D U\nDoresti?\n Prima runda \nLinia =\n1;\nColoana =\n", 52, L"", 52},
    };
    bgi::Transcript t;
    for (const Step& s : steps) {
        bgi::News n;
        n.new_screen = s.new_screen;
        n.words = s.words;
        EXPECT_EQ(t.add(n), s.at);
        EXPECT_EQ(t.text(), s.text);
        EXPECT_EQ(t.screen_start(), s.screen_start);
        EXPECT_EQ(t.current_screen(), s.current);
        EXPECT_EQ(t.answer(), s.answer);
    }
    std::size_t start = 0;
    EXPECT_EQ(t.line_of(3, start), -1);  // an earlier screen
    t.clear();
    EXPECT_TRUE(t.text().empty());
    EXPECT_EQ(t.screen_start(), 0u);
    EXPECT_EQ(t.answer(), 0u);
}

TEST(Transcript, TheCurrentScreensLinesAreFound) {
    bgi::Transcript t;
    t.add({true, {"old"}});
    t.add({true, {"ab", "cde", "f"}});  // from 4: "ab\n" 4..6, "cde\n" 7..10, "f\n" 11..12
    const struct {
        std::size_t offset;
        int line;
        std::size_t start;
    } cases[] = {{4, 0, 4}, {6, 0, 4}, {7, 1, 7}, {10, 1, 7}, {11, 2, 11}, {13, 3, 13}};
    for (const auto& c : cases) {
        std::size_t start = 0;
        EXPECT_EQ(t.line_of(c.offset, start), c.line) << c.offset;
        EXPECT_EQ(start, c.start) << c.offset;
    }
    EXPECT_EQ(t.line_start(0), 4u);
    EXPECT_EQ(t.line_start(2), 11u);
    EXPECT_EQ(t.line_start(9), 13u);  // past the last line: the end
}

TEST(Utf8Wide, TextsAreTheSystemsWideCharactersAndBack) {
    const std::string texts[] = {"Linia =", "\xC3\xA9t\xC3\xA9", "\xD0\x9C\xD0\xBE\xD0\xBB", "\xF0\x9F\x90\xB1 cat"};
    for (const std::string& s : texts) EXPECT_EQ(bgi::utf8::narrow(bgi::utf8::wide(s)), s);
    // A stray byte is its Latin-1 character; past U+FFFF, two units where wchar_t has 16 bits.
    EXPECT_EQ(bgi::utf8::wide("\xE9;"), L"\u00E9;");
    EXPECT_EQ(bgi::utf8::wide("\xF0\x9F\x90\xB1").size(), sizeof(wchar_t) == 2 ? 2u : 1u);
}

}  // namespace
