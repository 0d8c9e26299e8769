// a11y_status.h — whether the desktop asks its applications for a screen reader's objects, and whether
// a screen reader runs: what its accessibility bus (org.a11y.Bus, on the session bus) says of
// org.a11y.Status IsEnabled and ScreenReaderEnabled, asked as a toolkit asks it, and followed.
//
// libdbus is loaded for it at run time (dlopen), where a session bus is already there (none is started,
// nor the accessibility bus), on the watcher's own thread, which also makes the connection and asks:
// the game's thread never waits on the bus. A question waits for its answer half a second at most.
#ifndef PISICA_BGI_A11Y_STATUS_H
#define PISICA_BGI_A11Y_STATUS_H

namespace bgi::a11y_status {

struct Status {
    bool wanted = false;         // IsEnabled or ScreenReaderEnabled, and not NO_AT_BRIDGE=1
    bool screen_reader = false;  // ScreenReaderEnabled
};

// Asks for the status and follows it, from a thread of its own, which sleeps on the session bus (the properties'
// PropertiesChanged, and NameOwnerChanged for an accessibility bus that starts or ends after the
// program): `changed` is called there with the status as it first reads it, then at each change. Once
// in a program; nothing without a session bus or libdbus. The program's end (exit, main's return) stops
// the thread first.
void watch(void (*changed)(Status));

}  // namespace bgi::a11y_status

#endif
