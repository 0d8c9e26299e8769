// words.h — what a listener (a screen reader) hears of the screen, beside what is drawn.
//
// Every text that outtextxy draws is heard as it is drawn, in drawing order, unless the program says
// other words for it: a row of symbols is better heard with the words of its places.
#ifndef PISICA_BGI_WORDS_H
#define PISICA_BGI_WORDS_H

namespace bgi {

// The words a listener hears for the text that outtextxy drew last, instead of its characters (UTF-8).
// Before any text of the screen, it does nothing.
void say_as(const char* words);

}  // namespace bgi

#endif
