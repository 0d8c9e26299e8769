// What a listener hears: each wait's new words, the panels' rows with their places' words in each
// language, a key's stray byte as valid UTF-8, and nothing fresh when nothing was drawn.
#include "limba.h"
#include "play.h"
#include "words.h"

namespace {

std::string file_text(const char* path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Words : Play {
    void TearDown() override {
        alege_limba("ro");
        Play::TearDown();
    }
};

TEST_F(Words, PanelRowsAreHeardWithTheirPlacesWordsInEachLanguage) {
    struct Case {
        const char* lang;
        std::vector<std::string> panels;  // the words since the fourth guess's column: both panels
    } cases[] = {
        {"ro", {"2;", " Solutia ta ", "- * -: neales, ales, neales", "* - *: ales, neales, ales",
                "- * -: neales, ales, neales", " Solutia corecta ", "- $ -: gresit, corect, gresit",
                "$ - $: corect, gresit, corect", "- $ -: gresit, corect, gresit"}},
        {"en", {"2;", " Your solution ", "- * -: not picked, picked, not picked", "* - *: picked, not picked, picked",
                "- * -: not picked, picked, not picked", " The right solution ", "- $ -: wrong, right, wrong",
                "$ - $: right, wrong, right", "- $ -: wrong, right, wrong"}},
    };
    for (const auto& c : cases) {
        fresh();
        data(file_text(PISICA_SAMPLE_DATA));
        ASSERT_TRUE(alege_limba(c.lang));
        // Round 1 of the sample: its four right places, then the wait at its panels.
        play("1" "12212332");
        ASSERT_TRUE(ran_out);
        const auto& last = bgi::headless::heard().back();
        EXPECT_FALSE(last.new_screen) << c.lang;
        EXPECT_EQ(last.words, c.panels) << c.lang;
        // What was drawn and what is heard are the same texts but for the rows.
        ASSERT_EQ(bgi::screen_words().size(), bgi::screen_texts().size());
    }
}

TEST_F(Words, EachWaitHearsWhatCameSinceTheLastAndANewScreenWhole) {
    data(file_text(PISICA_SAMPLE_DATA));
    play("1" "1");
    ASSERT_TRUE(ran_out);
    const auto& h = bgi::headless::heard();
    ASSERT_EQ(h.size(), 3u);
    // The intro, whole, on the window's first screen.
    EXPECT_TRUE(h[0].new_screen);
    EXPECT_EQ(h[0].words.front(), "R A D U");
    EXPECT_EQ(h[0].words.back(), "Doresti sa joci?  DA --> 1 / NU --> 0");
    // "1" clears for round 1: the new screen is heard from its title on, and only it.
    EXPECT_TRUE(h[1].new_screen);
    EXPECT_EQ(h[1].words.front(), " Prima runda ");
    EXPECT_EQ(h[1].words.back(), "Linia =");
    // The row's echo and the next prompt, no more.
    EXPECT_FALSE(h[2].new_screen);
    EXPECT_EQ(h[2].words, (std::vector<std::string>{"1;", "Coloana ="}));
}

TEST_F(Words, StrayBytesAreHeardAsValidUtf8AndNothingNewIsNotFresh) {
    initwindow(1200, 650, titlu_fereastra);
    bgi::Words w = bgi::new_words();
    EXPECT_TRUE(w.new_screen);
    EXPECT_FALSE(bgi::new_words().fresh());  // the window's empty first screen, already heard

    // A key's echo is its Latin-1 byte; UTF-8 from the catalogs stays as it is.
    outtextxy(10, 10, "\xE9;");
    outtextxy(10, 30, "\xC3\xA9t\xC3\xA9");
    outtextxy(10, 50, "\xC3(");
    w = bgi::new_words();
    EXPECT_FALSE(w.new_screen);
    ASSERT_TRUE(w.fresh());
    EXPECT_EQ(std::vector<std::string>(w.screen->begin() + w.first_new, w.screen->end()),
              (std::vector<std::string>{"\xC3\xA9;", "\xC3\xA9t\xC3\xA9", "\xC3\x83("}));
    EXPECT_EQ(bgi::screen_texts().front(), "\xE9;");  // drawn as it came
    EXPECT_FALSE(bgi::new_words().fresh());

    // Words said for a text replace it; said before any text of a screen, nothing.
    cleardevice();
    bgi::say_as("nimic");
    EXPECT_TRUE(bgi::screen_words().empty());
    outtextxy(10, 10, "- $ -");
    bgi::say_as("- $ -: gresit, corect, gresit");
    w = bgi::new_words();
    EXPECT_TRUE(w.new_screen);
    EXPECT_EQ(w.first_new, 0u);
    EXPECT_EQ(*w.screen, std::vector<std::string>{"- $ -: gresit, corect, gresit"});

    // A screen cleared and left empty is still news: what was heard before is gone.
    cleardevice();
    w = bgi::new_words();
    EXPECT_TRUE(w.new_screen);
    EXPECT_TRUE(w.fresh());
    EXPECT_TRUE(w.screen->empty());
}

}  // namespace
