// pisica: guess where the cat is hidden on a 3x3 board, in five rounds.
#include <cstdio>
#include <cstring>

#include "board.h"
#include "game.h"
#include "graphics.h"

const char* ajutor =
    "Usage: pisica [--help | --version]\n"
    "\n"
    "pisica (\"the cat\") is a small keyboard guessing game: a cat is hidden on a 3x3 board.\n"
    "In each of five rounds a hint tells where the right places are, you name four places\n"
    "by row and column (keys 1, 2, 3), and each right place scores 10 points. The game\n"
    "speaks Romanian; a guess outside 1 to 3 ends it.\n"
    "\n"
    "The rounds' boards are read from matrice.in in the current directory: 45 integers,\n"
    "nine a round in row order, 0 a right place. Started from the desktop's menu, the game\n"
    "runs where its sample boards are installed.\n"
    "\n"
    "Options:\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "Any other argument is ignored.\n"
    "\n"
    "Exit status: 0 when the game ends, also when its window is closed;\n"
    "1 when its window cannot be opened (no display).\n"
    "\n"
    "The manual: man 6 pisica\n";

int main(int argc, char** argv) {
    // The only two arguments the game knows; any other is ignored, as it always was.
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("pisica %s\n", PISICA_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(ajutor, stdout);
            return 0;
        }
    }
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
