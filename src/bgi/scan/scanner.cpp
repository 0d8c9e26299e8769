// The scanner's state machine (scanner.h): what lights, what is said, what is queued, and when to wake.
#include "scanner.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace bgi::scan {

Press pad_press(Pad button, bool switching) {
    switch (button) {
    case Pad::right_shoulder:
    case Pad::down:
    case Pad::right: return Press::move;
    case Pad::up:
    case Pad::left: return Press::back;
    default: break;
    }
    if (switching) return Press::take;
    switch (button) {
    case Pad::south: return Press::take;
    case Pad::east: return Press::again;
    case Pad::north: return Press::voice;
    case Pad::left_shoulder: return Press::back;
    default: return Press::none;
    }
}

bool read_seconds(const char* text, double& seconds) {
    if (!text || !*text) return false;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value)) return false;
    seconds = value;
    return true;
}

double clamp_step(double seconds) { return seconds < 0.5 ? 0.5 : seconds > 5 ? 5 : seconds; }

double clamp_debounce(double seconds) { return seconds < 0 ? 0 : seconds > 5 ? 5 : seconds; }

Scanner::Scanner(Settings settings) : settings_(std::move(settings)) {
    settings_.step = clamp_step(settings_.step);
    settings_.debounce = clamp_debounce(settings_.debounce);
}

bool Scanner::shown() const { return active() && (settings_.timed || pad_seen_); }

Step Scanner::light(int index, double now, double hold) {
    lit_ = index;
    wake_ = hold == never ? never : now + hold;
    Step s;
    s.say = choices_[static_cast<size_t>(index)].words;
    s.changed = true;
    s.wake = wake_;
    return s;
}

// The light begins at the first choice: timed, it holds two steps; stepped, it waits for the player.
Step Scanner::begin(double now) {
    rounds_ = 0;
    stopped_ = false;
    waiting_words_ = false;
    if (!shown()) return {};
    return light(0, now, settings_.timed && !stepped_ ? 2 * settings_.step : never);
}

Step Scanner::start(const std::vector<Offered>& choices, double now, bool words_being_said) {
    end();
    choices_ = choices;
    if (!active()) {
        Step s;
        s.changed = true;
        return s;
    }
    if (words_being_said && shown()) {
        waiting_words_ = true;
        Step s;
        s.changed = true;
        return s;
    }
    Step s = begin(now);
    s.changed = true;
    return s;
}

Step Scanner::words_said(double now) {
    if (!waiting_words_) {
        Step s;
        s.wake = wake_;
        return s;
    }
    return begin(now);
}

Step Scanner::press(Press what, double now, bool from_pad) {
    Step unchanged;
    unchanged.wake = wake_;
    if (what != Press::take && what != Press::move && what != Press::back) return unchanged;
    // A switch's second press too soon after its last is a tremor's, wherever the game is.
    double& last = last_press_[what == Press::take ? 0 : 1];
    if (settings_.timed && now - last < settings_.debounce) return unchanged;
    last = now;
    if (from_pad && !pad_seen_) {
        pad_seen_ = true;
        // A pad without --switch: its first press shows the strip (from this wait on, or the next) and
        // lights the first choice, nothing more.
        if (!settings_.timed) {
            stepped_ = true;
            return active() ? begin(now) : unchanged;
        }
    }
    if (!active()) return unchanged;
    if (!shown()) return unchanged;
    // A press while the screen is said, or after the scan stopped, starts the light and takes nothing.
    if (waiting_words_ || stopped_ || lit_ < 0) return begin(now);
    int n = static_cast<int>(choices_.size());
    if (what == Press::take) {
        wake_ = never;
        Step s;
        s.keys = choices_[static_cast<size_t>(lit_)].keys;
        return s;
    }
    stepped_ = true;  // the timer stops for good
    rounds_ = 0;
    return light(what == Press::move ? (lit_ + 1) % n : (lit_ + n - 1) % n, now, never);
}

Step Scanner::tick(double now) {
    // A wake a millisecond early (a platform's timer rounding) counts as on time.
    if (!active() || wake_ == never || now + 0.001 < wake_) {
        Step s;
        s.wake = wake_;
        return s;
    }
    int n = static_cast<int>(choices_.size());
    int next = lit_ + 1;
    if (next >= n) {
        next = 0;
        if (++rounds_ >= 3) {
            lit_ = -1;
            stopped_ = true;
            wake_ = never;
            Step s;
            s.say = settings_.stopped;
            s.changed = true;
            return s;
        }
    }
    // The next step counts from when this one was due, so that late wakes do not add up; a wake later
    // than a whole step counts from now.
    double from = now - wake_ < settings_.step ? wake_ : now;
    return light(next, from, settings_.step);
}

void Scanner::end() {
    choices_.clear();
    lit_ = -1;
    rounds_ = 0;
    waiting_words_ = false;
    stopped_ = false;
    wake_ = never;
}

}  // namespace bgi::scan
