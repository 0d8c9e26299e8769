// What a listener hears: each wait's new words, the panels' rows with their places' words in each
// language, the hints drawn as formulas heard as sentences, a key's stray byte as valid UTF-8, and nothing
// fresh when nothing was drawn.
#include "limba.h"
#include "play.h"
#include "screen.h"
#include "listener.h"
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
        {"ro", {"2;", "Soluția ta", "- * -: neales, ales, neales", "* - *: ales, neales, ales",
                "- * -: neales, ales, neales", "Soluția corectă", "- $ -: greșit, corect, greșit",
                "$ - $: corect, greșit, corect", "- $ -: greșit, corect, greșit"}},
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
        // What is heard stands for what was drawn, one for one.
        ASSERT_EQ(bgi::screen_words().size(), bgi::screen_texts().size());
    }
}

// Rounds 1 and 3 draw their hints as formulas; a listener hears each as a sentence of the catalogs, in the
// player's language, and the canvas is the one the formula alone draws.
TEST_F(Words, HintsDrawnAsFormulasAreHeardAsSentencesAndDrawnAsBefore) {
    struct Case {
        const char* lang;
        const char* keys;  // to the round's first prompt
        const char* title;  // the round's title and hint, as msgids
        const char* drawn;
        std::string heard;  // the hint as a listener hears it, in the language
    } cases[] = {
        {"ro", "1", " Prima runda ", "Locurile indicate de tine trebuie sa tina cont de sugestia: (linia+coloana)%2!=0",
         "Locurile indicate de tine trebuie să țină cont de sugestia: locurile unde linia plus coloana este un număr impar"},
        {"ro", "1" "12212332" "p" "11121323" "p", " Runda trei ",
         "Locurile indicate de tine trebuie sa tina cont de sugestia: (linia*coloana)>3",
         "Locurile indicate de tine trebuie să țină cont de sugestia: locurile unde linia înmulțită cu coloana este "
         "mai mare decât 3"},
        {"en", "1", " Prima runda ", "Locurile indicate de tine trebuie sa tina cont de sugestia: (linia+coloana)%2!=0",
         "The places you name must follow the hint: the places where the row plus the column is an odd number"},
        {"en", "1" "12212332" "p" "11121323" "p", " Runda trei ",
         "Locurile indicate de tine trebuie sa tina cont de sugestia: (linia*coloana)>3",
         "The places you name must follow the hint: the places where the row times the column is greater than 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + c.title);
        fresh();
        data(file_text(PISICA_SAMPLE_DATA));
        ASSERT_TRUE(alege_limba(c.lang));
        play(c.keys);
        ASSERT_TRUE(ran_out);
        const auto& screen = bgi::headless::heard().back();
        ASSERT_TRUE(screen.new_screen);
        EXPECT_EQ(screen.words, (std::vector<std::string>{auzit(tr(c.title)), c.heard,
                                                          auzit(tr("Raspunsurile tale sunt: ")), auzit(tr("Linia ="))}));
        EXPECT_EQ(bgi::screen_texts()[1], tr(c.drawn));
        // The same screen drawn again with nothing said for the hint: the same pixels.
        const std::vector<bgi::Pixel> played(bgi::canvas().pixels().begin(), bgi::canvas().pixels().end());
        cleardevice();
        Fereastra(50, 50, 1000, 350, tr(c.title), WHITE, RED);
        scrie_text(100, 75, tr(c.drawn), WHITE);
        scrie_text(100, 125, tr("Raspunsurile tale sunt: "), WHITE);
        scrie_text(100, 175, tr("Linia ="), WHITE);
        EXPECT_TRUE(std::equal(played.begin(), played.end(), bgi::canvas().pixels().begin()));
        EXPECT_EQ(bgi::screen_words()[1], auzit(tr(c.drawn)));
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
    EXPECT_EQ(h[0].words.front(), "Radu");
    EXPECT_EQ(h[0].words.back(), "Dorești să joci? Da: apasă 1. Nu: apasă 0.");
    // "1" clears for round 1: the new screen is heard from its title on, and only it.
    EXPECT_TRUE(h[1].new_screen);
    EXPECT_EQ(h[1].words.front(), "Prima rundă");
    EXPECT_EQ(h[1].words.back(), "Linia =");
    // The row's echo and the next prompt, no more.
    EXPECT_FALSE(h[2].new_screen);
    EXPECT_EQ(h[2].words, (std::vector<std::string>{"1;", "Coloana ="}));
}

// A listener of the test's own, which keeps what it is handed.
struct Ear final : bgi::Listener {
    std::vector<bgi::News> heard;
    std::vector<std::string> opened;
    int keys = 0, closed = 0;
    void open(const bgi::Opening& o) override { opened.push_back(o.name); }
    void hear(const bgi::News& n) override { heard.push_back(n); }
    void key() override { ++keys; }
    void close(const bgi::News&) override { ++closed; }
};

TEST_F(Words, StrayBytesAreHeardAsValidUtf8AndNothingNewIsNotNews) {
    initwindow(1200, 650, titlu_fereastra);
    Ear ear;
    bgi::listen::add(ear);
    bgi::News w = bgi::listen::catch_up(ear);
    EXPECT_TRUE(w.new_screen);
    EXPECT_TRUE(bgi::listen::catch_up(ear).empty());  // the window's empty first screen, already heard

    // A key's echo is its Latin-1 byte; UTF-8 from the catalogs stays as it is.
    outtextxy(10, 10, "\xE9;");
    outtextxy(10, 30, "\xC3\xA9t\xC3\xA9");
    outtextxy(10, 50, "\xC3(");
    w = bgi::listen::catch_up(ear);
    EXPECT_FALSE(w.new_screen);
    EXPECT_EQ(w.words, (std::vector<std::string>{"\xC3\xA9;", "\xC3\xA9t\xC3\xA9", "\xC3\x83("}));
    EXPECT_EQ(bgi::screen_texts().front(), "\xE9;");  // drawn as it came
    EXPECT_TRUE(bgi::listen::catch_up(ear).empty());

    // Words said for a text replace it; said before any text of a screen, nothing.
    cleardevice();
    bgi::say_as("nimic");
    EXPECT_TRUE(bgi::screen_words().empty());
    outtextxy(10, 10, "- $ -");
    bgi::say_as("- $ -: gresit, corect, gresit");
    w = bgi::listen::catch_up(ear);
    EXPECT_TRUE(w.new_screen);
    EXPECT_EQ(w.words, std::vector<std::string>{"- $ -: gresit, corect, gresit"});

    // A screen cleared and left empty is still news: what was heard before is gone.
    cleardevice();
    w = bgi::listen::catch_up(ear);
    EXPECT_TRUE(w.new_screen);
    EXPECT_TRUE(w.words.empty());
    bgi::listen::remove(ear);
}

// Every listener is handed what is new to it: one that joins mid-screen hears the screen whole, one that
// left hears nothing more, and the moments reach only those who listen.
TEST_F(Words, EachListenerHearsWhatIsNewToIt) {
    Ear early, late;
    bgi::listen::add(early);
    initwindow(1200, 650, titlu_fereastra);
    outtextxy(10, 10, "unu");
    bgi::listen::waiting();
    outtextxy(10, 30, "doi");
    bgi::listen::add(late);
    bgi::listen::waiting();
    bgi::listen::waiting();  // nothing new: nobody is told
    bgi::listen::key();
    bgi::listen::remove(early);
    outtextxy(10, 50, "trei");
    bgi::listen::waiting();
    closegraph();
    bgi::listen::remove(late);

    ASSERT_EQ(early.heard.size(), 2u);
    EXPECT_TRUE(early.heard[0].new_screen);
    EXPECT_EQ(early.heard[0].words, std::vector<std::string>{"unu"});
    EXPECT_FALSE(early.heard[1].new_screen);
    EXPECT_EQ(early.heard[1].words, std::vector<std::string>{"doi"});
    EXPECT_EQ(early.closed, 0);
    ASSERT_EQ(late.heard.size(), 2u);
    EXPECT_TRUE(late.heard[0].new_screen);
    EXPECT_EQ(late.heard[0].words, (std::vector<std::string>{"unu", "doi"}));
    EXPECT_EQ(late.heard[1].words, std::vector<std::string>{"trei"});
    EXPECT_EQ(early.keys, 1);
    EXPECT_EQ(late.keys, 1);
    EXPECT_EQ(late.closed, 1);
    EXPECT_EQ(early.opened.size(), 1u);
    EXPECT_EQ(late.opened.size(), 1u);  // opened as it joined the open window
}

}  // namespace
