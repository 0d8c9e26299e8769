// pisica: guess where the cat is hidden on a 3x3 board, in five rounds.
#include <cstdio>
#include <string>
#include <vector>

#include "board.h"
#include "check.h"
#include "game.h"
#include "graphics.h"
#include "limba.h"

const char* ajutor =
    "Usage: pisica [--help | --version]\n"
    "       pisica [--lang LANG] [FILE]\n"
    "       pisica [--lang LANG] --check [FILE]\n"
    "\n"
    "pisica (\"the cat\") is a small keyboard guessing game: a cat is hidden on a 3x3 board.\n"
    "In each of five rounds a hint tells where the right places are, you name four places\n"
    "by row and column (keys 1, 2, 3), and each right place scores 10 points. The game\n"
    "speaks Romanian, or the language chosen with --lang; a guess outside 1 to 3 ends it.\n"
    "\n"
    "The rounds' boards are read from FILE, else from matrice.in in the current directory:\n"
    "45 integers, nine a round in row order, 0 a right place. The desktop's menu starts the\n"
    "game where its sample boards are installed; \"Open with\" on a file plays that file.\n"
    "\n"
    "Options:\n"
    "  --check    tell each round's board, read as the game would, and whether it follows\n"
    "             the round's hint; no window\n"
    "  --help     print this help and exit\n"
    "  --lang LANG, --lang=LANG\n"
    "             the game's language, for its screens and its messages: ro (Romanian, the\n"
    "             default, whatever the system's language) or en (English)\n"
    "  --version  print the version and exit\n"
    "Any other option is ignored.\n"
    "\n"
    "Exit status: 0 when the game ends, also when its window is closed;\n"
    "1 when its window cannot be opened (no display); 2 when FILE cannot be opened, or LANG\n"
    "is not a language the game knows.\n"
    "--check: 0 every board follows its hint; 1 the file cannot be read whole; 2 a board\n"
    "does not follow its hint.\n"
    "\n"
    "The manual: man 6 pisica\n";

namespace {

// An unknown language is told in one line, with the ones there are, in both languages a player may read:
// the value as the player wrote it, cut short and through fara_control.
int limba_necunoscuta(std::string cod) {
    if (cod.size() > 20) cod = cod.substr(0, 20) + "...";
    std::fprintf(stderr, "pisica: --lang \"%s\": limba necunoscuta / unknown language; known: %s (pisica --help)\n",
                 fara_control(cod).c_str(), limbi_cunoscute().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool verificare = false;
    bool optiuni = true;  // until "--"
    int fisiere = 0;
    std::string fisier;
    const std::vector<std::string> argumente = bgi::arguments(argc, argv);
    for (size_t k = 0; k < argumente.size(); k++) {
        const std::string& argument = argumente[k];
        // --lang LANG, --lang=LANG: chosen at once, so that every message after it is in that language.
        if (optiuni && (argument == "--lang" || argument.rfind("--lang=", 0) == 0)) {
            if (argument == "--lang" && k + 1 == argumente.size()) return limba_necunoscuta("");
            std::string cod = argument == "--lang" ? argumente[++k] : argument.substr(7);
            if (!alege_limba(cod)) return limba_necunoscuta(cod);
            continue;
        }
        if (optiuni && argument == "--version") {
            std::printf("pisica %s\n", PISICA_VERSION);
            return 0;
        }
        if (optiuni && argument == "--help") {
            std::fputs(ajutor, stdout);
            return 0;
        }
        if (optiuni && argument == "--check") {
            verificare = true;
        } else if (optiuni && argument == "--") {
            optiuni = false;
        } else if (!optiuni || argument.empty() || argument[0] != '-' || argument == "-") {
            fisier = argument;
            fisiere++;
        }
        // Any other option is ignored: a launcher's extra flags never keep the game from starting.
    }
    if (fisiere > 1) {
        std::fprintf(stderr, tr("pisica: un singur fisier cu table, nu %d (pisica --help)\n"), fisiere);
        return 2;
    }
    // A file the player named, or the one checked, must be there before anything else happens.
    bool deschis = fisiere ? deschide_fisier(fisier) : fin.is_open();
    if (!deschis && (verificare || fisiere)) {
        std::fprintf(stderr, tr("pisica: %s nu poate fi deschis\n"), cale_fisier.c_str());
        return verificare ? 1 : 2;
    }
    if (verificare) return verifica_tablele();

    int gdriver = VGA, gmode = VGAHI;
    // What a screen reader calls the window's drawing area, in the player's language.
    bgi::name_screen(tr("Ecranul jocului"));
    initgraph(&gdriver, &gmode, "");
    initwindow(latime_fereastra, inaltime_fereastra, titlu_fereastra, 0, 0, false, true);
    // A start that failed is a failure: a launcher or a script must be able to tell the game never ran.
    bool pornit = graphresult() == grOk;
    if (!pornit) {
        std::fputs(tr("Tentativa nereusita ..."), stdout);
    } else {
        joc();
        fin.close();
    }
    closegraph(ALL_WINDOWS);
    return pornit ? 0 : 1;
}
