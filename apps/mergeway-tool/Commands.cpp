#include "ToolCommand.h"

namespace Tool {

// Each command lives in its own file; add its entry here.
const std::vector<ToolCommand>& AllCommands() {
    static const std::vector<ToolCommand> commands = {};
    return commands;
}

}  // namespace Tool
