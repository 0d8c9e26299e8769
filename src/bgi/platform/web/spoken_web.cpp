// spoken_web.cpp — the voice's rule for the words it hands over (voice.h's spoken()), offered to the
// page: what the page says itself in the game's voice (the end of a game) is said by the same rule, and
// the page's tests hold the voice's words to it. Part of the web backend (platform_web.cpp).
#include <emscripten.h>

#include <string>

#include "voice.h"

// The words as the voice says them; valid until the next call. The page writes `words` into the module's
// memory (malloc), and reads the answer with UTF8ToString.
extern "C" EMSCRIPTEN_KEEPALIVE const char* voice_spoken(const char* words) {
    static std::string said;
    said = bgi::spoken(words ? words : "");
    return said.c_str();
}
