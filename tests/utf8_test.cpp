// How the layer reads a text's bytes: UTF-8 where it is valid, any other byte its own Latin-1 character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utf8.h"

namespace {

// next moves the index it is given past the bytes it read, so "\xC3\xA9t" yields two entries, 0xE9
// and 't'.
std::vector<char32_t> characters(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t before = i;
        out.push_back(bgi::utf8::next(s, i));
        // Malformed input must also use up at least one byte, since the loop ends only once i
        // reaches s.size().
        EXPECT_GT(i, before);
    }
    return out;
}

TEST(Utf8, EachTextHasOneReading) {
    struct Case {
        const char* what;
        // A std::string, so that the row with a NUL can give its length of 3; taken from a bare
        // literal it would end after 'a'.
        std::string bytes;
        std::vector<char32_t> read;
    } cases[] = {
        {"ASCII", "R 1;", {'R', ' ', '1', ';'}},
        {"2 bytes", "\xC3\xA9\xD0\x86", {0xE9, 0x406}},
        {"3 bytes", "\xE2\x82\xAC=", {0x20AC, '='}},
        {"4 bytes", "\xF0\x9F\x98\xBA", {0x1F63A}},
        {"the highest character", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"stray continuation", "a\x80\xBF", {'a', 0x80, 0xBF}},
        {"lead without its continuation", "\xC3" "a", {0xC3, 'a'}},
        {"truncated lead at the end", "a\xE2\x82", {'a', 0xE2, 0x82}},
        {"truncated 4-byte lead at the end", "\xF0\x9F\x98", {0xF0, 0x9F, 0x98}},
        {"overlong 2 bytes", "\xC0\xAF", {0xC0, 0xAF}},
        {"overlong 3 bytes", "\xE0\x80\xAF", {0xE0, 0x80, 0xAF}},
        {"overlong 4 bytes", "\xF0\x8F\xBF\xBF", {0xF0, 0x8F, 0xBF, 0xBF}},
        {"surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},
        {"beyond any lead", "\xF8\x88\x80\x80\x80", {0xF8, 0x88, 0x80, 0x80, 0x80}},
        {"Latin-1 bytes, as keys echo them", "\xE9t\xE9 \xFF", {0xE9, 't', 0xE9, ' ', 0xFF}},
        {"a NUL inside", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characters(c.bytes), c.read);
        // The length is in characters, not bytes: "\xE2\x82\xAC=" has four bytes and a length of
        // 2.
        EXPECT_EQ(bgi::utf8::length(c.bytes), c.read.size());
        // Written back as valid UTF-8, the text reads the same, and valid UTF-8 stays as it is.
        const std::string valid = bgi::utf8::valid(c.bytes);
        EXPECT_EQ(characters(valid), c.read);
        // A second pass must change nothing: 0xE9 is written as C3 A9, and taking those two for
        // Latin-1 would make four bytes of them.
        EXPECT_EQ(bgi::utf8::valid(valid), valid);
    }
    // Eight Cyrillic letters of two bytes each, a blank and '=': 18 bytes, ten characters.
    EXPECT_EQ(bgi::utf8::length("Стовпець ="), 10u);
    EXPECT_EQ(bgi::utf8::length(""), 0u);
}

}  // namespace
