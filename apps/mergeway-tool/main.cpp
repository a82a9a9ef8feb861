// mergeway-tool: the level designers' command-line tool.

#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "ToolCommand.h"

namespace {

void PrintUsage(std::ostream& out) {
    out << "Usage: mergeway-tool COMMAND [arguments]\n"
           "       mergeway-tool COMMAND --help\n"
           "\n"
           "Commands:\n";
    for (const Tool::ToolCommand& command : Tool::AllCommands()) {
        // The width lasts for one output item, so it is set again for each row. Names are padded
        // to 12 columns, which lines the summaries up with the --help and --version rows below.
        out << "  " << std::left << std::setw(12) << command.name << command.summary << "\n";
    }
    out << "  --help      show this help and exit\n"
           "  --version   print the version (the game's) and exit\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        // A missing command is an error, so the usage goes to the error stream; a requested --help
        // prints to standard output and returns 0.
        PrintUsage(std::cerr);
        return 2;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    if (name == "--version") {
        std::cout << "mergeway-tool " << MERGEWAY_VERSION << "\n";
        return 0;
    }
    for (const Tool::ToolCommand& command : Tool::AllCommands()) {
        // `name` is a std::string, so this compares text, not pointers. The command gets only what
        // follows its name.
        if (name == command.name)
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::cerr << "mergeway-tool: unknown command '" << name << "'\nTry 'mergeway-tool --help'.\n";
    return 2;
}
