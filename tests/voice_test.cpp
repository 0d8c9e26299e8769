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

// Answers as the test says: at once, or when the test hands over `later`.
struct FakeSpeaker final : bgi::Speaker {
    std::vector<std::string> said;  // each message; "|" for a hush, "end" for the end
    bgi::Answer at_start{bgi::Answer::ready, {}}, later;
    std::string language;
    int starts = 0;
    bool all_said = false;
    void start(const std::string& lang) override {
        ++starts;
        language = lang;
        later = std::exchange(at_start, bgi::Answer{bgi::Answer::ready, {}});
    }
    bgi::Answer answer() override { return std::exchange(later, bgi::Answer{}); }
    void say(const std::string& text) override { said.push_back(text); }
    void hush() override { said.push_back("|"); }
    void end() override { said.push_back("end"); }
    bool said_all() override { return all_said; }
    std::vector<std::string> take() { return std::exchange(said, {}); }
};

std::vector<std::string> told;
void tell(const std::string& m) { told.push_back(m); }

using Said = std::vector<std::string>;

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
        bgi::listen::screen_reader(false);
        bgi::name_language("ro");
        bgi::voice_words("Vocea e pornita", "Vocea e oprita", "Un cititor de ecran", "Nicio voce: %s", "Nu: %s");
        initwindow(1200, 650, "t");
        outtextxy(0, 0, "R A D U");
        outtextxy(0, 25, "Doresti sa joci?  DA --> 1 / NU --> 0");
    }
    void TearDown() override {
        voice.turn_off();
        closegraph();
        bgi::listen::screen_reader(false);
        bgi::hear_as(nullptr);
    }
    void wait() { bgi::listen::waiting(); }
    void next_screen() {
        cleardevice();
        outtextxy(0, 0, " Prima runda ");
        outtextxy(0, 25, "Linia =");
    }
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

TEST_F(VoiceTest, OnItSaysSoThenReadsTheScreenAtTheWaitThenEachWaitsNewWords) {
    // The texts as the program hears them, Romanian with its letters.
    bgi::voice_words("Vocea e pornită", "Vocea e oprită", "Un cititor de ecran", "Nicio voce: %s", "Nu: %s");
    bgi::hear_as(heard);
    cleardevice();
    outtextxy(0, 0, "R A D U");
    outtextxy(0, 25, "Doresti sa joci?  DA --> 1 / NU --> 0");
    wait();
    EXPECT_TRUE(speaker.said.empty());  // off until asked for
    voice.toggle();
    EXPECT_EQ(speaker.language, "ro");
    EXPECT_EQ(speaker.take(), Said{"Vocea e pornită"});
    wait();  // the screen, from its first words
    EXPECT_EQ(speaker.take(), (Said{"Radu", "Dorești să joci Da apasă 1 Nu apasă 0"}));
    wait();  // nothing new
    EXPECT_TRUE(speaker.said.empty());
    bgi::push_key('1');  // a key cuts off what is being said
    next_screen();
    wait();
    EXPECT_EQ(speaker.take(), (Said{"|", "Prima rundă", "Linia"}));
    bgi::listen::again();  // F3: the screen again, from its first words
    EXPECT_EQ(speaker.take(), (Said{"|", "Prima rundă", "Linia"}));
    voice.toggle();
    EXPECT_EQ(speaker.take(), (Said{"|", "Vocea e oprită"}));
    outtextxy(0, 50, "1;");
    wait();
    bgi::listen::again();
    bgi::push_key('2');
    EXPECT_TRUE(speaker.said.empty());  // off: nothing more
    EXPECT_EQ(speaker.starts, 1);
    EXPECT_TRUE(told.empty());
}

// The service answers when it answers: what is said meanwhile is handed over, and its answer is told
// at the next moment.
TEST_F(VoiceTest, TheAnswerIsToldWhenItComes) {
    speaker.at_start = {};
    voice.turn_on();
    wait();
    EXPECT_EQ(speaker.take(), (Said{"Vocea e pornita", "R A D U", "Doresti sa joci DA 1 NU 0"}));
    EXPECT_TRUE(told.empty());
    speaker.later = {bgi::Answer::no_voice, {}};
    voice.check();  // as the core does at each wait
    EXPECT_EQ(told, Said{"Nicio voce: ro"});
    voice.check();
    bgi::push_key('1');
    EXPECT_EQ(told, Said{"Nicio voce: ro"});
}

// A failed start is told once, nothing is handed over, and the next F2 tries the service again.
TEST_F(VoiceTest, AFailedStartIsTriedAgainAtTheNextF2) {
    speaker.at_start = {bgi::Answer::failed, "no service"};
    voice.toggle();
    wait();
    bgi::push_key('1');
    wait();
    EXPECT_EQ(told, Said{"Nu: no service"});
    EXPECT_TRUE(speaker.said.empty());
    speaker.at_start = {bgi::Answer::failed, "no service"};
    voice.toggle();  // the same failure again: not told twice
    wait();
    EXPECT_EQ(speaker.starts, 2);
    EXPECT_EQ(told, Said{"Nu: no service"});
    voice.toggle();  // the service was started since
    EXPECT_EQ(speaker.starts, 3);
    EXPECT_TRUE(voice.on());
    wait();
    EXPECT_EQ(speaker.take(), (Said{"Vocea e pornita", "R A D U", "Doresti sa joci DA 1 NU 0"}));
    EXPECT_EQ(told, Said{"Nu: no service"});
}

TEST_F(VoiceTest, AServiceThatGoesMidGameIsToldOnceAndLeftAlone) {
    voice.turn_on();
    wait();
    speaker.take();
    speaker.later = {bgi::Answer::failed, "the service went away"};
    outtextxy(0, 50, "1;");
    wait();
    outtextxy(0, 75, "2;");
    wait();
    bgi::push_key('1');
    EXPECT_EQ(told, Said{"Nu: the service went away"});
    EXPECT_TRUE(speaker.said.empty());
}

TEST_F(VoiceTest, AScreenReaderBesideItIsSpokenOfFirst) {
    // Running as the voice comes on: after "on", before the screen.
    bgi::listen::screen_reader(true);
    voice.turn_on();
    wait();
    EXPECT_EQ(speaker.take(), (Said{"Vocea e pornita", "Un cititor de ecran", "R A D U", "Doresti sa joci DA 1 NU 0"}));
    bgi::listen::screen_reader(true);
    next_screen();
    wait();
    EXPECT_EQ(speaker.take(), (Said{"Prima runda", "Linia"}));  // once
}

TEST_F(VoiceTest, AScreenReaderThatComesOnCutsInThenTheScreenAgain) {
    voice.turn_on();
    wait();
    speaker.take();
    bgi::listen::screen_reader(true);
    wait();
    EXPECT_EQ(speaker.take(), (Said{"|", "Un cititor de ecran", "R A D U", "Doresti sa joci DA 1 NU 0"}));
}

// A key that cuts the notice off before its end brings it again, first, at the next screen; once it was
// said to its end, it is not said again.
TEST_F(VoiceTest, TheNoticeCutOffByAKeyIsSaidAgain) {
    bgi::listen::screen_reader(true);
    voice.turn_on();
    wait();
    speaker.take();
    speaker.all_said = false;
    bgi::push_key('1');
    next_screen();
    wait();
    EXPECT_EQ(speaker.take(), (Said{"|", "Un cititor de ecran", "Prima runda", "Linia"}));
    speaker.all_said = true;
    bgi::push_key('2');
    outtextxy(0, 50, "1;");
    wait();
    EXPECT_EQ(speaker.take(), (Said{"|", "1"}));
}

// The window goes, by closegraph or by the window closed: the speaker ends, and the voice is started
// anew for a window opened after.
TEST_F(VoiceTest, TheVoiceGoesWithTheWindow) {
    voice.turn_on();
    wait();
    speaker.take();
    voice.close({});
    EXPECT_EQ(speaker.take(), Said{"end"});
    bgi::listen::again();
    EXPECT_TRUE(speaker.said.empty());
    voice.turn_on();  // a new window, the voice still on
    EXPECT_EQ(speaker.starts, 2);
    voice.end();
    EXPECT_EQ(speaker.take(), Said{"end"});
}

TEST_F(VoiceTest, SayNowCutsOffWhatIsSaid) {
    voice.say_now("1");
    EXPECT_TRUE(speaker.said.empty());  // off
    voice.turn_on();
    wait();
    speaker.take();
    voice.say_now("Linia 2");
    EXPECT_EQ(speaker.take(), (Said{"|", "Linia 2"}));
}

// The core's own voice, over the speaker a port gives: on from the start as the window opens, F2 and F3
// as moments, and stopped as the process ends. (Last: the program asks for the voice from the start.)
TEST(CoreVoice, APortGivesItsSpeakerAndItsKeys) {
    static FakeSpeaker speaker;
    told.clear();
    bgi::headless::reset();
    bgi::listen::screen_reader(false);
    bgi::name_language("ro");
    bgi::voice_words("Vocea e pornita", "Vocea e oprita", "Un cititor de ecran", "Nicio voce: %s", "Nu: %s");
    bgi::listen::speaker(speaker, tell);
    bgi::voice_from_start();
    initwindow(1200, 650, "t");
    outtextxy(0, 0, "R A D U");
    bgi::listen::waiting();
    EXPECT_TRUE(bgi::listen::voice_on());
    EXPECT_EQ(speaker.take(), (Said{"Vocea e pornita", "R A D U"}));
    bgi::listen::again();  // F3
    EXPECT_EQ(speaker.take(), (Said{"|", "R A D U"}));
    bgi::listen::say_now("1");
    EXPECT_EQ(speaker.take(), (Said{"|", "1"}));
    bgi::listen::gone();  // the window closed: the process ends now
    EXPECT_EQ(speaker.take(), Said{"end"});
    bgi::listen::voice();  // F2: off
    EXPECT_FALSE(bgi::listen::voice_on());
    closegraph();
    initwindow(1200, 650, "t");  // a window opened after keeps the player's choice
    EXPECT_FALSE(bgi::listen::voice_on());
    closegraph();
}

}  // namespace
