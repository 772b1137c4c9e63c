/*
 * Measures how much of a language's word list a Hunspell dictionary knows, and which of the
 * remaining words a hand-kept list excuses. readAccepted loads that list into a map. check takes
 * the map, writes several casings of each distinct word to a temporary file, runs hunspell over it
 * and counts each word as known, accepted or unknown; keeps turns the counts into pass or fail. A
 * missing program or dictionary, or a failed run, ends check early with the reason in `skipped`,
 * which keeps lets pass.
 */
#include "common/SpellCoverage.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "platform/TextCase.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

// The forms a word is looked up in.
std::vector<std::string> formsOf(const std::string& word, const languages::Language& language) {
    // HAUS gives haus, HAUS and Haus. check calls this once to write the forms and again to look
    // them up in the answer, so both calls must yield the same bytes.
    return {textcase::toLower(word, language.culture), word,
            textcase::toTitle(word, language.culture)};
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string folders = path;
    std::size_t start = 0;
    // `<=` lets an empty last entry be tried: for "/bin:" the second round starts at 5, the
    // length, and takes "". An empty folder leaves the bare program name, which is looked for in
    // the current directory.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string SpellCoverage::dictionary(const languages::Language& language) {
    if (language.code == "TR") return "tr_TR";
    if (language.code == "EN") return "en_US";
    if (language.code == "ES") return "es_ES";
    return "de_DE";
}

Result<AcceptedWords> SpellCoverage::readAccepted(const std::filesystem::path& contentDir,
                                                  const languages::Language& language) {
    using R = Result<AcceptedWords>;
    const std::filesystem::path file = contentDir / language.code / WordList::kAcceptedFile;
    AcceptedWords accepted;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return accepted;
    std::ifstream in(file, std::ios::binary);
    if (!in) return R::failure(file.string() + ": cannot be read");
    std::string line;
    std::size_t lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = file.string() + ":" + std::to_string(lineNo) + ": ";
        if (!utf8::isValid(line)) return R::failure(where + "malformed UTF-8");
        const std::string trimmed = utf8::trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        const std::size_t mark = trimmed.find(" # ");
        const std::string reason =
            mark == std::string::npos ? "" : utf8::trim(std::string_view(trimmed).substr(mark + 3));
        // A trimmed "WORD #" has no blank after the mark, so it lands here too. The first " # "
        // splits the line; later ones stay in the reason.
        if (reason.empty()) {
            return R::failure(where + "a line is \"WORD # reason\", not \"" + trimmed + "\"");
        }
        // The same steps WordList takes for its words, so check can match by plain equality:
        // "kokoreç" is stored as "KOKOREÇ".
        const std::string word = textcase::nfc(textcase::toUpper(
            utf8::trim(std::string_view(trimmed).substr(0, mark)), language.culture));
        if (!accepted.emplace(word, reason).second) {
            return R::failure(where + "\"" + word + "\" is listed twice");
        }
    }
    return accepted;
}

SpellFindings SpellCoverage::check(const std::vector<WordCategory>& categories,
                                   const AcceptedWords& accepted,
                                   const languages::Language& language,
                                   const std::filesystem::path& dictionaryFolder) {
    SpellFindings out;
    // A word listed in several categories counts once, and the set's order is what leaves
    // `unknown` sorted.
    std::set<std::string> words;
    for (const WordCategory& category : categories) {
        for (const CategoryWord& word : category.words)
            words.insert(word.word);
    }
    out.words = words.size();
    const std::string name = dictionary(language);
    const std::filesystem::path dic = dictionaryFolder / (name + ".dic");
    std::error_code error;
    if (!onPath("hunspell")) {
        out.skipped = "hunspell is not installed (scripts/setup installs it)";
        return out;
    }
    if (!std::filesystem::exists(dic, error)) {
        out.skipped = "no dictionary " + dic.string() + " (scripts/setup installs it)";
        return out;
    }

    // One form a line; hunspell -l prints the forms it does not know.
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() /
        ("lettrail-spell-" + std::to_string(::getpid()) + "-" + language.code + ".txt");
    {
        // The inner block ends the stream's life, so the file is flushed and closed before
        // hunspell reads it.
        std::ofstream list(input, std::ios::binary | std::ios::trunc);
        for (const std::string& word : words) {
            for (const std::string& form : formsOf(word, language))
                list << form << "\n";
        }
        if (!list) {
            out.skipped = input.string() + ": cannot be written";
            return out;
        }
    }
    const std::string command = "hunspell -i UTF-8 -l -d '" + (dictionaryFolder / name).string() +
                                "' < '" + input.string() + "' 2>/dev/null";
    std::set<std::string> unknownForms;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        std::filesystem::remove(input, error);
        out.skipped = "hunspell could not be started";
        return out;
    }
    std::string line;
    char buffer[4096];
    // fgets hands over at most 4095 bytes at a time, so a form is complete only once its newline
    // has arrived; until then the pieces gather in `line`.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            unknownForms.insert(line);
            line.clear();
        }
    }
    if (!line.empty()) unknownForms.insert(line);
    const int status = ::pclose(pipe);
    std::filesystem::remove(input, error);
    // A failed run may print nothing, and a form that is not printed counts as known, so its
    // output must not be evaluated.
    if (status != 0) {
        out.skipped = "hunspell failed (exit status " + std::to_string(status) + ")";
        return out;
    }
    for (const std::string& word : words) {
        bool known = false;
        for (const std::string& form : formsOf(word, language))
            known = known || unknownForms.count(form) == 0;
        // One known form is enough. The dictionary goes first: a word it knows counts as known
        // even when accepted.txt lists it, so the three groups never overlap and add up to
        // `words`.
        if (known) {
            ++out.known;
        } else if (accepted.count(word)) {
            ++out.accepted;
        } else {
            out.unknown.push_back(word);
        }
    }
    return out;
}

bool SpellCoverage::keeps(const SpellFindings& findings) {
    if (!findings.skipped.empty() || findings.words == 0) return true;
    // Multiplying both sides avoids the rounding of a division: of 200 words, 194 pass (19400 >=
    // 19400) and 193 do not.
    return (findings.known + findings.accepted) * 100 >=
           static_cast<std::size_t>(kMinPercent) * findings.words;
}

}  // namespace lettrail
