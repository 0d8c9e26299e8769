// spoken — each line of standard input as the game's voice hands it over (voice.h's spoken()), one line
// each, empty where nothing is left to say: what the voice test expects speech-dispatcher to receive.
#include <iostream>
#include <string>

#include "voice.h"

int main() {
    std::string line;
    while (std::getline(std::cin, line)) std::cout << bgi::spoken(line) << '\n';
}
