// Key → screen in the game itself: the game's own window on the SDL2 backend, and the game's own
// prompt-and-echo routine (citeste) answering the keys that the timer queues.
//   key_echo N   prints the times of N keys: "median_us p99_us"
#include <cstdlib>

#include "game.h"
#include "graphics.h"
#include "key_timer.h"
#include "screen.h"

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    initwindow(1200, 650, titlu_fereastra, 0, 0, false, true);
    if (graphresult() != grOk) return 1;
    bench::print(bench::time_keys(count, [] { citeste(50, 140, WHITE, "Doresti sa joci?  DA --> 1 / NU --> 0"); }));
    closegraph();
    return 0;
}
