#pragma once
// ToolMain: the edge of a level tool's process. Runs the tool on its arguments and turns any
// exception that reaches this far into one message and the given exit status.

#include <functional>
#include <string>
#include <vector>

namespace lettrail {

int toolMain(const char* tool, int argc, char** argv, int failureStatus,
             const std::function<int(const std::vector<std::string>&)>& run);

}  // namespace lettrail
