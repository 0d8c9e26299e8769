// The key queue. A person cannot outrun it: it grows as needed and keeps every byte in order.
#include <deque>

#include "core.h"
#include "listener.h"

namespace bgi {
namespace {
std::deque<unsigned char>& queue() {
    static std::deque<unsigned char> q;
    return q;
}
}  // namespace

// Every key from the player comes this way: the listeners hear of it (the voice stops talking).
void push_key(unsigned char byte) {
    queue().push_back(byte);
    listen::key();
}

void push_keys(std::string_view bytes) {
    for (char c : bytes) push_key(static_cast<unsigned char>(c));
}

bool key_waiting() { return !queue().empty(); }

unsigned char pop_key() {
    unsigned char b = queue().front();
    queue().pop_front();
    return b;
}

void clear_keys() { queue().clear(); }

}  // namespace bgi
