/* xwin — the few things a real-window test asks of the X server, for any program's window.
 *
 *   xwin find [--pid PID] [--title TITLE] [--timeout SEC]
 *        waits until a viewable window of process PID (its _NET_WM_PID) and/or titled TITLE exists;
 *        prints its id. Polls every 10 ms, never picks another process' window when --pid is given.
 *   xwin wait-wm [--timeout SEC]      waits until a window manager has announced itself on the root
 *   xwin geometry WID                 prints "X Y WIDTH HEIGHT FRAME_X FRAME_Y": the drawing area's origin
 *                                     on the screen, its size, and the origin of the top-level window
 *                                     that holds it (the window manager's frame, or the window itself)
 *   xwin title WID                    prints the title (_NET_WM_NAME, else WM_NAME) as it is, no newline
 *   xwin capture WID FILE.png         saves the screen's pixels over the drawing area (the root window,
 *                                     cropped at the area's origin): what the player sees
 *   xwin expect WID EXPECTED.png SEC [ACTUAL.png]
 *        captures until the picture equals EXPECTED.png byte for byte (RGB), for at most SEC seconds;
 *        when it never does, saves the last capture as ACTUAL.png and tells where they differ
 *   xwin expect-view WID EXPECTED.png X Y WIDTH HEIGHT SEC [ACTUAL.png]
 *        the same, for a canvas shown scaled: the drawing area holds the picture EXPECTED.png shows in
 *        the rectangle WIDTHxHEIGHT at (X, Y), black everywhere else. A whole multiple s of the picture's
 *        size: each of its pixels an exact s x s block. Smaller: each pixel of the rectangle the rounded
 *        average of the picture's pixels in its box, the box of pixel d along a side of n pixels (the
 *        picture's N) running from floor(d * N / n) to floor((d + 1) * N / n)
 *   xwin locate WID PICTURE.png SEC
 *        waits until PICTURE.png shows byte for byte anywhere within the drawing area, for at most SEC
 *        seconds; prints where, as an area (below). For a window drawn by a nested compositor, which
 *        places it where it likes
 *   Capture and expect also take, for WID, an area of the screen: WIDTHxHEIGHT+X+Y.
 *   xwin focus WID [--timeout SEC]    makes keys typed reach the window: puts the pointer over its middle,
 *                                     then waits until the keyboard focus is on it (a window manager gives
 *                                     it) or follows the pointer (without a window manager)
 *   xwin icon WID                     prints each picture of the window's icon (_NET_WM_ICON) on a line
 *                                     of its own: "WIDTHxHEIGHT #RRGGBB", the colour of its middle pixel
 *   xwin close WID                    asks the window to close as a window manager does: a WM_PROTOCOLS
 *                                     client message carrying WM_DELETE_WINDOW (the window must take part);
 *                                     prints when the server had it, as seconds since the epoch
 *
 * Exit status: 0 done, 1 not so (timed out, differs, refuses a close), 2 a usage or X error.
 * Needs libX11 and stb_image / stb_image_write (libstb-dev). */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

static Display *dpy;
static Window root;
static int x_error; /* set by the handler: a window went away while we looked at it */

struct geometry {
    int x, y, width, height, frame_x, frame_y;
};
/* An area of the screen given as WIDTHxHEIGHT+X+Y stands for a drawing area at that place: the window
 * argument is then 0 and the area is kept here. */
static struct geometry given_area;

static void die(int status, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    fputs("xwin: ", stderr);
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
    exit(status);
}

static int on_x_error(Display *d, XErrorEvent *e) {
    (void)d;
    x_error = e->error_code;
    return 0;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static void nap(void) {
    struct timespec t = {0, 10 * 1000 * 1000};
    nanosleep(&t, NULL);
}

static Window parse_window(const char *s) {
    struct geometry *a = &given_area;
    char tail;
    if (strchr(s, '+')) {
        if (sscanf(s, "%dx%d+%d+%d%c", &a->width, &a->height, &a->x, &a->y, &tail) != 4 || a->width <= 0 ||
            a->height <= 0)
            die(2, "not an area WIDTHxHEIGHT+X+Y: '%s'", s);
        a->frame_x = a->x, a->frame_y = a->y;
        return 0;
    }
    char *end;
    unsigned long w = strtoul(s, &end, 0);
    if (!*s || *end || !w) die(2, "not a window id: '%s'", s);
    return (Window)w;
}

/* A 32-bit property (CARDINAL, WINDOW, ATOM); returns its item count, 0 when absent. */
static unsigned long property32(Window w, const char *name, Atom type, unsigned long *out, unsigned long max) {
    Atom actual;
    int format;
    unsigned long n = 0, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, (long)max, False, type, &actual, &format, &n,
                           &after, &data) != Success || !data || format != 32) {
        if (data) XFree(data);
        return 0;
    }
    for (unsigned long i = 0; i < n && i < max; ++i) out[i] = ((unsigned long *)data)[i];
    XFree(data);
    return n < max ? n : max;
}

/* The title as the window manager shows it: _NET_WM_NAME (UTF-8), else WM_NAME. Caller frees. */
static char *title_of(Window w) {
    Atom actual;
    int format;
    unsigned long n, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(dpy, "UTF8_STRING", False), &actual, &format, &n, &after, &data) == Success &&
        data && format == 8) {
        char *s = strndup((char *)data, n);
        XFree(data);
        return s;
    }
    if (data) XFree(data);
    char *name = NULL;
    if (XFetchName(dpy, w, &name) && name) {
        char *s = strdup(name);
        XFree(name);
        return s;
    }
    return NULL;
}

static int viewable(Window w) {
    XWindowAttributes a;
    x_error = 0;
    return XGetWindowAttributes(dpy, w, &a) && !x_error && a.map_state == IsViewable;
}

/* Whether the window is the one asked for, whether or not it is on the screen. */
static int asked_for(Window w, long pid, const char *title) {
    if (pid > 0) {
        unsigned long p;
        if (property32(w, "_NET_WM_PID", XA_CARDINAL, &p, 1) != 1 || (long)p != pid) return 0;
    }
    if (title) {
        char *t = title_of(w);
        int same = t && strcmp(t, title) == 0;
        free(t);
        if (!same) return 0;
    }
    return 1;
}

static int matches(Window w, long pid, const char *title) { return asked_for(w, pid, title) && viewable(w); }

/* Depth first through the whole tree: under a window manager the client is a child of its frame. */
static Window search(Window w, long pid, const char *title) {
    if (w != root && matches(w, pid, title)) return w;
    Window r, parent, *kids = NULL;
    unsigned int n = 0;
    x_error = 0;
    if (!XQueryTree(dpy, w, &r, &parent, &kids, &n) || x_error) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) found = search(kids[i], pid, title);
    if (kids) XFree(kids);
    return found;
}

/* What became of the window asked for, when none is viewable: none made at all, or made and still unmapped
   (mapped late, or never), or mapped under an ancestor that is not (a frame the window manager has not
   shown yet). Told in the failure, so that a slow start and a window that never shows are told apart. */
static void tell_unviewable(Window w, long pid, const char *title, int *seen) {
    if (w != root && asked_for(w, pid, title)) {
        XWindowAttributes a;
        x_error = 0;
        if (XGetWindowAttributes(dpy, w, &a) && !x_error) {
            const char *state = a.map_state == IsUnmapped ? "unmapped" : a.map_state == IsUnviewable ?
                "mapped, under an unmapped ancestor" : "viewable";
            fprintf(stderr, "xwin: window 0x%lx of the process, %dx%d: %s\n", (unsigned long)w, a.width, a.height, state);
            ++*seen;
        }
    }
    Window r, parent, *kids = NULL;
    unsigned int n = 0;
    x_error = 0;
    if (!XQueryTree(dpy, w, &r, &parent, &kids, &n) || x_error) return;
    for (unsigned int i = 0; i < n; ++i) tell_unviewable(kids[i], pid, title, seen);
    if (kids) XFree(kids);
}

static int parse_int(const char *s) {
    char *end;
    long v = strtol(s, &end, 10);
    if (!*s || *end) die(2, "not a whole number: '%s'", s);
    return (int)v;
}

static double parse_seconds(const char *s) {
    char *end;
    double v = strtod(s, &end);
    if (!*s || *end || v < 0) die(2, "not a number of seconds: '%s'", s);
    return v;
}

static int cmd_find(int argc, char **argv) {
    long pid = 0;
    const char *title = NULL;
    double timeout = 10;
    for (int i = 0; i < argc; i += 2) {
        if (i + 1 >= argc) die(2, "find: %s needs a value", argv[i]);
        if (!strcmp(argv[i], "--pid"))
            pid = atol(argv[i + 1]);
        else if (!strcmp(argv[i], "--title"))
            title = argv[i + 1];
        else if (!strcmp(argv[i], "--timeout"))
            timeout = parse_seconds(argv[i + 1]);
        else
            die(2, "find: unknown option %s", argv[i]);
    }
    if (pid <= 0 && !title) die(2, "find: give --pid or --title");
    double end = now() + timeout;
    for (;;) {
        Window w = search(root, pid, title);
        if (w) {
            printf("0x%lx\n", (unsigned long)w);
            return 0;
        }
        if (now() > end) {
            int seen = 0;
            if (timeout > 0) tell_unviewable(root, pid, title, &seen);
            die(1, "find: no viewable window%s%s within %g s%s", pid > 0 ? " of that process" : "",
                title ? " with that title" : "", timeout, timeout > 0 && !seen ? " (none made at all)" : "");
        }
        nap();
    }
}

static int cmd_wait_wm(int argc, char **argv) {
    double timeout = argc >= 2 && !strcmp(argv[0], "--timeout") ? parse_seconds(argv[1]) : 10;
    double end = now() + timeout;
    for (;;) {
        unsigned long check;
        /* EWMH: the manager keeps a child window named in this property, on the root and on itself. */
        if (property32(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) == 1) {
            unsigned long self;
            x_error = 0;
            if (property32((Window)check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &self, 1) == 1 && self == check &&
                !x_error)
                return 0;
        }
        if (now() > end) die(1, "wait-wm: no window manager within %g s", timeout);
        nap();
    }
}

static struct geometry geometry_of(Window w) {
    if (!w) return given_area;
    struct geometry g;
    XWindowAttributes a;
    Window child;
    x_error = 0;
    if (!XGetWindowAttributes(dpy, w, &a) || x_error) die(2, "window 0x%lx is gone", (unsigned long)w);
    g.width = a.width;
    g.height = a.height;
    XTranslateCoordinates(dpy, w, root, 0, 0, &g.x, &g.y, &child);
    /* The top-level window: the ancestor whose parent is the root. */
    Window top = w, r, parent, *kids;
    unsigned int n;
    for (;;) {
        if (!XQueryTree(dpy, top, &r, &parent, &kids, &n) || x_error) die(2, "window 0x%lx is gone", (unsigned long)w);
        if (kids) XFree(kids);
        if (parent == root || !parent) break;
        top = parent;
    }
    XTranslateCoordinates(dpy, top, root, 0, 0, &g.frame_x, &g.frame_y, &child);
    if (x_error) die(2, "window 0x%lx is gone", (unsigned long)w);
    return g;
}

static int cmd_geometry(Window w) {
    struct geometry g = geometry_of(w);
    printf("%d %d %d %d %d %d\n", g.x, g.y, g.width, g.height, g.frame_x, g.frame_y);
    return 0;
}

static int cmd_title(Window w) {
    char *t = title_of(w);
    if (!t) die(1, "window 0x%lx has no title", (unsigned long)w);
    fputs(t, stdout);
    free(t);
    return 0;
}

static int cmd_icon(Window w) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = NULL;
    Atom icon = XInternAtom(dpy, "_NET_WM_ICON", False);
    if (XGetWindowProperty(dpy, w, icon, 0, 1L << 20, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success || x_error)
        die(2, "cannot read the icon of window 0x%lx", (unsigned long)w);
    if (!data || format != 32 || count < 2) die(1, "window 0x%lx has no icon", (unsigned long)w);
    /* Width, height, then width * height ARGB pixels; Xlib hands 32-bit items over as longs. */
    const unsigned long *v = (const unsigned long *)data;
    for (unsigned long i = 0; i + 2 <= count;) {
        unsigned long width = v[i], height = v[i + 1];
        if (!width || !height || width * height > count - i - 2) die(2, "a broken icon in window 0x%lx", (unsigned long)w);
        unsigned long middle = v[i + 2 + (height / 2) * width + width / 2];
        printf("%lux%lu #%06lx\n", width, height, middle & 0xffffff);
        i += 2 + width * height;
    }
    XFree(data);
    return 0;
}

static int shift_of(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

/* The screen's pixels over the drawing area, as RGB bytes row after row. */
static unsigned char *capture(Window w, int *width, int *height) {
    struct geometry g = geometry_of(w);
    int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
    if (g.x < 0 || g.y < 0 || g.x + g.width > sw || g.y + g.height > sh)
        die(2, "the drawing area %dx%d+%d+%d is not wholly on the %dx%d screen", g.width, g.height, g.x, g.y, sw, sh);
    x_error = 0;
    XImage *img = XGetImage(dpy, root, g.x, g.y, (unsigned)g.width, (unsigned)g.height, AllPlanes, ZPixmap);
    if (!img || x_error) die(2, "cannot read the screen");
    int rs = shift_of(img->red_mask), gs = shift_of(img->green_mask), bs = shift_of(img->blue_mask);
    unsigned long rm = img->red_mask >> rs, gm = img->green_mask >> gs, bm = img->blue_mask >> bs;
    if (rm != 255 || gm != 255 || bm != 255) die(2, "the screen is not 8 bits a channel (run the X server at depth 24)");
    unsigned char *rgb = malloc((size_t)g.width * g.height * 3);
    if (!rgb) die(2, "out of memory");
    unsigned char *p = rgb;
    /* 32 bits a pixel in the machine's order: read straight, as XGetPixel would, but faster. */
    int direct = img->bits_per_pixel == 32 && img->byte_order == (*(const unsigned char *)&(int){1} ? LSBFirst : MSBFirst);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            unsigned long v = direct ? *(const unsigned int *)(img->data + (size_t)y * img->bytes_per_line + 4 * (size_t)x)
                                     : XGetPixel(img, x, y);
            *p++ = (unsigned char)((v >> rs) & 255);
            *p++ = (unsigned char)((v >> gs) & 255);
            *p++ = (unsigned char)((v >> bs) & 255);
        }
    XDestroyImage(img);
    *width = g.width;
    *height = g.height;
    return rgb;
}

static void save_png(const char *path, const unsigned char *rgb, int width, int height) {
    if (!stbi_write_png(path, width, height, 3, rgb, width * 3)) die(2, "cannot write %s", path);
}

static int cmd_capture(Window w, const char *path) {
    int width, height;
    unsigned char *rgb = capture(w, &width, &height);
    save_png(path, rgb, width, height);
    free(rgb);
    return 0;
}

/* Where expect-view puts the picture in the drawing area: none (width 0) for plain expect. */
struct placing {
    int x, y, width, height;
};

/* The drawing area of width x height that shows `picture` (pw x ph) placed as `at` says, black around. */
static unsigned char *compose(const unsigned char *picture, int pw, int ph, struct placing at, int width, int height) {
    unsigned char *area = calloc((size_t)width * height, 3);
    if (!area) die(2, "out of memory");
    int whole = at.width % pw == 0 && at.height % ph == 0 && at.width / pw == at.height / ph && at.width >= pw;
    for (int y = 0; y < at.height; ++y)
        for (int x = 0; x < at.width; ++x) {
            int ax = at.x + x, ay = at.y + y;
            if (ax < 0 || ay < 0 || ax >= width || ay >= height) continue;
            unsigned char *to = area + 3 * ((size_t)ay * width + ax);
            if (whole) {
                int s = at.width / pw;
                memcpy(to, picture + 3 * ((size_t)(y / s) * pw + x / s), 3);
                continue;
            }
            int x0 = (int)((long long)x * pw / at.width), x1 = (int)((long long)(x + 1) * pw / at.width);
            int y0 = (int)((long long)y * ph / at.height), y1 = (int)((long long)(y + 1) * ph / at.height);
            unsigned sum[3] = {0, 0, 0}, n = (unsigned)((x1 - x0) * (y1 - y0));
            if (!n) die(2, "expect-view: %dx%d is neither a whole multiple of %dx%d nor smaller", at.width, at.height, pw, ph);
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c) sum[c] += picture[3 * ((size_t)sy * pw + sx) + c];
            for (int c = 0; c < 3; ++c) to[c] = (unsigned char)((sum[c] + n / 2) / n);
        }
    return area;
}

static int cmd_expect(Window w, const char *expected_path, struct placing at, double timeout, const char *actual_path) {
    int pw, ph, channels;
    unsigned char *picture = stbi_load(expected_path, &pw, &ph, &channels, 3);
    if (!picture) die(2, "cannot read %s: %s", expected_path, stbi_failure_reason());
    unsigned char *expected = picture;
    int ew = pw, eh = ph;
    double start = now(), end = start + timeout;
    int width, height;
    unsigned char *rgb = NULL;
    for (;;) {
        free(rgb);
        rgb = capture(w, &width, &height);
        if (at.width && (width != ew || height != eh)) {  /* what an area of this size must show */
            if (expected != picture) free(expected);
            expected = compose(picture, pw, ph, at, width, height);
            ew = width, eh = height;
        }
        if (width == ew && height == eh && !memcmp(rgb, expected, (size_t)width * height * 3)) {
            printf("same after %.3f s\n", now() - start);
            free(rgb);
            if (expected != picture) free(expected);
            stbi_image_free(picture);
            return 0;
        }
        if (now() > end) break;
        nap();
    }
    if (actual_path) save_png(actual_path, rgb, width, height);
    if (actual_path && expected != picture) {
        /* The composed picture beside the capture, for the test to keep in place of EXPECTED.png. */
        char path[4096];
        snprintf(path, sizeof path, "%s.expected.png", actual_path);
        save_png(path, expected, ew, eh);
    }
    if (width != ew || height != eh) {
        printf("differs: the window is %dx%d, the expected picture %dx%d\n", width, height, ew, eh);
    } else {
        long count = 0;
        int x0 = width, y0 = height, x1 = -1, y1 = -1, fx = -1, fy = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char *a = rgb + 3 * ((size_t)y * width + x), *e = expected + 3 * ((size_t)y * width + x);
                if (!memcmp(a, e, 3)) continue;
                if (!count++) fx = x, fy = y;
                if (x < x0) x0 = x;
                if (y < y0) y0 = y;
                if (x > x1) x1 = x;
                if (y > y1) y1 = y;
            }
        const unsigned char *a = rgb + 3 * ((size_t)fy * width + fx), *e = expected + 3 * ((size_t)fy * width + fx);
        printf("differs after %.1f s: %ld pixels, within x %d..%d, y %d..%d; first at (%d, %d): "
               "window #%02x%02x%02x, expected #%02x%02x%02x\n",
               timeout, count, x0, x1, y0, y1, fx, fy, a[0], a[1], a[2], e[0], e[1], e[2]);
    }
    free(rgb);
    if (expected != picture) free(expected);
    stbi_image_free(picture);
    return 1;
}

static int found_at(const unsigned char *screen, int sw, int sh, const unsigned char *picture, int pw, int ph,
                    int *at_x, int *at_y) {
    /* The first pixel unlike the top-left one: tried alone first, it turns most places down at once
     * (a picture mostly black would otherwise match row after row within any black area). */
    size_t key = 0, count = (size_t)pw * ph;
    while (key + 1 < count && !memcmp(picture + 3 * key, picture, 3)) ++key;
    int kx = (int)(key % (size_t)pw), ky = (int)(key / (size_t)pw);
    for (int y = 0; y + ph <= sh; ++y)
        for (int x = 0; x + pw <= sw; ++x) {
            if (memcmp(screen + 3 * ((size_t)(y + ky) * sw + x + kx), picture + 3 * key, 3)) continue;
            int row = 0;
            while (row < ph && !memcmp(screen + 3 * ((size_t)(y + row) * sw + x), picture + 3 * (size_t)row * pw,
                                       3 * (size_t)pw))
                ++row;
            if (row == ph) {
                *at_x = x, *at_y = y;
                return 1;
            }
        }
    return 0;
}

static int cmd_locate(Window w, const char *picture_path, double timeout) {
    int pw, ph, channels;
    unsigned char *picture = stbi_load(picture_path, &pw, &ph, &channels, 3);
    if (!picture) die(2, "cannot read %s: %s", picture_path, stbi_failure_reason());
    double end = now() + timeout;
    for (;;) {
        int width, height, x, y;
        unsigned char *rgb = capture(w, &width, &height);
        int found = found_at(rgb, width, height, picture, pw, ph, &x, &y);
        free(rgb);
        if (found) {
            struct geometry g = geometry_of(w);
            printf("%dx%d+%d+%d\n", pw, ph, g.x + x, g.y + y);
            stbi_image_free(picture);
            return 0;
        }
        if (now() > end) die(1, "locate: %s is nowhere in the drawing area within %g s", picture_path, timeout);
        nap();
    }
}

static int is_within(Window w, Window ancestor) {
    while (w && w != root) {
        if (w == ancestor) return 1;
        Window r, parent, *kids = NULL;
        unsigned int n;
        x_error = 0;
        if (!XQueryTree(dpy, w, &r, &parent, &kids, &n) || x_error) return 0;
        if (kids) XFree(kids);
        w = parent;
    }
    return 0;
}

static int cmd_focus(Window w, int argc, char **argv) {
    double timeout = argc >= 2 && !strcmp(argv[0], "--timeout") ? parse_seconds(argv[1]) : 10;
    struct geometry g = geometry_of(w);
    XWarpPointer(dpy, None, root, 0, 0, 0, 0, g.x + g.width / 2, g.y + g.height / 2);
    XSync(dpy, False);
    double end = now() + timeout;
    for (;;) {
        Window focus;
        int revert;
        XGetInputFocus(dpy, &focus, &revert);
        if (focus == PointerRoot) {
            /* Keys go to the deepest window under the pointer: it must be the window or inside it. */
            Window under = root, next, r;
            int rx, ry, wx, wy;
            unsigned int mask;
            while (XQueryPointer(dpy, under, &r, &next, &rx, &ry, &wx, &wy, &mask) && next) under = next;
            if (is_within(under, w)) return 0;
        } else if (focus != None && is_within(focus, w)) {
            return 0;
        }
        if (now() > end) die(1, "focus: keys typed would not reach window 0x%lx within %g s", (unsigned long)w, timeout);
        nap();
    }
}

static int cmd_close(Window w) {
    Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    Atom delete_window = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    unsigned long list[32];
    unsigned long n = property32(w, "WM_PROTOCOLS", XA_ATOM, list, 32);
    int takes_part = 0;
    for (unsigned long i = 0; i < n; ++i) takes_part |= list[i] == delete_window;
    if (!takes_part) die(1, "window 0x%lx does not list WM_DELETE_WINDOW in WM_PROTOCOLS", (unsigned long)w);
    /* ICCCM 4.2.8.1: sent to the client window, no event mask, the time of the request. */
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)delete_window;
    e.xclient.data.l[1] = CurrentTime;
    x_error = 0;
    XSendEvent(dpy, w, False, NoEventMask, &e);
    XSync(dpy, False);
    if (x_error) die(2, "window 0x%lx is gone", (unsigned long)w);
    /* When the server had it: the time a program's answer is counted from. */
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    printf("%ld.%06ld\n", (long)t.tv_sec, t.tv_nsec / 1000);
    return 0;
}

static void usage(void) {
    fputs("usage: xwin find [--pid PID] [--title TITLE] [--timeout SEC]\n"
          "       xwin wait-wm [--timeout SEC]\n"
          "       xwin geometry WID | title WID | close WID\n"
          "       xwin focus WID [--timeout SEC]\n"
          "       xwin capture WID FILE.png\n"
          "       xwin expect WID EXPECTED.png SEC [ACTUAL.png]\n"
          "       xwin expect-view WID EXPECTED.png X Y WIDTH HEIGHT SEC [ACTUAL.png]\n"
          "       xwin locate WID PICTURE.png SEC\n",
          stderr);
    exit(2);
}

int main(int argc, char **argv) {
    if (argc < 2) usage();
    dpy = XOpenDisplay(NULL);
    if (!dpy) die(2, "cannot open the display '%s'", getenv("DISPLAY") ? getenv("DISPLAY") : "");
    root = DefaultRootWindow(dpy);
    XSetErrorHandler(on_x_error);
    const char *cmd = argv[1];
    int rest = argc - 2;
    char **args = argv + 2;
    if (!strcmp(cmd, "find")) return cmd_find(rest, args);
    if (!strcmp(cmd, "wait-wm")) return cmd_wait_wm(rest, args);
    if (rest < 1) usage();
    Window w = parse_window(args[0]);
    if (!strcmp(cmd, "geometry") && rest == 1) return cmd_geometry(w);
    if (!strcmp(cmd, "title") && rest == 1) return cmd_title(w);
    if (!strcmp(cmd, "close") && rest == 1) return cmd_close(w);
    if (!strcmp(cmd, "icon") && rest == 1) return cmd_icon(w);
    if (!strcmp(cmd, "focus")) return cmd_focus(w, rest - 1, args + 1);
    if (!strcmp(cmd, "locate") && rest == 3) return cmd_locate(w, args[1], parse_seconds(args[2]));
    if (!strcmp(cmd, "capture") && rest == 2) return cmd_capture(w, args[1]);
    if (!strcmp(cmd, "expect") && (rest == 3 || rest == 4)) {
        struct placing none = {0, 0, 0, 0};
        return cmd_expect(w, args[1], none, parse_seconds(args[2]), rest == 4 ? args[3] : NULL);
    }
    if (!strcmp(cmd, "expect-view") && (rest == 7 || rest == 8)) {
        struct placing at = {parse_int(args[2]), parse_int(args[3]), parse_int(args[4]), parse_int(args[5])};
        if (at.width <= 0 || at.height <= 0) die(2, "expect-view: an empty rectangle");
        return cmd_expect(w, args[1], at, parse_seconds(args[6]), rest == 8 ? args[7] : NULL);
    }
    usage();
    return 2;
}
