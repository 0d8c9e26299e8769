// a11y_status.cpp — the accessibility bus's org.a11y.Status, asked over the session bus (a11y_status.h).
//
// libdbus is taken at run time (SDL already has it in the process where it runs a desktop session):
// only its header's types are used at build time. The connection is private and closed once asked.
#include "a11y_status.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace bgi::a11y_status {
namespace {

#define PISICA_DBUS_CALLS(X)                                                                           \
    X(dbus_error_init) X(dbus_error_free) X(dbus_bus_get_private) X(dbus_connection_set_exit_on_disconnect) \
    X(dbus_connection_close) X(dbus_connection_unref) X(dbus_message_new_method_call)                  \
    X(dbus_message_set_auto_start) X(dbus_message_append_args) X(dbus_connection_send_with_reply_and_block) \
    X(dbus_message_iter_init) X(dbus_message_iter_get_arg_type) X(dbus_message_iter_recurse)           \
    X(dbus_message_iter_get_basic) X(dbus_message_unref)

#define PISICA_MEMBER(f) decltype(&::f) f = nullptr;
struct DBus {
    PISICA_DBUS_CALLS(PISICA_MEMBER)
};
#undef PISICA_MEMBER

template <class F>
bool take(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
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
    dbus_bool_t value = FALSE;
    DBusMessageIter it, inside;
    if (d.dbus_message_iter_init(reply, &it) && d.dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
        d.dbus_message_iter_recurse(&it, &inside);
        if (d.dbus_message_iter_get_arg_type(&inside) == DBUS_TYPE_BOOLEAN) d.dbus_message_iter_get_basic(&inside, &value);
    }
    d.dbus_message_unref(reply);
    return value;
}

}  // namespace

bool wanted() {
    const char* no = std::getenv("NO_AT_BRIDGE");
    if (no && std::strcmp(no, "1") == 0) return false;
    // Only a session bus that is there: libdbus would otherwise try to start one (autolaunch).
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!(address && *address) && !(runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0))
        return false;
    void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    DBus d;
    bool all = true;
#define PISICA_TAKE(f) all = take(library, #f, d.f) && all;
    PISICA_DBUS_CALLS(PISICA_TAKE)
#undef PISICA_TAKE
    if (!all) return false;
    DBusError error;
    d.dbus_error_init(&error);
    DBusConnection* bus = d.dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    d.dbus_error_free(&error);
    if (!bus) return false;
    d.dbus_connection_set_exit_on_disconnect(bus, FALSE);
    const bool yes = bus_property(d, bus, "IsEnabled") || bus_property(d, bus, "ScreenReaderEnabled");
    d.dbus_connection_close(bus);
    d.dbus_connection_unref(bus);
    return yes;
}

}  // namespace bgi::a11y_status
