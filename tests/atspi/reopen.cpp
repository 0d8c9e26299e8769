// reopen — a program that opens its window, closes it at a key, and opens it again: the screen reader
// must find the first window gone (defunct) and the second one there, with its own words.
#include "graphics.h"

int main() {
    for (const char* words : {"prima fereastra", "a doua fereastra"}) {
        initwindow(320, 120, "reopen");
        outtextxy(10, 10, words);
        getch();
        closegraph();
    }
    return 0;
}
