// a11y_status.cpp — the accessibility bus's org.a11y.Status, asked and followed over the session bus
// (a11y_status.h).
//
// libdbus is taken at run time (SDL already has it in the process where it runs a desktop session):
// only its header's types are used at build time. The watcher has a private connection of its own, made
// on its thread, as libdbus itself is loaded there: the game's thread never waits on the bus.
#include "a11y_status.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "calls.h"

namespace bgi::a11y_status {
namespace {

#define PISICA_DBUS_CALLS(X)                                                                           \
    X(dbus_error_init) X(dbus_error_free) X(dbus_bus_get_private) X(dbus_connection_set_exit_on_disconnect) \
    X(dbus_connection_close) X(dbus_connection_unref) X(dbus_message_new_method_call)                  \
    X(dbus_message_set_auto_start) X(dbus_message_append_args) X(dbus_connection_send_with_reply_and_block) \
    X(dbus_message_iter_init) X(dbus_message_iter_get_arg_type) X(dbus_message_iter_recurse)           \
    X(dbus_message_iter_get_basic) X(dbus_message_iter_next) X(dbus_message_unref) X(dbus_bus_add_match) \
    X(dbus_connection_read_write) X(dbus_connection_pop_message) X(dbus_connection_get_unix_fd)        \
    X(dbus_connection_get_is_connected) X(dbus_message_is_signal) X(dbus_message_get_args)

PISICA_CALL_TABLE(DBus, PISICA_DBUS_CALLS);

// libdbus's calls, loaded once (on the watcher's thread); null without it.
const DBus* dbus() {
    static const DBus* loaded = [] () -> const DBus* {
        auto* d = new DBus;
        std::string why;
        if (calls::load("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL, *d, why)) return d;
        delete d;
        return nullptr;
    }();
    return loaded;
}

bool bridge_allowed() {
    const char* no = std::getenv("NO_AT_BRIDGE");
    return !(no && std::strcmp(no, "1") == 0);
}

// Whether a session bus is there: libdbus would otherwise try to start one (autolaunch).
bool session_bus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (address && *address) || (runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0);
}

// A private connection to the session bus. Null without.
DBusConnection* connect(const DBus& d) {
    DBusError error;
    d.dbus_error_init(&error);
    DBusConnection* bus = d.dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    d.dbus_error_free(&error);
    if (bus) d.dbus_connection_set_exit_on_disconnect(bus, FALSE);
    return bus;
}

// A boolean in a variant, at `it`.
bool boolean_in(const DBus& d, DBusMessageIter* it) {
    dbus_bool_t value = FALSE;
    DBusMessageIter inside;
    if (d.dbus_message_iter_get_arg_type(it) != DBUS_TYPE_VARIANT) return false;
    d.dbus_message_iter_recurse(it, &inside);
    if (d.dbus_message_iter_get_arg_type(&inside) == DBUS_TYPE_BOOLEAN) d.dbus_message_iter_get_basic(&inside, &value);
    return value;
}

bool bus_property(const DBus& d, DBusConnection* bus, const char* property) {
    DBusMessage* call = d.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                       "org.freedesktop.DBus.Properties", "Get");
    if (!call) return false;
    // A desktop without the accessibility bus running has not asked for it: it is not started here.
    d.dbus_message_set_auto_start(call, FALSE);
    const char* interface = "org.a11y.Status";
    d.dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
    DBusError error;
    d.dbus_error_init(&error);
    DBusMessage* reply = d.dbus_connection_send_with_reply_and_block(bus, call, 500, &error);
    d.dbus_message_unref(call);
    d.dbus_error_free(&error);
    if (!reply) return false;
    DBusMessageIter it;
    const bool value = d.dbus_message_iter_init(reply, &it) && boolean_in(d, &it);
    d.dbus_message_unref(reply);
    return value;
}

// ---- The watcher. Its state is never destroyed: its thread may be running until the process ends.

struct Watcher {
    const DBus* d = nullptr;
    DBusConnection* bus = nullptr;
    void (*changed)(Status) = nullptr;
    int wake[2] = {-1, -1};  // a byte written to wake[1] ends the thread
    std::thread thread;
    std::mutex m;
    std::condition_variable ended_cv;
    bool ended = false;
    bool is_enabled = false, screen_reader = false;  // the watcher's thread only
    bool told = false;
    Status last;
};

std::atomic<Watcher*> watcher{nullptr};

void read_both(Watcher& w) {
    w.is_enabled = bus_property(*w.d, w.bus, "IsEnabled");
    w.screen_reader = bus_property(*w.d, w.bus, "ScreenReaderEnabled");
}

void tell(Watcher& w) {
    const Status s{(w.is_enabled || w.screen_reader) && bridge_allowed(), w.screen_reader};
    if (w.told && s.wanted == w.last.wanted && s.screen_reader == w.last.screen_reader) return;
    w.told = true;
    w.last = s;
    w.changed(s);
}

// PropertiesChanged (interface, changed: a{sv}, invalidated: as), of org.a11y.Status.
void properties_changed(Watcher& w, DBusMessage* m) {
    const DBus& d = *w.d;
    DBusMessageIter it, changed;
    const char* interface = nullptr;
    if (!d.dbus_message_iter_init(m, &it) || d.dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return;
    d.dbus_message_iter_get_basic(&it, &interface);
    if (std::strcmp(interface, "org.a11y.Status") != 0 || !d.dbus_message_iter_next(&it) ||
        d.dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY)
        return;
    d.dbus_message_iter_recurse(&it, &changed);
    for (; d.dbus_message_iter_get_arg_type(&changed) == DBUS_TYPE_DICT_ENTRY; d.dbus_message_iter_next(&changed)) {
        DBusMessageIter entry;
        const char* name = nullptr;
        d.dbus_message_iter_recurse(&changed, &entry);
        if (d.dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        d.dbus_message_iter_get_basic(&entry, &name);
        if (!d.dbus_message_iter_next(&entry)) continue;
        if (std::strcmp(name, "IsEnabled") == 0) w.is_enabled = boolean_in(d, &entry);
        if (std::strcmp(name, "ScreenReaderEnabled") == 0) w.screen_reader = boolean_in(d, &entry);
    }
    // Named without their values: asked.
    if (d.dbus_message_iter_next(&it) && d.dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
        DBusMessageIter names;
        d.dbus_message_iter_recurse(&it, &names);
        if (d.dbus_message_iter_get_arg_type(&names) == DBUS_TYPE_STRING) read_both(w);
    }
}

void on_message(Watcher& w, DBusMessage* m) {
    const DBus& d = *w.d;
    if (d.dbus_message_is_signal(m, "org.freedesktop.DBus", "NameOwnerChanged")) {
        const char *name = nullptr, *before = nullptr, *now = nullptr;
        DBusError error;
        d.dbus_error_init(&error);
        const bool read = d.dbus_message_get_args(m, &error, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                                                  DBUS_TYPE_STRING, &now, DBUS_TYPE_INVALID);
        d.dbus_error_free(&error);
        if (!read || std::strcmp(name, "org.a11y.Bus") != 0) return;
        // The accessibility bus came (its status is asked) or went (nothing is wanted of it any more).
        if (*now) read_both(w);
        else w.is_enabled = w.screen_reader = false;
    } else if (d.dbus_message_is_signal(m, "org.freedesktop.DBus.Properties", "PropertiesChanged")) {
        properties_changed(w, m);
    } else {
        return;
    }
    tell(w);
}

void watching(Watcher& w) {
    w.d = dbus();
    w.bus = w.d ? connect(*w.d) : nullptr;
    if (!w.bus) {
        std::lock_guard<std::mutex> lock(w.m);
        w.ended = true;
        w.ended_cv.notify_all();
        return;
    }
    const DBus& d = *w.d;
    DBusError error;
    d.dbus_error_init(&error);
    d.dbus_bus_add_match(w.bus,
                         "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                         "member='NameOwnerChanged',arg0='org.a11y.Bus'",
                         &error);
    d.dbus_error_free(&error);
    d.dbus_error_init(&error);
    d.dbus_bus_add_match(w.bus,
                         "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
                         "path='/org/a11y/bus',arg0='org.a11y.Status'",
                         &error);
    d.dbus_error_free(&error);
    read_both(w);
    tell(w);
    int fd = -1;
    d.dbus_connection_get_unix_fd(w.bus, &fd);
    for (;;) {
        // What the socket holds, without waiting, then every message read so far (also those read
        // while a question waited for its answer).
        d.dbus_connection_read_write(w.bus, 0);
        while (DBusMessage* m = d.dbus_connection_pop_message(w.bus)) {
            on_message(w, m);
            d.dbus_message_unref(m);
        }
        if (!d.dbus_connection_get_is_connected(w.bus) || fd < 0) break;  // the session bus ended
        pollfd fds[2] = {{fd, POLLIN, 0}, {w.wake[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents) break;
    }
    std::lock_guard<std::mutex> lock(w.m);
    w.ended = true;
    w.ended_cv.notify_all();
}

// At the program's end: the watcher's thread is woken and joined, within a second.
void stop_watching() {
    Watcher* w = watcher;
    if (!w) return;
    const char byte = 0;
    if (write(w->wake[1], &byte, 1) != 1) return;
    std::unique_lock<std::mutex> lock(w->m);
    if (w->ended_cv.wait_for(lock, std::chrono::seconds(1), [&] { return w->ended; })) {
        lock.unlock();
        w->thread.join();
    }
}

}  // namespace

void watch(void (*changed)(Status)) {
    static bool once = false;
    if (once || !changed) return;
    once = true;
    if (!session_bus()) return;
    auto* w = new Watcher;
    if (pipe(w->wake) != 0) {
        delete w;
        return;
    }
    w->changed = changed;
    try {
        w->thread = std::thread(watching, std::ref(*w));
    } catch (const std::system_error&) {
        return;
    }
    watcher = w;
    std::atexit(stop_watching);
}

}  // namespace bgi::a11y_status
