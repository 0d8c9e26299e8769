// Times key → echo inside one process: a second thread plays the player and pushes one key at a time
// into SDL's event queue while the program sleeps in its wait for a key.
#ifndef PISICA_BENCH_KEY_TIMER_H
#define PISICA_BENCH_KEY_TIMER_H

#include <functional>

namespace bench {

struct KeyTimes {
    double median_us;
    double p99_us;
};

// Runs `count` keys. For each, the player thread waits until the previous echo is on screen, pauses
// so that the program is asleep in its wait again, notes the time and queues the key ('0'..'3' in
// turn, as a key-down with its text, the way SDL delivers a typed key). `read_and_echo` runs on the
// calling thread: it must wait for one key and return once the echo's present has returned.
// The time of a key runs from its arrival in SDL's queue to that return.
// With `each`, a line a key goes there too (see write_each): what the calling thread did for it.
// `queue`, when given, queues key k instead (a switch's Space, a gamepad's button).
KeyTimes time_keys(int count, const std::function<void()>& read_and_echo, const char* each = nullptr,
                   const std::function<void(int)>& queue = {});

// Prints "median_us p99_us" on one line, the form the bench script reads.
void print(const KeyTimes& t);

}  // namespace bench

#endif
