// Which of the system's voices speaks the game's language on Windows: the choice on a table of voice
// tokens as SAPI 5 and the OneCore category list them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voice_token.h"

namespace {

using bgi::platform::speech::choose_voice;
using bgi::platform::speech::languages_of;
using bgi::platform::speech::primary_language;
using bgi::platform::speech::Source;
using bgi::platform::speech::VoiceToken;

const Source sapi = Source::sapi, onecore = Source::onecore;

// The id of the token chosen, "" for none.
std::string chosen(const std::vector<VoiceToken>& tokens, unsigned wanted) {
    const int i = choose_voice(tokens, wanted);
    // choose_voice gives an index into tokens, negative for none; the sign is tested before the
    // cast, which would turn a negative into a huge index.
    return i < 0 ? "" : tokens[static_cast<std::size_t>(i)].id;
}

// The rows pit one ground of choice against another. A closer match in language outranks the
// default mark: for 0x409, "409;9" wins over a default voice with "809". Default mark, source and
// place in the list settle only what is alike in language.
TEST(VoiceToken, ChosenByLanguageAmongBothSources) {
    struct Case {
        const char* what;
        // A Windows language identifier: the low ten bits are the primary language, the bits above
        // them the region. 0x409 and 0x809 share 0x09, so either can serve English; 0x0E has no
        // region and matches 0x40E. 0 asks for nothing and finds no voice.
        unsigned wanted;
        // Each token gives its id, its language attribute, its source and whether it is the
        // default voice, which it is not when that is left out. The attribute's first number is
        // the voice's own language: "409;418" is 0x409 first and names 0x418 besides.
        std::vector<VoiceToken> tokens;
        // Voices are told apart by id alone, so the ids within a row must differ and none may be
        // empty, which stands for no voice.
        std::string voice;
    } cases[] = {
        {"a British voice serves English when no American one is there", 0x409,
         {{"de", "407", sapi, true}, {"en-GB", "809", onecore}}, "en-GB"},
        {"the very language before its primary language, across the sources", 0x409,
         {{"en-GB", "809", sapi, true}, {"en-US", "409;9", onecore}}, "en-US"},
        {"Romanian only among the OneCore voices", 0x418,
         {{"en-US", "409", sapi, true}, {"en-US one", "409", onecore}, {"ro", "418", onecore}}, "ro"},
        {"a primary language alone finds any of its voices", 0x0E, {{"en", "409", sapi}, {"hu", "40E", onecore}},
         "hu"},
        {"hex in either case, blanks around", 0x40E, {{"hu", " 40e ; e ", onecore}}, "hu"},
        {"a voice's own language before one it names among others", 0x418,
         {{"en+ro", "409;418", sapi, true}, {"ro", "418", onecore}}, "ro"},
        {"among others, the very one before the primary language", 0x809,
         {{"fr+en-US", "40C;409", sapi}, {"de+en-GB", "407;809", sapi}}, "de+en-GB"},
        {"named among others, when no voice has it as its own", 0x418,
         {{"en", "409", sapi}, {"en+ro", "409;418", onecore}}, "en+ro"},
        {"alike: the default voice", 0x409,
         {{"en 1", "409", sapi}, {"en 2", "409", sapi, true}, {"en 3", "409", onecore}}, "en 2"},
        {"alike: SAPI 5's own before the OneCore one", 0x409,
         {{"en OneCore", "409", onecore}, {"en SAPI", "409", sapi}}, "en SAPI"},
        {"alike and from one source: the first listed", 0x422,
         {{"uk 1", "422", onecore}, {"uk 2", "422", onecore}}, "uk 1"},
        {"no voice of the language", 0x422, {{"en", "409", sapi, true}, {"ro", "418", onecore}}, ""},
        {"no voices at all", 0x409, {}, ""},
        {"no language wanted", 0, {{"en", "409", sapi, true}}, ""},
        {"attributes that name no language", 0x409,
         {{"empty", "", sapi}, {"words", "English", sapi}, {"blanks", " ; ;", sapi}, {"long", "100000409", sapi},
          {"sort order only", "10000", sapi}, {"signed", "-409", sapi}},
         ""},
    };
    for (const Case& c : cases) EXPECT_EQ(chosen(c.tokens, c.wanted), c.voice) << c.what;
}

TEST(VoiceToken, LanguageAttributesAndCodes) {
    EXPECT_EQ(languages_of("409;9"), (std::vector<unsigned>{0x409, 0x9}));
    // Parts that are empty or not hex are passed over and the rest keep their order, on which a
    // voice's own language depends.
    EXPECT_EQ(languages_of("418;;x;40e"), (std::vector<unsigned>{0x418, 0x40E}));
    EXPECT_EQ(languages_of(""), std::vector<unsigned>{});
    // The catalogs' languages; a region or another spelling of the code changes nothing.
    struct {
        const char* code;
        unsigned primary;
    } codes[] = {{"ro", 0x18}, {"en", 0x09}, {"hu", 0x0E}, {"uk", 0x22}, {"en-GB", 0x09}, {"RO_ro", 0x18},
                 {"", 0},      {"xx", 0},    {"e", 0},     {"-en", 0},   {"english", 0}};
    // Only the part before '-' or '_' counts, in either case, and it must match whole: "RO_ro"
    // gives 0x18, while "english" is not taken for "en" and "-en", with nothing before its dash,
    // gives 0.
    for (const auto& c : codes) EXPECT_EQ(primary_language(c.code), c.primary) << c.code;
}

}  // namespace
