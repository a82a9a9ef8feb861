/*
 * Gathers the tool's subcommands into one table that pairs a name and a one-line description with
 * the function that runs it. The handlers share one signature, the arguments as strings in and an
 * int out, which is what lets them sit in the same list. A new command needs both a declaration
 * and an entry here.
 */
#include "ToolCommand.h"

namespace Tool {

// Declared by hand instead of through headers, so a parameter list that differs from the
// definition shows up only when the program is linked.
int RunValidate(const std::vector<std::string>& args);   // ValidateCommand.cpp
int RunMutate(const std::vector<std::string>& args);     // MutateCommand.cpp
int RunSimulate(const std::vector<std::string>& args);   // SimulateCommand.cpp
int RunSolve(const std::vector<std::string>& args);      // SolveCommand.cpp
int RunCheck(const std::vector<std::string>& args);      // SolveCommand.cpp
int RunGenerate(const std::vector<std::string>& args);   // GenerateCommand.cpp
int RunAnalytics(const std::vector<std::string>& args);  // AnalyticsCommand.cpp
int RunHint(const std::vector<std::string>& args);       // HintCommand.cpp
int RunReport(const std::vector<std::string>& args);     // ReportCommand.cpp

// Each command lives in its own file; add its entry here.
const std::vector<ToolCommand>& AllCommands() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and later calls get the same table.
    static const std::vector<ToolCommand> commands = {
        {"validate", "check stage and level files, print (or --write) their derived values", RunValidate},
        {"mutate", "print a rotated, mirrored or value-shifted variant of a stage", RunMutate},
        {"simulate", "play a stage with a list of swipes and print the resulting board as JSON", RunSimulate},
        {"hint", "the game's hint: the first swipe of a shortest win from a stage after some swipes",
         RunHint},
        {"solve", "find the fewest swipes that win a stage (or --all: every stage under a folder)", RunSolve},
        {"check", "solve every stage under a folder: minimum, stored solution longer or failing", RunCheck},
        {"generate", "write random stages the solver proves, in a range of fewest swipes, as level files",
         RunGenerate},
        {"analytics", "print the local SDK's analytics rows of a data directory as JSON lines, or --summary",
         RunAnalytics},
        {"report", "write an HTML page of a content folder's difficulty curve, obstacles and outliers",
         RunReport},
    };
    return commands;
}

}  // namespace Tool
