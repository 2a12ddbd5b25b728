// Starts a command and reports, in milliseconds, when a patch of the marker colour first shows on the X
// screen: the moment the program has painted the picture, whatever its window's place and size. The
// screen is read whole each time and sampled on a grid; the command is then ended. The second figure
// printed is the command's peak resident memory up to that moment, in KiB; the third its processor time
// so far (all threads, ms), steadier than the wall time on a busy machine.
//   first_paint R G B -- COMMAND [ARG...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long PeakKib(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

// User and system time of all the command's threads so far, in milliseconds.
double CpuMs(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char buffer[1024];
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    const char* p = std::strrchr(buffer, ')');
    if (!p) return -1;
    unsigned long utime = 0, stime = 0;
    // After the command's name: state, then fields 4 to 13, then utime and stime.
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool Near(unsigned long pixel, const XImage* image, int r, int g, int b) {
    const int pr = int((pixel & image->red_mask) >> 16), pg = int((pixel & image->green_mask) >> 8),
              pb = int(pixel & image->blue_mask);
    return std::abs(pr - r) < 24 && std::abs(pg - g) < 24 && std::abs(pb - b) < 24;
}

// At least a few marker pixels on an 8-pixel grid: a picture, not a stray pixel.
bool MarkerShown(Display* display, Window root, int width, int height, int r, int g, int b) {
    XImage* image = XGetImage(display, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return false;
    int hits = 0;
    for (int y = 0; y < height && hits < 6; y += 8)
        for (int x = 0; x < width && hits < 6; x += 8)
            if (Near(XGetPixel(image, x, y), image, r, g, b)) ++hits;
    XDestroyImage(image);
    return hits >= 6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
        std::fprintf(stderr, "usage: first_paint R G B -- COMMAND [ARG...]\n");
        return 2;
    }
    const int r = std::atoi(argv[1]), g = std::atoi(argv[2]), b = std::atoi(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_paint: no X display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (MarkerShown(display, root, width, height, r, g, b)) {
        std::fprintf(stderr, "first_paint: the marker is on the screen already\n");
        return 2;
    }
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    double shown = -1;
    long peak = -1;
    double cpu = -1;
    while (Now() - start < 20000) {
        if (MarkerShown(display, root, width, height, r, g, b)) {
            shown = Now() - start;
            peak = PeakKib(child);
            cpu = CpuMs(child);
            break;
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child) break;
        usleep(500);
    }
    kill(child, SIGTERM);
    for (int i = 0; i < 200 && waitpid(child, nullptr, WNOHANG) == 0; ++i) usleep(10000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (shown < 0) {
        std::fprintf(stderr, "first_paint: the picture never showed\n");
        return 1;
    }
    std::printf("%.1f %ld %.0f\n", shown, peak, cpu);
    return 0;
}
