#include <cstdio>

// The main window comes with the application framework; until then the program only says so.
int main() {
    std::fputs("orvanel: the main window is not available yet; use orvanel-tool\n", stderr);
    return 1;
}
