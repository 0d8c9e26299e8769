// speech.cpp — the game's voice through speech-dispatcher (speech.h), the desktop's speech service.
//
// Platform:     Linux desktops with speech-dispatcher (0.11 tried), X11 or Wayland alike.
// Limitations:  the voice is chosen by language alone: speech-dispatcher's voice for it in its default
//               output module; where that module has none, its default voice speaks, the language still
//               set. A service that went away is asked for again at the next F2, and what it was not
//               handed is dropped. A process killed by a signal leaves speech-dispatcher the one message
//               it was saying, to its end.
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
// thread hands it jobs (say, cancel, end) through a small queue and never waits for it, but at the end
// (0.3 s at most). The connection's answer (ready, no voice of the language, or why it failed) waits for
// the voice to ask for it (answer()). A cancel drops what is still queued before it; a full queue (a
// service that answers slowly) drops what comes next. The worker sleeps on a condition variable while
// there is nothing to do.
//
// speech-dispatcher is handed one message at a time: the next when it says the last has ended (or was
// cancelled; its notifications, read by libspeechd's own thread in its threaded mode). It keeps a
// client's queue after the client has gone, so what it holds is never more than the message being said:
// whatever way the process ends, at most that one is said after it, and at the window's end (end()) the
// worker cancels it and closes the connection before the process goes. Knowing where the messages are
// also tells the voice whether all it handed over was said to its end (said_all), and wakes the game's
// thread when it has been (the scan waits for the screen's words before it lights a choice).
#include "speech.h"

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
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "calls.h"

namespace bgi::speech {
namespace {

#define PISICA_SPEECHD_CALLS(X)                                                                   \
    X(spd_open2) X(spd_close) X(spd_say) X(spd_cancel) X(spd_set_language) X(spd_set_punctuation) \
    X(spd_set_voice_rate) X(spd_list_synthesis_voices) X(free_spd_voices) X(spd_set_notification_on)
PISICA_CALL_TABLE(Speechd, PISICA_SPEECHD_CALLS);

constexpr int rate = -38;
constexpr std::size_t most_waiting = 64;  // messages; a screen has a dozen texts or so
constexpr auto end_within = std::chrono::milliseconds(300);
// A message whose end never comes (a module that lost it) holds up the next ones this long at most.
constexpr auto longest_message = std::chrono::seconds(30);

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
    std::string text;
};

// One connection's life, from the start to its end, shared by the game's thread and its worker; the
// worker of a connection that would not end in time keeps it until it does.
struct Session {
    const Speechd* d = nullptr;
    void (*wake)() = nullptr;
    std::string language;

    std::mutex m;
    std::condition_variable woken, ended_cv;
    std::deque<Job> jobs;
    Answer answer;             // not yet handed to the voice
    bool failed = false;
    bool ending = false;       // the game's thread asked for the end
    bool ended = false;        // the worker has closed the connection, or never had one
    std::size_t saying = 0;    // the message speech-dispatcher says now, 0 when none
    std::size_t done = 0;      // the last message it said was ended or cancelled
    bool sending = false;      // the worker is handing a message over

    // All that was handed over has been said (with `m` held).
    bool quiet() const { return jobs.empty() && saying == 0 && !sending; }
};

// The game's thread is woken when the last message has ended.
void wake_if(Session& s, bool quiet) {
    if (quiet && s.wake) s.wake();
}

// The session whose notifications libspeechd hands over (they carry no pointer of ours).
std::mutex current_m;
std::shared_ptr<Session> current;

void notified(std::size_t message, std::size_t, SPDNotificationType) {
    std::shared_ptr<Session> s;
    {
        std::lock_guard<std::mutex> lock(current_m);
        s = current;
    }
    if (!s) return;
    bool quiet = false;
    {
        std::lock_guard<std::mutex> lock(s->m);
        if (message > s->done) s->done = message;
        if (s->saying && s->saying <= s->done) s->saying = 0;
        quiet = s->quiet();
        s->woken.notify_all();
    }
    wake_if(*s, quiet);
}

// The worker's: speech failed, for good on this connection.
void fail(Session& s, std::string why) {
    {
        std::lock_guard<std::mutex> lock(s.m);
        s.failed = true;
        s.answer = {Answer::failed, std::move(why)};
        s.jobs.clear();
        s.sending = false;
    }
    if (s.wake) s.wake();
}

// The connection, set for the game: its language, no punctuation, a little slower, the ends of messages
// told. `voice`: the module has a voice of the language.
SPDConnection* connect(Session& s, bool& voice, std::string& why) {
    const Speechd& d = *s.d;
    char* error = nullptr;
    SPDConnection* c = d.spd_open2("pisica", "voice", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!c) {
        // libspeechd's own words, without the blank and colon it may leave at the end.
        why = error ? error : "";
        std::free(error);
        while (!why.empty() && (why.back() == ' ' || why.back() == ':' || why.back() == '\n')) why.pop_back();
        if (why.empty()) why = "speech-dispatcher";
        return nullptr;
    }
    std::free(error);
    c->callback_end = c->callback_cancel = notified;
    bool set = d.spd_set_punctuation(c, SPD_PUNCT_NONE) == 0 && d.spd_set_voice_rate(c, rate) == 0 &&
               d.spd_set_notification_on(c, SPD_END) == 0 && d.spd_set_notification_on(c, SPD_CANCEL) == 0;
    if (set && !s.language.empty()) set = d.spd_set_language(c, s.language.c_str()) == 0;
    if (!set) {
        why = std::string("speech-dispatcher: ") + std::strerror(errno ? errno : EPIPE);
        d.spd_close(c);
        return nullptr;
    }
    voice = false;
    SPDVoice** voices = d.spd_list_synthesis_voices(c);
    for (SPDVoice** v = voices; v && *v; ++v) voice = voice || speaks((*v)->language, s.language);
    if (voices) d.free_spd_voices(voices);
    return c;
}

void ended(Session& s) {
    std::lock_guard<std::mutex> lock(s.m);
    s.ended = true;
    s.ended_cv.notify_all();
}

void work(std::shared_ptr<Session> session) {
    Session& s = *session;
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    bool voice = false;
    std::string why;
    SPDConnection* c = connect(s, voice, why);
    if (!c) {
        fail(s, why);
        return ended(s);
    }
    {
        std::lock_guard<std::mutex> lock(s.m);
        if (!s.failed) s.answer.kind = !voice && !s.language.empty() ? Answer::no_voice : Answer::ready;
    }
    if (s.wake) s.wake();
    const Speechd& d = *s.d;
    for (;;) {
        Job job;
        bool end = false;
        {
            std::unique_lock<std::mutex> lock(s.m);
            // The next message once the last has ended; a cancel or the end at once.
            const auto ready = [&] {
                return s.ending || (!s.jobs.empty() && (s.jobs.front().cancel || s.saying == 0));
            };
            while (!ready()) {
                if (s.saying == 0) {
                    s.woken.wait(lock);
                } else if (s.woken.wait_for(lock, longest_message) == std::cv_status::timeout) {
                    s.saying = 0;
                    // Pushing an event takes none of the session's locks: the wake may come from here.
                    wake_if(s, s.quiet());
                }
            }
            end = s.ending;
            if (!end) {
                job = std::move(s.jobs.front());
                s.jobs.pop_front();
                s.sending = true;
            }
        }
        if (end) {
            d.spd_cancel(c);
            d.spd_close(c);
            return ended(s);
        }
        errno = 0;
        const int done = job.cancel ? d.spd_cancel(c) : d.spd_say(c, SPD_MESSAGE, job.text.c_str());
        if (done < 0) {
            // The daemon went away (or stopped making sense): the write failed, or its answer never came.
            fail(s, std::string("speech-dispatcher: ") + std::strerror(errno ? errno : EPIPE));
            d.spd_close(c);
            return ended(s);
        }
        bool quiet = false;
        {
            std::lock_guard<std::mutex> lock(s.m);
            s.sending = false;
            if (job.cancel) {
                s.saying = 0;
            } else if (static_cast<std::size_t>(done) > s.done) {
                s.saying = static_cast<std::size_t>(done);
            }
            quiet = s.quiet();
        }
        // A cancel, or a message whose end came before spd_say returned, may have been the last.
        wake_if(s, quiet);
    }
}

class Dispatcher final : public Speaker {
public:
    explicit Dispatcher(void (*wake)()) : wake_(wake) {}
    void start(const std::string& language) override;
    Answer answer() override;
    void say(const std::string& text) override;
    void hush() override;
    void end() override;
    bool said_all() override;

private:
    void (*wake_)();
    Speechd d_;
    bool loaded_ = false;
    std::string load_failure_;
    std::shared_ptr<Session> s_;  // the game's thread's; null before the start and after the end
};

void Dispatcher::start(const std::string& language) {
    if (s_) end();
    auto s = std::make_shared<Session>();
    s->language = language;
    if (!loaded_) loaded_ = calls::load("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL, d_, load_failure_);
    if (!loaded_) {
        s->failed = true;
        s->answer = {Answer::failed, load_failure_};
        s->ended = true;
        s_ = s;
        return;
    }
    s->d = &d_;
    s->wake = wake_;
    {
        std::lock_guard<std::mutex> lock(current_m);
        current = s;
    }
    try {
        std::thread(work, s).detach();
    } catch (const std::system_error& e) {
        s->failed = true;
        s->answer = {Answer::failed, e.what()};
        s->ended = true;
    }
    s_ = s;
}

Answer Dispatcher::answer() {
    if (!s_) return {};
    std::lock_guard<std::mutex> lock(s_->m);
    return std::exchange(s_->answer, Answer{});
}

void Dispatcher::say(const std::string& text) {
    if (!s_) return;
    std::lock_guard<std::mutex> lock(s_->m);
    if (s_->failed || s_->jobs.size() >= most_waiting) return;
    s_->jobs.push_back({false, text});
    s_->woken.notify_all();
}

void Dispatcher::hush() {
    if (!s_) return;
    std::lock_guard<std::mutex> lock(s_->m);
    if (s_->failed) return;
    s_->jobs.clear();
    s_->jobs.push_back({true, {}});
    s_->woken.notify_all();
}

void Dispatcher::end() {
    if (!s_) return;
    {
        std::unique_lock<std::mutex> lock(s_->m);
        s_->ending = true;
        s_->jobs.clear();
        s_->woken.notify_all();
        // A worker still waiting on the service (one that never answers) is left to it.
        s_->ended_cv.wait_for(lock, end_within, [this] { return s_->ended; });
    }
    std::lock_guard<std::mutex> lock(current_m);
    if (current == s_) current.reset();
    s_.reset();
}

bool Dispatcher::said_all() {
    if (!s_) return true;
    std::lock_guard<std::mutex> lock(s_->m);
    return s_->quiet();
}

}  // namespace

Speaker& dispatcher(void (*wake)()) {
    // Never destroyed: a worker may still be waiting on the service as the program ends.
    static Dispatcher& d = *new Dispatcher(wake);
    return d;
}

}  // namespace bgi::speech
