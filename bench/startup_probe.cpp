// Watches a program from outside, on the X display it shows its window on:
//   1. start-up: the time from exec until a rectangle of the screen shows the expected pixels,
//      polled with XGetImage (so it counts only what really reached the screen);
//   2. CPU used while it then waits, over a few seconds: utime + stime from /proc/PID/stat in clock
//      ticks, and the exact CPU time from /proc/PID/schedstat;
//   3. peak RSS: VmHWM from /proc/PID/status, at the end of that wait;
//   and, to tell where start-up time goes when the machine is busy: the CPU time the program had used
//   when its picture appeared (/proc/PID/schedstat) and its page faults by then (minflt, /proc/PID/stat).
// Then it asks the program to quit (SIGTERM: SDL turns it into a close) and checks that it ended with 0.
//
//   startup_probe (--expect PNG | --black) --rect X0 Y0 X1 Y1 --idle SECONDS -- PROGRAM [ARGS...]
// --expect: the rectangle must equal that part of PNG (a canvas saved by pisica-headless);
// --black: it must be all black. The screen's root must show neither: run the server with a white root.
// Prints "startup_ms idle_ticks peak_rss_kb startup_cpu_ms startup_faults idle_cpu_ms".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "startup_probe: %s\n", why.c_str());
    std::exit(1);
}

struct Args {
    std::string png;  // empty: all black
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double idle_s = 5;
    char** program = nullptr;
};

Args parse(int argc, char** argv) {
    Args a;
    bool have_rect = false, have_expect = false;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "--expect" && i + 1 < argc) {
            a.png = argv[++i];
            have_expect = true;
        } else if (s == "--black") {
            have_expect = true;
        } else if (s == "--rect" && i + 4 < argc) {
            a.x0 = std::atoi(argv[++i]);
            a.y0 = std::atoi(argv[++i]);
            a.x1 = std::atoi(argv[++i]);
            a.y1 = std::atoi(argv[++i]);
            have_rect = a.x0 >= 0 && a.y0 >= 0 && a.x1 > a.x0 && a.y1 > a.y0;
        } else if (s == "--idle" && i + 1 < argc) {
            a.idle_s = std::atof(argv[++i]);
        } else if (s == "--" && i + 1 < argc) {
            a.program = argv + i + 1;
            break;
        } else {
            fail("usage: startup_probe (--expect PNG | --black) --rect X0 Y0 X1 Y1 --idle SECONDS -- PROGRAM...");
        }
    }
    if (!have_rect || !have_expect || !a.program) fail("missing --rect, --expect/--black or the program");
    return a;
}

// The expected pixels of the rectangle, as 0xRRGGBB, row after row.
std::vector<unsigned long> expected(const Args& a) {
    const int w = a.x1 - a.x0, h = a.y1 - a.y0;
    std::vector<unsigned long> want(static_cast<std::size_t>(w) * h, 0);
    if (a.png.empty()) return want;
    int pw = 0, ph = 0, n = 0;
    unsigned char* rgb = stbi_load(a.png.c_str(), &pw, &ph, &n, 3);
    if (!rgb) fail("cannot read " + a.png);
    if (a.x1 > pw || a.y1 > ph) fail("the rectangle is outside " + a.png);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = rgb + (static_cast<std::size_t>(a.y0 + y) * pw + a.x0 + x) * 3;
            want[static_cast<std::size_t>(y) * w + x] = (p[0] << 16) | (p[1] << 8) | p[2];
        }
    stbi_image_free(rgb);
    return want;
}

bool shows(Display* d, const Args& a, const std::vector<unsigned long>& want) {
    const int w = a.x1 - a.x0, h = a.y1 - a.y0;
    XImage* img = XGetImage(d, DefaultRootWindow(d), a.x0, a.y0, w, h, AllPlanes, ZPixmap);
    if (!img) return false;
    bool same = true;
    for (int y = 0; y < h && same; ++y)
        for (int x = 0; x < w && same; ++x)
            same = (XGetPixel(img, x, y) & 0xFFFFFF) == want[static_cast<std::size_t>(y) * w + x];
    XDestroyImage(img);
    return same;
}

// Field n (from 1) of /proc/PID/stat.
long stat_field(pid_t pid, int n) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(f, line);
    // The command's name is in parentheses and may hold spaces: count fields after the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; rest >> field; ++i)
        if (i == n) return std::stol(field);
    return -1;
}

long cpu_ticks(pid_t pid) { return stat_field(pid, 14) + stat_field(pid, 15); }  // utime + stime

double cpu_ms(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = -1;
    f >> ns;
    return ns / 1e6;
}

long peak_rss_kb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// SIGTERM, and SIGKILL if it is still there two seconds later. Says how it ended when not with status 0.
bool stop(pid_t pid, std::string& how) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            how = WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                    : "died of signal " + std::to_string(WTERMSIG(status));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    how = "still ran 2 s later, and was killed";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Args a = parse(argc, argv);
    std::vector<unsigned long> want = expected(a);
    Display* d = XOpenDisplay(nullptr);
    if (!d) fail("cannot open the display");
    Visual* v = DefaultVisual(d, DefaultScreen(d));
    if (DefaultDepth(d, DefaultScreen(d)) != 24 || v->red_mask != 0xFF0000 || v->blue_mask != 0xFF)
        fail("the display must be 24-bit 0xRRGGBB");
    // The window of a program that has just ended may still be on the screen for a moment.
    for (int i = 0; shows(d, a, want); ++i) {
        if (i == 1000) fail("the screen shows the expected pixels before the program started");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    auto started = Clock::now();
    pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        execvp(a.program[0], a.program);
        std::perror("startup_probe: exec");
        _exit(127);
    }
    while (!shows(d, a, want)) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) fail(std::string(a.program[0]) + " ended before it showed the picture");
        if (Clock::now() - started > std::chrono::seconds(20)) {
            std::string how;
            stop(pid, how);
            fail(std::string(a.program[0]) + " did not show the picture within 20 s");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double startup_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    double startup_cpu = cpu_ms(pid);
    long startup_faults = stat_field(pid, 10);

    long before = cpu_ticks(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(a.idle_s));
    long idle = cpu_ticks(pid) - before;
    double idle_cpu = cpu_ms(pid) - startup_cpu;
    long rss = peak_rss_kb(pid);
    std::string how;
    bool ended = stop(pid, how);
    XCloseDisplay(d);
    if (!ended) fail(std::string(a.program[0]) + " did not end with status 0 when asked to quit: it " + how);
    std::printf("%.1f %ld %ld %.1f %ld %.2f\n", startup_ms, idle, rss, startup_cpu, startup_faults, idle_cpu);
    return 0;
}
