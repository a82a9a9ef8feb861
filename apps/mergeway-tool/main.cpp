// mergeway-tool: the level designers' command-line tool.

#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage =
    "Usage: mergeway-tool COMMAND [arguments]\n"
    "\n"
    "Commands arrive with the board and level work; for now:\n"
    "  --help     show this help and exit\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    std::cerr << "mergeway-tool: unknown command '" << command << "'\nTry 'mergeway-tool --help'.\n";
    return 2;
}
