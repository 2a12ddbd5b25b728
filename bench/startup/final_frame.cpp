// Starts a command and watches the whole X screen until it has stood still: it reports when the
// screen first changed (the program's first frame) and when it last changed (the final frame, the
// one the user is left looking at), whatever the program's window, size or way of drawing. Memory
// is taken twice: the peak resident size at the final frame, and once the program has gone idle (no
// processor time for a second) its peak and current size. Then the command is ended.
//   final_frame [--still MS] -- COMMAND [ARG...]
// Prints: first_ms final_ms final_peak_kib final_cpu_ms idle_peak_kib idle_rss_kib
// The screen is read whole each time, a few milliseconds on a 1280 x 1024 screen: that is the
// resolution of the times, the same for every program.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long StatusKib(pid_t pid, const char* field) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kib = std::atol(line + n + 1);
            break;
        }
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

struct ScreenGrab {
    Display* display;
    Window root;
    int width, height;
    bool Grab(std::vector<char>& pixels) const {
        XImage* image = XGetImage(display, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image) return false;
        pixels.assign(image->data, image->data + size_t(image->bytes_per_line) * size_t(image->height));
        XDestroyImage(image);
        return true;
    }
};

bool Exited(pid_t child) {
    int status;
    return waitpid(child, &status, WNOHANG) == child;
}

}  // namespace

int main(int argc, char** argv) {
    double stillMs = 700;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--still") == 0) {
        stillMs = std::atof(argv[arg + 1]);
        arg += 2;
    }
    if (arg + 1 >= argc || std::strcmp(argv[arg], "--") != 0) {
        std::fprintf(stderr, "usage: final_frame [--still MS] -- COMMAND [ARG...]\n");
        return 2;
    }
    char** command = argv + arg + 1;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "final_frame: no X display\n");
        return 2;
    }
    const int number = DefaultScreen(display);
    const ScreenGrab screen{display, RootWindow(display, number), DisplayWidth(display, number),
                        DisplayHeight(display, number)};
    std::vector<char> before, last, now;
    if (!screen.Grab(before)) return 2;
    last = before;
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    double first = -1, final = -1, finalCpu = -1;
    long finalPeak = -1;
    bool gone = false;
    while (Now() - start < 30000) {
        if (!screen.Grab(now)) break;
        const double t = Now();
        if (now != last) {
            if (first < 0) first = t - start;
            final = t - start;
            finalPeak = StatusKib(child, "VmHWM");
            finalCpu = CpuMs(child);
            last.swap(now);
        } else if (first >= 0 && t - start - final >= stillMs) {
            break;
        }
        if (Exited(child)) {
            gone = true;
            break;
        }
        usleep(1000);
    }
    // Idle: no processor time used over a whole second (at most 15 s more).
    long idlePeak = -1, idleRss = -1;
    if (!gone && final >= 0) {
        double cpu = CpuMs(child);
        for (const double until = Now() + 15000; Now() < until;) {
            usleep(1000000);
            const double next = CpuMs(child);
            if (next < 0 || next - cpu < 10) break;
            cpu = next;
        }
        idlePeak = StatusKib(child, "VmHWM");
        idleRss = StatusKib(child, "VmRSS");
    }
    if (!gone) {
        kill(child, SIGTERM);
        for (int i = 0; i < 200 && waitpid(child, nullptr, WNOHANG) == 0; ++i) usleep(10000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    XCloseDisplay(display);
    if (final < 0 || gone || last == before) {
        std::fprintf(stderr, "final_frame: nothing stayed on the screen\n");
        return 1;
    }
    std::printf("%.1f %.1f %ld %.0f %ld %ld\n", first, final, finalPeak, finalCpu, idlePeak, idleRss);
    return 0;
}
