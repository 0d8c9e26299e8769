// speech.cpp — the game's voice through speech-dispatcher (speech.h), the desktop's speech service.
//
// Platform:     Linux desktops with speech-dispatcher (0.11 tried), X11 or Wayland alike.
// Limitations:  the voice is chosen by language alone: speech-dispatcher's voice for it in its default
//               output module; where that module has none, its default voice speaks, the language still
//               set. The first turning on waits at most 2 s for the service's answer (speech-dispatcher
//               starting when it was not running); when it answers later, a voice missing for the
//               language goes untold. A service that went away is not asked for again, and what it was
//               not handed is dropped.
// Dependencies: none at link time. libspeechd (libspeechd.so.2, Debian libspeechd2; its headers from
//               libspeechd-dev at build time) is loaded with dlopen when the voice is first turned on,
//               never before. It starts speech-dispatcher when that is not running, as for any client.
//
// Each text is a message of priority "message", not "text": speech-dispatcher says only the latest of
// several messages of priority text (that priority interrupts itself), so a screen's texts would be cut
// down to its last one. Messages of priority message are said in order, and spd_cancel stops them.
//
// How fast: -38 on speech-dispatcher's rate scale (-100 to 100). Its modules put 0 at a voice's normal
// rate and -100 at its slowest, evenly between: with espeak-ng's 170 and 80 words a minute (the module's
// defaults), -38 is 136, 80 % of the normal rate.
//
// No call of libspeechd is made on the game's thread. libspeechd writes to its socket with no timeout
// and waits for each answer, and a write to a daemon that died raises SIGPIPE, which would end the
// game. So one worker thread, SIGPIPE blocked in it, makes every call, from the connection on; the game's
// thread hands it jobs (say, cancel) through a small queue and never waits for it but at the first start.
// A cancel drops what is still queued before it; a full queue (a service that answers slowly) drops what
// comes next. The worker sleeps on a condition variable while there is nothing to do.
//
// Whether the voice is still speaking (a switch's scan waits for the screen's words): each message
// counts from the moment it is handed over until speech-dispatcher says it ended or was cancelled
// (its END and CANCEL notifications, on the connection's own thread in threaded mode); a hush ends them
// all at once.
#include "speech.h"

#include <dlfcn.h>
#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace bgi::speech {
namespace {

#define PISICA_SPEECHD_CALLS(X)                                                                   \
    X(spd_open2) X(spd_close) X(spd_say) X(spd_cancel) X(spd_set_language) X(spd_set_punctuation) \
    X(spd_set_voice_rate) X(spd_list_synthesis_voices) X(free_spd_voices) X(spd_set_notification_on)

#define PISICA_MEMBER(f) decltype(&::f) f = nullptr;
struct Speechd {
    PISICA_SPEECHD_CALLS(PISICA_MEMBER)
};
#undef PISICA_MEMBER

constexpr int rate = -38;
constexpr std::size_t most_waiting = 64;  // messages; a screen has a dozen texts or so
constexpr auto first_answer = std::chrono::seconds(2);

// A voice of "en" is "en", "en-US", "en-us" or "en_GB".
bool speaks(const char* voice_language, const std::string& language) {
    if (!voice_language || language.empty()) return false;
    const std::size_t n = language.size();
    if (strncasecmp(voice_language, language.c_str(), n) != 0) return false;
    const char next = voice_language[n];
    return next == '\0' || next == '-' || next == '_';
}

struct Job {
    bool cancel = false;
    int generation = 0;  // the hush it came after
    std::string text;
};

class Dispatcher final : public Speaker {
public:
    bool start(const std::string& language, std::string& why, bool& no_voice) override;
    void say(const std::string& text) override;
    void hush() override;
    std::string failure() override;
    bool speaking() override;
    // speech-dispatcher's word that a message ended or was cancelled (on its own thread).
    void ended(size_t id);

private:
    bool load(std::string& why);
    void work();
    SPDConnection* connect(bool& voice, std::string& why);
    void fail(std::string why);

    Speechd d_;
    std::string language_;
    bool started_ = false;  // the game's thread only

    std::mutex m_;
    std::condition_variable jobs_came_, answered_;
    std::deque<Job> jobs_;
    bool answer_ = false;  // the worker has connected, or failed to
    bool no_voice_ = false;
    bool failed_ = false;
    bool told_ = false;  // the failure has been handed to the voice
    std::string why_;
    // What is being said: messages handed over since the last hush and not yet ended, counted from say();
    // the ids speech-dispatcher gave them, and those it said ended before their id came back.
    int generation_ = 0;
    int waiting_ = 0;  // said, not yet handed to speech-dispatcher
    std::vector<size_t> live_, ended_early_;
};

Dispatcher& the_dispatcher();

// libspeechd's callbacks carry no pointer of ours: the one dispatcher is found again.
void on_end(size_t id, size_t, SPDNotificationType) { the_dispatcher().ended(id); }

bool Dispatcher::load(std::string& why) {
    void* library = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* e = dlerror();
        why = e ? e : "libspeechd.so.2";
        return false;
    }
#define PISICA_TAKE(f)                                              \
    d_.f = reinterpret_cast<decltype(d_.f)>(dlsym(library, #f));   \
    if (!d_.f) {                                                    \
        why = std::string("libspeechd.so.2: ") + #f;                \
        return false;                                               \
    }
    PISICA_SPEECHD_CALLS(PISICA_TAKE)
#undef PISICA_TAKE
    return true;
}

bool Dispatcher::start(const std::string& language, std::string& why, bool& no_voice) {
    if (started_) return true;
    if (!load(why)) return false;
    language_ = language;
    try {
        std::thread([this] { work(); }).detach();
    } catch (const std::system_error& e) {
        why = e.what();
        return false;
    }
    started_ = true;
    std::unique_lock<std::mutex> lock(m_);
    if (!answered_.wait_for(lock, first_answer, [this] { return answer_; })) return true;
    if (failed_) {
        told_ = true;
        why = why_;
        return false;
    }
    no_voice = no_voice_;
    return true;
}

void Dispatcher::say(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_);
    if (failed_ || jobs_.size() >= most_waiting) return;
    jobs_.push_back({false, generation_, text});
    ++waiting_;
    jobs_came_.notify_one();
}

void Dispatcher::hush() {
    std::lock_guard<std::mutex> lock(m_);
    if (failed_) return;
    jobs_.clear();
    jobs_.push_back({true, ++generation_, {}});
    waiting_ = 0;
    live_.clear();
    ended_early_.clear();
    jobs_came_.notify_one();
}

bool Dispatcher::speaking() {
    std::lock_guard<std::mutex> lock(m_);
    return !failed_ && (waiting_ > 0 || !live_.empty());
}

void Dispatcher::ended(size_t id) {
    std::lock_guard<std::mutex> lock(m_);
    for (auto it = live_.begin(); it != live_.end(); ++it)
        if (*it == id) {
            live_.erase(it);
            return;
        }
    if (ended_early_.size() < most_waiting) ended_early_.push_back(id);
}

std::string Dispatcher::failure() {
    std::lock_guard<std::mutex> lock(m_);
    if (!failed_ || told_) return {};
    told_ = true;
    return why_;
}

// The worker's: speech failed, for good.
void Dispatcher::fail(std::string why) {
    std::lock_guard<std::mutex> lock(m_);
    failed_ = true;
    why_ = std::move(why);
    jobs_.clear();
}

// The connection, set for the game: its language, no punctuation, a little slower. `voice`: the module
// has a voice of the language.
SPDConnection* Dispatcher::connect(bool& voice, std::string& why) {
    char* error = nullptr;
    // Threaded: speech-dispatcher's word that a message ended comes on a thread of libspeechd's own.
    SPDConnection* c = d_.spd_open2("pisica", "voice", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!c) {
        // libspeechd's own words, without the blank and colon it may leave at the end.
        why = error ? error : "";
        std::free(error);
        while (!why.empty() && (why.back() == ' ' || why.back() == ':' || why.back() == '\n')) why.pop_back();
        if (why.empty()) why = "speech-dispatcher";
        return nullptr;
    }
    std::free(error);
    c->callback_end = c->callback_cancel = on_end;
    bool set = d_.spd_set_punctuation(c, SPD_PUNCT_NONE) == 0 && d_.spd_set_voice_rate(c, rate) == 0 &&
               d_.spd_set_notification_on(c, SPD_END) == 0 && d_.spd_set_notification_on(c, SPD_CANCEL) == 0;
    if (set && !language_.empty()) set = d_.spd_set_language(c, language_.c_str()) == 0;
    if (!set) {
        why = std::string("speech-dispatcher: ") + std::strerror(errno ? errno : EPIPE);
        d_.spd_close(c);
        return nullptr;
    }
    voice = false;
    SPDVoice** voices = d_.spd_list_synthesis_voices(c);
    for (SPDVoice** v = voices; v && *v; ++v) voice = voice || speaks((*v)->language, language_);
    if (voices) d_.free_spd_voices(voices);
    return c;
}

void Dispatcher::work() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    bool voice = false;
    std::string why;
    SPDConnection* c = connect(voice, why);
    if (!c) fail(why);
    {
        std::lock_guard<std::mutex> lock(m_);
        answer_ = true;
        no_voice_ = c && !voice && !language_.empty();
    }
    answered_.notify_all();
    if (!c) return;

    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_);
            jobs_came_.wait(lock, [this] { return !jobs_.empty(); });
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        errno = 0;
        const int done = job.cancel ? d_.spd_cancel(c) : d_.spd_say(c, SPD_MESSAGE, job.text.c_str());
        if (!job.cancel) {
            // The message is being said until speech-dispatcher says it ended (perhaps already).
            std::lock_guard<std::mutex> lock(m_);
            if (job.generation == generation_) {
                if (waiting_ > 0) --waiting_;
                bool early = false;
                for (auto it = ended_early_.begin(); it != ended_early_.end() && !early; ++it)
                    if (done >= 0 && *it == static_cast<size_t>(done)) {
                        ended_early_.erase(it);
                        early = true;
                    }
                if (done >= 0 && !early) live_.push_back(static_cast<size_t>(done));
            }
        }
        if (done < 0) {
            // The daemon went away (or stopped making sense): the write failed, or its answer never came.
            fail(std::string("speech-dispatcher: ") + std::strerror(errno ? errno : EPIPE));
            d_.spd_close(c);
            return;
        }
    }
}

}  // namespace

namespace {
Dispatcher& the_dispatcher() {
    // Never destroyed: the worker may still sleep on it as the program ends.
    static Dispatcher& d = *new Dispatcher;
    return d;
}
}  // namespace

Speaker& dispatcher() { return the_dispatcher(); }

}  // namespace bgi::speech
