/*
 * Turns the arguments of lettrail-sim into a SimOptions, or into a failure carrying one message.
 * parse() hands its local options to a parser whose handlers write straight into them, so an
 * option that isn't given keeps its default. Server settings are checked once parsing has
 * finished, and a help or version request returns before that. The usage text given to the parser
 * takes its command list from SimRunner.
 */
#include "frontend/sim/SimOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "frontend/sim/SimRunner.h"
#include "platform/CommandLine.h"

namespace lettrail {

namespace {

// The parser of this command line, filling `o`.
CommandLine commandLine(SimOptions& o) {
    // The handlers added below hold references into `o`, so the returned parser must not outlive
    // it.
    CommandLine line("lettrail-sim", SimOptions::usage());
    // Makes a handler that stores the value unchanged. Every handler here returns an empty string
    // when it accepts a value and the error message when it refuses one.
    auto keep = [](std::string& target) {
        return [&target](const std::string& v) {
            target = v;
            return std::string();
        };
    };
    line.option("--script", keep(o.script))
        .option("--data-dir", keep(o.dataDir))
        .option("--assets", keep(o.assets))
        .option("--report-code", keep(o.servers.reportCode))
        .option("--server",
                [&o](const std::string& v) {
                    o.servers.setAll(v);
                    return std::string();
                })
        .option("--gdpr",
                [&o](const std::string& v) {
                    if (v != "applies" && v != "none")
                        return "--gdpr needs applies or none, not \"" + v + "\"";
                    // Only the two accepted words get this far, so false means "none".
                    o.gdprApplies = v == "applies";
                    return std::string();
                })
        .option("--seed", [&o](const std::string& v) {
            char* end = nullptr;
            // strtoull sets errno on overflow but never clears it, so a value left by an earlier
            // call would reject a good seed.
            errno = 0;
            const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            // "12x" leaves `end` at the x, and a number too big for the type sets errno. The minus
            // sign needs its own test because strtoull accepts it and wraps: with 64 bits,
            // "-18446744073709551615" would come out as 1 and pass the range test.
            if (*end != '\0' || errno != 0 || v[0] == '-' ||
                seed > std::numeric_limits<std::uint32_t>::max()) {
                return "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
            }
            o.seed = static_cast<std::uint32_t>(seed);
            return std::string();
        });
    return line;
}

}  // namespace

Result<SimOptions> SimOptions::parse(const std::vector<std::string>& args) {
    using R = Result<SimOptions>;
    SimOptions o;
    const auto outcome = commandLine(o).parse(args);
    if (!outcome) return R::failure(outcome.error().message);
    o.help = outcome.value() == CommandLine::Outcome::Help;
    o.version = outcome.value() == CommandLine::Outcome::Version;
    // Returning here lets --help and --version work even beside a faulty server setting.
    if (o.help || o.version) return o;
    if (Status ok = o.servers.check(); !ok)
        return R::failure("server setting: " + ok.error().message);
    return o;
}

std::string SimOptions::usage() {
    // Option names, defaults and the seed's range are written by hand here, so a change to the
    // handlers needs one here too.
    return "Usage: lettrail-sim [--script FILE] [--data-dir DIR] [--assets DIR] [--server URL] "
           "[--seed N] [--gdpr applies|none]\n"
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
           "  --help          show this text\n"
           "  --version       show the name and version\n"
           "\n"
           "The ad services are simulated: loads fill one frame after they are asked for, and\n"
           "an interstitial or a video stays on screen until the \"ad\" command ends it.\n"
           "\n"
           "Commands:\n" +
           SimRunner::helpText();
}

}  // namespace lettrail
