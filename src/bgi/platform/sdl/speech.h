// speech.h — the game's voice on Linux: a Speaker (voice.h) over speech-dispatcher, for the SDL backend.
//
// Nothing of speech-dispatcher is loaded until the voice is first turned on: a player who never turns
// it on pays nothing, not even a thread.
#ifndef PISICA_BGI_SPEECH_H
#define PISICA_BGI_SPEECH_H

#include "voice.h"

namespace bgi::speech {

// The one speaker of the process, over speech-dispatcher's socket. `wake` is called on a thread of the
// speech's own when the game's thread has news to look at: the service has answered (ready, or failed,
// at the start or later), which the voice then tells, or all that was handed over has been said (said_all
// has become true). It must only wake that thread.
Speaker& dispatcher(void (*wake)());

}  // namespace bgi::speech

#endif
