#pragma once
// One subcommand of mergeway-tool: its name, a one-line summary for the usage text, and its entry point.
// Exit statuses: 0 success, 1 the content failed a check, 2 bad usage or unreadable input.

#include <string>
#include <vector>

namespace Tool {

struct ToolCommand {
    const char* name;
    const char* summary;
    int (*run)(const std::vector<std::string>& args);
};

// Every subcommand, in the order the usage text lists them.
const std::vector<ToolCommand>& AllCommands();

}  // namespace Tool
