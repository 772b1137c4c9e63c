/*
 * Turns the command-line words into a SimOptions value, or into a failure that says which argument
 * is wrong. Parsing walks the words once, stores each value through a pointer to its destination,
 * and checks the server settings as a whole at the end. The usage text closes with the command
 * list taken from SimRunner, so the two stay in step.
 */
#include "frontend/sim/SimOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "frontend/sim/SimRunner.h"

namespace lettrail {

// Each pass handles one option and, except for help, also consumes the word after it. An option
// given twice keeps its last value. Parsing goes on after --help, so a faulty argument later on
// the line still fails.
Result<SimOptions> SimOptions::parse(const std::vector<std::string>& args) {
    using R = Result<SimOptions>;
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        // Stays null for an unknown option. Options stored as plain text point straight into the
        // result; the others point to a local string that is converted further down.
        std::string* target = nullptr;
        if (a == "--script")
            target = &o.script;
        else if (a == "--data-dir")
            target = &o.dataDir;
        else if (a == "--assets")
            target = &o.assets;
        std::string seedText, serverText, gdprText;
        if (a == "--server") target = &serverText;
        if (a == "--gdpr") target = &gdprText;
        if (a == "--report-code") target = &o.servers.reportCode;
        if (a == "--seed") target = &seedText;
        if (!target) return R::failure("unknown option \"" + a + "\" (see --help)");
        // An empty value counts as missing, so the conversions below can rely on at least one
        // character.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            return R::failure("option " + a + " needs a value");
        }
        *target = args[++i];
        if (target == &serverText) o.servers.setAll(serverText);
        if (target == &gdprText) {
            if (gdprText != "applies" && gdprText != "none")
                return R::failure("--gdpr needs applies or none, not \"" + gdprText + "\"");
            o.gdprApplies = gdprText == "applies";
        }
        if (target == &seedText) {
            char* end = nullptr;
            errno = 0;
            unsigned long long seed = std::strtoull(seedText.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the number round, so "-18446744073709551615"
            // would read as 1 with a 64-bit type; hence the test of the first character. The range
            // test keeps the cast below from cutting digits: 4294967295 passes, 4294967296 fails.
            if (*end != '\0' || errno != 0 || seedText[0] == '-' ||
                seed > std::numeric_limits<std::uint32_t>::max()) {
                return R::failure("--seed needs a whole number from 0 to 4294967295, not \"" +
                                  seedText + "\"");
            }
            o.seed = static_cast<std::uint32_t>(seed);
        }
    }
    // Checked after the loop, so the order of the options on the command line does not matter.
    if (Status ok = o.servers.check(); !ok)
        return R::failure("server setting: " + ok.error().message);
    return o;
}

std::string SimOptions::usage() {
    return "usage: lettrail-sim [--script FILE] [--data-dir DIR] [--assets DIR] [--server URL] "
           "[--seed N]\n"
           "                    [--gdpr applies|none]\n"
           "\n"
           "Runs a Lettrail game headless on a simulated clock (1/60 s frames), one command a\n"
           "line from FILE or standard input; '#' starts a comment line. Every command that\n"
           "prints writes one JSON object on one line. A faulty line ends the run with exit\n"
           "status 2 and a message naming the line.\n"
           "\n"
           "  --script FILE   read the commands from FILE instead of standard input\n"
           "  --data-dir DIR  keep the preferences and credentials in DIR (without it they live\n"
           "                  in memory for this run only, so scripts never touch a player's "
           "game)\n"
           "  --assets DIR    files in DIR override the packaged assets (scenes, level files)\n"
           "  --server URL    base URL of every server the game talks to (https, or\n"
           "                  http://127.0.0.1:PORT for one on this machine); without one the\n"
           "                  game sends nothing. A request is answered in the frame after\n"
           "                  the one that sent it (waited for, up to 10 s), so a script\n"
           "                  runs the same on a fast or a slow network\n"
           "  --report-code CODE  the six-character code of the faulty-level reports\n"
           "  --seed N        seed of the random integers (default 1)\n"
           "  --gdpr applies|none  what the simulated ad service answers when asked whether\n"
           "                  the consent rule applies (default none: no consent panel)\n"
           "\n"
           "The ad services are simulated: loads fill one frame after they are asked for, and\n"
           "an interstitial or a video stays on screen until the \"ad\" command ends it.\n"
           "\n"
           "Commands:\n" +
           SimRunner::helpText();
}

}  // namespace lettrail
