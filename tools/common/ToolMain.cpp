/*
 * Calls `run` with the arguments after the program name and passes its status on; the argument
 * list is built inside the try, so a failure there is reported too.
 */
#include "common/ToolMain.h"

#include <exception>
#include <iostream>

namespace lettrail {

int toolMain(const char* tool, int argc, char** argv, int failureStatus,
             const std::function<int(const std::vector<std::string>&)>& run) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << tool << ": " << e.what() << "\n";
    } catch (...) {
        std::cerr << tool << ": unexpected failure\n";
    }
    return failureStatus;
}

}  // namespace lettrail
