// gamepad.cpp — gamepads over SDL's GameController API (gamepad.h).
#include "gamepad.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace bgi::gamepad {
namespace {

bool started = false;
bool watching = false;
std::vector<SDL_GameController*> pads;
Uint32 wake_event = 0;  // from our threads: a device came or went, or a test's line
int stick[2] = {0, 0};  // the left stick's x and y: -1, 0 or 1, past the dead zone

// The stick counts as pushed past half way, and as back only under a quarter: no chatter at the edge.
constexpr int pushed = 16384, back_in = 8192;

// Sleeps on /dev/input: a device made or removed wakes the game's thread, which lets SDL look for pads.
void watch_devices() {
    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0) return;
    if (inotify_add_watch(fd, "/dev/input", IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
        close(fd);
        return;
    }
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
        SDL_Event e{};
        e.type = wake_event;
        SDL_PushEvent(&e);
    }
    close(fd);
}

// Tests: each line of the file is handed to the game's thread.
void read_test_lines(std::string path) {
    for (;;) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (!f) return;
        char line[128];
        while (std::fgets(line, sizeof line, f)) {
            line[std::strcspn(line, "\r\n")] = '\0';
            SDL_Event e{};
            e.type = wake_event;
            e.user.data1 = strdup(line);
            SDL_PushEvent(&e);
        }
        std::fclose(f);
    }
}

SDL_Joystick* test_pad = nullptr;

void test_line(const char* line) {
    char what[32] = "", name[32] = "";
    int value = 0;
    std::sscanf(line, "%31s %31s %d", what, name, &value);
    if (std::strcmp(what, "attach") == 0 && !test_pad) {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "pisica test pad";
        const int index = SDL_JoystickAttachVirtualEx(&d);
        if (index >= 0) test_pad = SDL_JoystickOpen(index);
        if (!test_pad) std::fprintf(stderr, "pisica: test pad: %s\n", SDL_GetError());
    } else if (std::strcmp(what, "detach") == 0 && test_pad) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(test_pad);
        SDL_JoystickClose(test_pad);
        test_pad = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    } else if ((std::strcmp(what, "down") == 0 || std::strcmp(what, "up") == 0) && test_pad) {
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name);
        if (b != SDL_CONTROLLER_BUTTON_INVALID) SDL_JoystickSetVirtualButton(test_pad, b, what[0] == 'd');
    } else if (std::strcmp(what, "axis") == 0 && test_pad) {
        const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name);
        if (a != SDL_CONTROLLER_AXIS_INVALID) SDL_JoystickSetVirtualAxis(test_pad, a, static_cast<Sint16>(value));
    }
}

scan::Pad button(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return scan::Pad::south;
        case SDL_CONTROLLER_BUTTON_B: return scan::Pad::east;
        case SDL_CONTROLLER_BUTTON_X: return scan::Pad::west;
        case SDL_CONTROLLER_BUTTON_Y: return scan::Pad::north;
        case SDL_CONTROLLER_BUTTON_BACK: return scan::Pad::back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return scan::Pad::guide;
        case SDL_CONTROLLER_BUTTON_START: return scan::Pad::start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return scan::Pad::left_stick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return scan::Pad::right_stick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return scan::Pad::left_shoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return scan::Pad::right_shoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return scan::Pad::up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return scan::Pad::down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return scan::Pad::left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return scan::Pad::right;
        default: return scan::Pad::other;
    }
}

// Whether a joystick's device is there now: the kernel's joystick nodes, or udev's names for them.
bool pad_there() {
    for (const char* pattern : {"/dev/input/js*", "/dev/input/by-id/*-joystick", "/dev/input/by-id/*-event-joystick"}) {
        glob_t g{};
        const bool found = glob(pattern, 0, nullptr, &g) == 0 && g.gl_pathc > 0;
        globfree(&g);
        if (found) return true;
    }
    return false;
}

const char* test_pad_file() {
    const char* path = std::getenv("PISICA_TEST_PAD");
    return path && *path ? path : nullptr;
}

// SDL's subsystem, once; the pads already there come as SDL_CONTROLLERDEVICEADDED events.
void start() {
    if (started) return;
    started = true;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace

void at_wait() {
    if (watching) return;
    watching = true;
    wake_event = SDL_RegisterEvents(1);
    if (wake_event == static_cast<Uint32>(-1)) return;
    try {
        std::thread(watch_devices).detach();
        if (const char* path = test_pad_file()) std::thread(read_test_lines, std::string(path)).detach();
    } catch (...) {
        // Without the watcher, a pad plugged in later goes unseen; one there now is found below.
    }
    if (pad_there() || test_pad_file()) start();
}

bool connected() { return !pads.empty(); }

bool handle(const SDL_Event& e, scan::Pad& pressed) {
    if (wake_event && e.type == wake_event) {
        // A device came or went under /dev/input: SDL looks for pads from now on.
        start();
        if (e.user.data1) {
            test_line(static_cast<const char*>(e.user.data1));
            std::free(e.user.data1);
        }
        return false;
    }
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) pads.push_back(c);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = pads.begin(); it != pads.end(); ++it)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads.erase(it);
                    break;
                }
            stick[0] = stick[1] = 0;
            return false;
        case SDL_CONTROLLERBUTTONDOWN:
            pressed = button(e.cbutton.button);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const int axis = e.caxis.axis;
            if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
            int& was = stick[axis == SDL_CONTROLLER_AXIS_LEFTY];
            const int v = e.caxis.value;
            const int now = v >= pushed ? 1 : v <= -pushed ? -1 : (v > -back_in && v < back_in) ? 0 : was;
            const bool press = now != 0 && now != was;
            was = now;
            if (!press) return false;
            pressed = axis == SDL_CONTROLLER_AXIS_LEFTX ? (now > 0 ? scan::Pad::right : scan::Pad::left)
                                                        : (now > 0 ? scan::Pad::down : scan::Pad::up);
            return true;
        }
        default: return false;
    }
}

}  // namespace bgi::gamepad
