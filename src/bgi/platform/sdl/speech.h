// speech.h — the game's voice on Linux: a Speaker (voice.h) over speech-dispatcher, for the SDL backend.
//
// Nothing of speech-dispatcher is loaded until the voice is first turned on: a player who never turns
// it on pays nothing, not even a thread.
#ifndef PISICA_BGI_SPEECH_H
#define PISICA_BGI_SPEECH_H

#include "voice.h"

namespace bgi::speech {

// The one speaker of the process, over speech-dispatcher's socket. `answered` is called on the speech
// worker's thread when the service has answered (ready, or failed, at the start or later), so that the
// game's thread wakes and tells it: it must only wake that thread.
Speaker& dispatcher(void (*answered)());

}  // namespace bgi::speech

#endif
