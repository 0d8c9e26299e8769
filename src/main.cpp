// pisica: guess where the cat is hidden on a 3x3 board, in five rounds.
#include <cstdio>
#include <string>
#include <vector>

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
    "The rounds' boards are read from FILE, or without it from matrice.in in the current directory:\n"
    "45 integers, nine a round in row order, 0 a right place. Started from the desktop's menu,\n"
    "the game runs where its sample boards are installed; \"Open with\" on a file plays that file.\n"
    "A file saved with a byte-order mark (UTF-8) reads as well.\n"
    "\n"
    "Options:\n"
    "  --check    read the boards as the game would, without a window, and tell for each\n"
    "             round its board and whether it follows the round's hint\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "Any other option is ignored.\n"
    "\n"
    "Exit status: 0 when the game ends, also when its window is closed;\n"
    "1 when its window cannot be opened (no display);\n"
    "2 when FILE cannot be opened.\n"
    "With --check: 0 when the file is read whole and every board follows its hint;\n"
    "1 when it cannot be read whole; 2 when some board does not follow its hint.\n"
    "\n"
    "The manual: man 6 pisica\n";

int main(int argc, char** argv) {
    bool verificare = false;
    bool optiuni = true;  // until "--"
    std::vector<std::string> fisiere;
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
            fisiere.push_back(argument);
        }
        // Any other option is ignored, as any argument always was.
    }
    if (fisiere.size() > 1) {
        std::fprintf(stderr, "pisica: un singur fisier cu table, nu %d (pisica --help)\n",
                     static_cast<int>(fisiere.size()));
        return 2;
    }
    // A file the player named, or the one checked, must be there before anything else happens.
    bool deschis = fisiere.empty() ? fin.is_open() : deschide_fisier(fisiere[0]);
    if (!deschis && (verificare || !fisiere.empty())) {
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
