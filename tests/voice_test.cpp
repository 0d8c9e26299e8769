// The game's voice over a speaker of the test's own: what it hands over, when, and what it tells once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core.h"
#include "graphics.h"
#include "headless.h"
#include "listener.h"
#include "voice.h"
#include "words.h"

namespace {

struct FakeSpeaker final : bgi::Speaker {
    std::vector<std::string> said;  // each message; "|" for a hush
    bool fails_to_start = false, no_voice = false;
    std::string later_failure, language;
    int starts = 0;
    bool start(const std::string& lang, std::string& why, bool& none) override {
        ++starts;
        language = lang;
        if (fails_to_start) why = "no service";
        none = no_voice;
        return !fails_to_start;
    }
    void say(const std::string& text) override { said.push_back(text); }
    void hush() override { said.push_back("|"); }
    std::string failure() override { return std::exchange(later_failure, ""); }
};

std::vector<std::string> told;
void tell(const std::string& m) { told.push_back(m); }

// The program's heard forms, as a game gives them: the voice speaks these, never the drawn texts.
const char* heard(const char* drawn) {
    const std::string d = drawn;
    if (d == "R A D U") return "Radu";
    if (d == "Doresti sa joci?  DA --> 1 / NU --> 0") return "Dorești să joci? Da: apasă 1. Nu: apasă 0.";
    if (d == " Prima runda ") return "Prima rundă";
    return nullptr;
}

struct VoiceTest : ::testing::Test {
    FakeSpeaker speaker;
    bgi::Voice voice{speaker, tell};
    void SetUp() override {
        told.clear();
        bgi::headless::reset();
        bgi::name_language("ro");
        bgi::voice_words("Vocea e pornită", "Vocea e oprită", "Un cititor de ecran", "Nicio voce: %s", "Nu: %s");
        bgi::hear_as(heard);
        initwindow(1200, 650, "t");
        outtextxy(0, 0, "R A D U");
        outtextxy(0, 25, "Doresti sa joci?  DA --> 1 / NU --> 0");
    }
    void TearDown() override {
        voice.turn_off();
        closegraph();
        bgi::hear_as(nullptr);
    }
    void wait() { bgi::listen::waiting(); }
};

TEST(Spoken, PunctuationAndSymbolsAreLeftOut) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"2;", "2"},
        {"- $ -: gresit, corect, gresit", "gresit corect gresit"},
        {"Doresti sa joci?  DA --> 1 / NU --> 0", "Doresti sa joci DA 1 NU 0"},
        {" Prima runda ", "Prima runda"},
        {"The game's screen", "The game's screen"},
        {"Ügyes vagy!!!   12 pontot", "Ügyes vagy 12 pontot"},
        {"Молодець!!! — 150", "Молодець 150"},
        {"(2; 2) és a (3; 1)", "2 2 és a 3 1"},
        {"\xC2\xAB" "da" "\xC2\xBB" "\xE2\x80\xA6", "da"},
        {";-)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(bgi::spoken(c.in), c.out) << c.in;
}

TEST_F(VoiceTest, OnItSaysSoAndReadsTheScreenThenEachWaitsNewWords) {
    wait();
    EXPECT_TRUE(speaker.said.empty());  // off until asked for
    voice.toggle();
    EXPECT_EQ(speaker.language, "ro");
    EXPECT_EQ(speaker.said,
              (std::vector<std::string>{"Vocea e pornită", "Radu", "Dorești să joci Da apasă 1 Nu apasă 0"}));
    speaker.said.clear();
    wait();  // nothing new since it came on
    EXPECT_TRUE(speaker.said.empty());
    bgi::push_key('1');  // a key cuts off what is being said
    cleardevice();
    outtextxy(0, 0, " Prima runda ");
    outtextxy(0, 25, "Linia =");
    wait();
    EXPECT_EQ(speaker.said, (std::vector<std::string>{"|", "Prima rundă", "Linia"}));
    speaker.said.clear();
    bgi::listen::again();  // F3: the screen again, from its first words
    EXPECT_EQ(speaker.said, (std::vector<std::string>{"|", "Prima rundă", "Linia"}));
    speaker.said.clear();
    voice.toggle();
    EXPECT_EQ(speaker.said, (std::vector<std::string>{"|", "Vocea e oprită"}));
    speaker.said.clear();
    outtextxy(0, 50, "1;");
    wait();
    bgi::listen::again();
    bgi::push_key('2');
    EXPECT_TRUE(speaker.said.empty());  // off: nothing more
    EXPECT_EQ(speaker.starts, 1);
    EXPECT_TRUE(told.empty());
}

TEST_F(VoiceTest, AFailureIsToldOnceAndTheGamePlaysOn) {
    speaker.fails_to_start = true;
    voice.turn_on();
    voice.turn_off();
    voice.turn_on();
    wait();
    EXPECT_EQ(told, std::vector<std::string>{"Nu: no service"});
    EXPECT_TRUE(speaker.said.empty());
    EXPECT_EQ(speaker.starts, 1);
}

TEST_F(VoiceTest, AServiceThatGoesMidGameIsToldOnceAndLeftAlone) {
    speaker.no_voice = true;
    voice.turn_on();
    EXPECT_EQ(told, std::vector<std::string>{"Nicio voce: ro"});
    speaker.said.clear();
    speaker.later_failure = "the service went away";
    outtextxy(0, 50, "1;");
    wait();
    outtextxy(0, 75, "2;");
    wait();
    EXPECT_EQ(told, (std::vector<std::string>{"Nicio voce: ro", "Nu: the service went away"}));
    EXPECT_TRUE(speaker.said.empty());
}

TEST_F(VoiceTest, AScreenReaderBesideItIsSpokenOfOnce) {
    voice.turn_on();
    speaker.said.clear();
    bgi::listen::screen_reader();
    bgi::listen::screen_reader();
    EXPECT_EQ(speaker.said, std::vector<std::string>{"Un cititor de ecran"});
}

TEST_F(VoiceTest, FromTheStartItReadsAsTheWindowOpens) {
    bgi::voice_from_start();
    voice.opened();
    EXPECT_TRUE(voice.on());
    EXPECT_EQ(speaker.said.front(), "Vocea e pornită");
}

}  // namespace
