// pisica: guess where the cat is hidden on a 3x3 board, in five rounds.
#include <cstdio>

#include "board.h"
#include "game.h"
#include "graphics.h"

int main() {
    int gdriver = VGA, gmode = VGAHI;
    initgraph(&gdriver, &gmode, "");
    initwindow(1200, 650, " R A D U GAME ", 0, 0, false, true);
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
