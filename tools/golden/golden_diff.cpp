// Shows how a screen of a run differs from its golden screen.
//
//   golden-diff <expected.txt> <actual.txt>
//
// Exit status 0 when they are the same, 1 when they differ, 2 when a file can't be read.

#include <cstdio>

#include "tools/golden/screen_diff.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: golden-diff <expected.txt> <actual.txt>\n");
        return 2;
    }
    auto expected = golden::ReadScreenText(argv[1]);
    auto actual = golden::ReadScreenText(argv[2]);
    for (auto [screen, name] : {std::pair{&expected, argv[1]}, std::pair{&actual, argv[2]}}) {
        if (!*screen) {
            std::fprintf(stderr, "golden-diff: %s is not a snapshot\n", name);
            return 2;
        }
    }
    std::string diff = golden::DiffScreens(*expected, *actual);
    std::fputs(diff.c_str(), stdout);
    return diff.empty() ? 0 : 1;
}
