// pisica: guess where the cat is hidden on a 3x3 board, in five rounds.
#include <cstdio>
#include <string>

#include "board.h"
#include "check.h"
#include "game.h"
#include "graphics.h"

const char* ajutor =
    "Usage: pisica [--help | --version]\n"
    "       pisica [FILE]\n"
    "       pisica --check [FILE]\n"
    "\n"
    "pisica (\"the cat\") is a small keyboard guessing game: a cat is hidden on a 3x3 board.\n"
    "In each of five rounds a hint tells where the right places are, you name four places\n"
    "by row and column (keys 1, 2, 3), and each right place scores 10 points. The game\n"
    "speaks Romanian; a guess outside 1 to 3 ends it.\n"
    "\n"
    "The rounds' boards are read from FILE, else from matrice.in in the current directory:\n"
    "45 integers, nine a round in row order, 0 a right place. The desktop's menu starts the\n"
    "game where its sample boards are installed; \"Open with\" on a file plays that file.\n"
    "\n"
    "Options:\n"
    "  --check    tell each round's board, read as the game would, and whether it follows\n"
    "             the round's hint; no window\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "Any other option is ignored.\n"
    "\n"
    "Exit status: 0 when the game ends, also when its window is closed;\n"
    "1 when its window cannot be opened (no display); 2 when FILE cannot be opened.\n"
    "--check: 0 every board follows its hint; 1 the file cannot be read whole; 2 a board\n"
    "does not follow its hint.\n"
    "\n"
    "The manual: man 6 pisica\n";

int main(int argc, char** argv) {
    bool verificare = false;
    bool optiuni = true;  // until "--"
    int fisiere = 0;
    std::string fisier;
    for (const std::string& argument : bgi::arguments(argc, argv)) {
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
        // Any other option is ignored, as any argument always was.
    }
    if (fisiere > 1) {
        std::fprintf(stderr, "pisica: un singur fisier cu table, nu %d (pisica --help)\n", fisiere);
        return 2;
    }
    // A file the player named, or the one checked, must be there before anything else happens.
    bool deschis = fisiere ? deschide_fisier(fisier) : fin.is_open();
    if (!deschis && (verificare || fisiere)) {
        std::fprintf(stderr, "pisica: %s nu poate fi deschis\n", cale_fisier.c_str());
        return verificare ? 1 : 2;
    }
    if (verificare) return verifica_tablele();

    int gdriver = VGA, gmode = VGAHI;
    initgraph(&gdriver, &gmode, "");
    initwindow(1200, 650, titlu_fereastra, 0, 0, false, true);
    // A start that failed is a failure: a launcher or a script must be able to tell the game never ran.
    bool pornit = graphresult() == grOk;
    if (!pornit) {
        std::printf("Tentativa nereusita ...");
    } else {
        joc();
        fin.close();
    }
    closegraph(ALL_WINDOWS);
    return pornit ? 0 : 1;
}
