// after_closegraph — a BGI program that runs on after closegraph, for the Wine test that the window leaves
// the screen at closegraph and not only when the process ends: a window, a key, closegraph, then ten
// seconds more before the program ends. A window left on the screen by then would answer nothing.
#include <windows.h>

#include "graphics.h"

int main() {
    if (initwindow(320, 200, "after closegraph") != 0) return 1;
    outtextxy(10, 10, "a key closes the window");
    getch();
    closegraph();
    Sleep(10000);
    return 0;
}
