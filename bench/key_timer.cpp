#include "key_timer.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// One typed key as SDL's X11 driver delivers it: the key-down, then its text.
void queue_key(char c) {
    SDL_Event e[2];
    std::memset(e, 0, sizeof e);
    e[0].type = SDL_KEYDOWN;
    e[0].key.state = SDL_PRESSED;
    e[0].key.keysym.sym = c;
    e[0].key.keysym.scancode = c == '0' ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    e[1].type = SDL_TEXTINPUT;
    e[1].text.text[0] = c;
    // Both at once, as one pump of the X queue would add them; adding wakes the waiting thread.
    SDL_PeepEvents(e, 2, SDL_ADDEVENT, 0, 0);
}

// What the calling thread has done so far: its time on a core, and how often it left it, of its own
// accord (a wait) or not (the system gave the core to another thread).
struct Thread {
    double cpu_us;
    long waits, preempted;
};

Thread now_on_this_thread() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3, u.ru_nvcsw, u.ru_nivcsw};
}

// A line a key: its number, its time (µs), then what the calling thread did from the echo before it to
// its own: its time on a core (µs, the prompt drawn again included), its waits and its preemptions.
bool write_each(const char* path, const std::vector<double>& us, const std::vector<Thread>& spent) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    for (std::size_t k = 0; k < us.size(); ++k)
        std::fprintf(f, "%zu %.1f %.1f %ld %ld\n", k, us[k], spent[k].cpu_us, spent[k].waits, spent[k].preempted);
    return std::fclose(f) == 0;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

KeyTimes time_keys(int count, const std::function<void()>& read_and_echo, const char* each,
                   const std::function<void(int)>& queue) {
    std::mutex m;
    std::condition_variable cv;
    int echoed = 0;  // keys whose echo is on screen
    Clock::time_point queued;
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(count));
    std::vector<Thread> spent;
    spent.reserve(static_cast<std::size_t>(count));
    Thread before = now_on_this_thread();

    std::thread player([&] {
        for (int k = 0; k < count; ++k) {
            {
                std::unique_lock<std::mutex> lock(m);
                cv.wait(lock, [&] { return echoed == k; });
            }
            // Long enough for the program to draw its prompt and fall asleep in its wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            {
                std::lock_guard<std::mutex> lock(m);
                queued = Clock::now();
            }
            if (queue) {
                queue(k);
            } else {
                queue_key("0123"[k % 4]);
            }
        }
    });
    for (int k = 0; k < count; ++k) {
        read_and_echo();
        auto shown = Clock::now();
        const Thread after = now_on_this_thread();
        spent.push_back({after.cpu_us - before.cpu_us, after.waits - before.waits, after.preempted - before.preempted});
        before = after;
        std::lock_guard<std::mutex> lock(m);
        us.push_back(std::chrono::duration<double, std::micro>(shown - queued).count());
        ++echoed;
        cv.notify_one();
    }
    player.join();
    if (each && !write_each(each, us, spent)) std::fprintf(stderr, "key timer: cannot write %s\n", each);
    return {percentile(us, 0.5), percentile(us, 0.99)};
}

void print(const KeyTimes& t) { std::printf("%.1f %.1f\n", t.median_us, t.p99_us); }

}  // namespace bench
