// The headless runner: plays the game's scene files with real physics at full speed (or paced
// by the wall clock), driven by a bot or a scenario script, and prints a transcript.

#include <iostream>

#include "apps/play/command_line.h"

int main(int argc, char** argv) {
    return play::playMain(argc, argv, std::cout, std::cerr);
}
