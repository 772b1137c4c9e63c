// Every executable answers --help, --version and a faulty option the same way.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Command.h"

namespace lettrail {
namespace {

using test::runCommand;

// Runs a list of programs through the shell from one scratch directory and compares exit status,
// standard output and standard error. The name is more than a label: the usage line, version line
// and error message are all built from it, so it must equal what the program calls itself. The
// paths are macros that the build has to define.
struct Executable {
    const char* name;
    std::string path;
};

std::vector<Executable> executables() {
    std::vector<Executable> all = {{"lettrail", LETTRAIL_WINDOW_EXE},
                                   {"lettrail-sim", LETTRAIL_SIM_EXE},
                                   {"lettrail-server", LETTRAIL_SERVER_EXE},
                                   {"lettrail-levelgen", LETTRAIL_LEVELGEN_EXE},
                                   {"lettrail-levelcheck", LETTRAIL_LEVELCHECK_EXE},
                                   {"lettrail-pngshrink", LETTRAIL_PNGSHRINK_EXE}};
#ifdef LETTRAIL_LEVELSEAL_EXE
    // Joins the list only when its path macro is defined, so a build without it still compiles and
    // checks the rest.
    all.push_back({"lettrail-levelseal", LETTRAIL_LEVELSEAL_EXE});
#endif
#ifdef LETTRAIL_ICONPAINT_EXE
    all.push_back({"lettrail-iconpaint", LETTRAIL_ICONPAINT_EXE});
#endif
    return all;
}

TEST(Executables, HelpVersionAndAFaultyOption) {
    test::TempDir dir;
    for (const Executable& exe : executables()) {
        SCOPED_TRACE(exe.name);
        // Run where a program that took --help for a file name would leave it.
        const std::string in = "cd '" + dir.path() + "' && '" + exe.path + "' ";
        for (const char* help : {"--help", "-h"}) {
            // With /dev/null as input, a program that reads standard input meets end of file
            // instead of waiting.
            const auto r = runCommand(in + help + " < /dev/null");
            EXPECT_EQ(r.status, 0) << help << ": " << r.err;
            // Searching back from position 0 makes this a prefix test; the trailing space stops
            // "lettrail" from matching "Usage: lettrail-sim ".
            EXPECT_EQ(r.out.rfind(std::string("Usage: ") + exe.name + " ", 0), 0u) << r.out;
            EXPECT_NE(r.out.find("--version"), std::string::npos) << "the help names --version";
            EXPECT_EQ(r.err, "");
        }
        const auto version = runCommand(in + "--version < /dev/null");
        EXPECT_EQ(version.status, 0) << version.err;
        EXPECT_EQ(version.out, std::string(exe.name) + " 0.1\n");
        const auto faulty = runCommand(in + "--no-such-option < /dev/null");
        EXPECT_EQ(faulty.status, 2);
        EXPECT_EQ(faulty.out, "");
        EXPECT_EQ(faulty.err,
                  std::string(exe.name) + ": unknown option \"--no-such-option\" (see --help)\n");
        // The directory is shared, so a file left by one program also fails those after it.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "wrote a file";
    }
}

}  // namespace
}  // namespace lettrail
