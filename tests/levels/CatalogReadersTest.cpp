// The fast reader of level-file JSON against the DOM reader, on a table of edge cases, every
// packaged file and generated variations: the fast reader may leave any text to the DOM reader,
// but a text it reads must be one the DOM reader accepts with exactly the same records, and the
// codec, which asks the fast reader first, decides every text as the DOM reader does. The same
// holds for the lazy catalog a start reads a trusted file into: it may leave a text to be read
// whole, but the islands it indexes must read into the DOM reader's records.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "levels/CatalogDomReader.h"
#include "levels/CatalogFastReader.h"
#include "levels/LazyCatalog.h"
#include "levels/LevelData.h"
#include "levels/LevelFileCodec.h"

namespace lettrail {
namespace {

using namespace std::string_literals;

/// How the readers decided one text.
struct Verdict {
    bool accepted = false;  ///< by the DOM reader (and, checked, by the codec)
    bool readFast = false;  ///< the fast reader took the text instead of leaving it
    bool indexed = false;   ///< LazyCatalog::index() took the text instead of leaving it
};

// Failure messages show the start of a text, which for a packaged file is all one can read.
std::string shown(std::string_view text) {
    return std::string(text.substr(0, 300)) + (text.size() > 300 ? "..." : "");
}

// The lazy reading of a text the DOM reader accepts, as a start reads a trusted file: the islands
// index() finds, each read on its own, and the codec's trusted reading are the DOM reader's.
bool checkLazy(std::string_view text, const LevelCatalog& dom) {
    const auto lazy = LazyCatalog::index(text);
    if (lazy) {
        EXPECT_EQ(lazy->islandsRead(), 0u) << "nothing is read before it is asked for";
        std::vector<std::int32_t> islands;
        for (const auto& [island, levels] : dom) {
            islands.push_back(island);
        }
        EXPECT_EQ(lazy->islandNumbers(), islands) << shown(text);
        for (const auto& [island, levels] : dom) {
            const std::vector<LevelData>* read = lazy->levels(island);
            if (!read || *read != levels) {
                ADD_FAILURE() << "island " << island << " reads other records lazily from "
                              << shown(text);
            }
        }
    }
    if (!dom.empty()) {
        const Result<LazyCatalog> trusted = LevelFileCodec::readCatalog(text, true);
        if (!trusted.ok() || trusted.value().all() != dom) {
            ADD_FAILURE() << "the trusted reading differs from the DOM reader on " << shown(text);
        }
    }
    return lazy.has_value();
}

// The oracle, for catalogs (the fuzz target's, later).
Verdict checkCatalog(std::string_view text) {
    const Result<LevelCatalog> dom = CatalogDomReader::readCatalog(text);
    const std::optional<LevelCatalog> fast = CatalogFastReader::readCatalog(text);
    if (fast && !dom.ok()) {
        ADD_FAILURE() << "the fast reader read a text the DOM reader refuses ("
                      << dom.error().message << "): " << shown(text);
    } else if (fast && *fast != dom.value()) {
        ADD_FAILURE() << "the readers give other records for " << shown(text)
                      << "\nfast: " << LevelFileCodec::catalogJson(*fast)
                      << "\nDOM:  " << LevelFileCodec::catalogJson(dom.value());
    }
    const Result<LevelCatalog> codec = LevelFileCodec::parseCatalog(text);
    if (codec.ok() != dom.ok()) {
        ADD_FAILURE() << "the codec " << (codec.ok() ? "accepts" : "refuses") << " a text the DOM "
                      << "reader " << (dom.ok() ? "accepts" : "refuses") << ": " << shown(text);
    } else if (codec.ok() && codec.value() != dom.value()) {
        ADD_FAILURE() << "the codec gives other records than the DOM reader for " << shown(text);
    }
    const bool indexed = dom.ok() && checkLazy(text, dom.value());
    return {dom.ok(), fast.has_value(), indexed};
}

// The oracle, for levelarea texts.
Verdict checkGrid(std::string_view text) {
    const Result<TheGrid> dom = CatalogDomReader::readGrid(text);
    const std::optional<TheGrid> fast = CatalogFastReader::readGrid(text);
    if (fast && !dom.ok()) {
        ADD_FAILURE() << "the fast reader read a levelarea the DOM reader refuses ("
                      << dom.error().message << "): " << shown(text);
    } else if (fast && *fast != dom.value()) {
        ADD_FAILURE() << "the readers give other grids for " << shown(text)
                      << "\nfast: " << LevelFileCodec::gridJson(*fast)
                      << "\nDOM:  " << LevelFileCodec::gridJson(dom.value());
    }
    const Result<TheGrid> codec = LevelFileCodec::parseGrid(text);
    if (codec.ok() != dom.ok() || (codec.ok() && codec.value() != dom.value())) {
        ADD_FAILURE() << "the codec and the DOM reader differ on " << shown(text);
    }
    return {dom.ok(), fast.has_value()};
}

// --- edge cases ----------------------------------------------------------------------------------

// A catalog of one level with these members.
std::string level(std::string_view members) {
    return R"({"1": [{)" + std::string(members) + "}]}";
}

// `depth` arrays inside each other.
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(CatalogReaders, AgreeOnEdgeCasesOfTheCatalog) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        // escapes
        {level(R"("kategori": "a\"b\\c\/d\b\f\n\r\t")"), true},
        {level(R"("kategori": "\u0041\u00e7\u011F\u20AC\u0000")"), true},
        {level(R"("kategori": "Ş\n😀\tİ")"), true},
        {level(R"("kategori": "\x41")"), false},
        {level(R"("kategori": "\U0041")"), false},
        {level(R"("kategori": "\'")"), false},
        {level(R"("kategori": "\u12")"), false},
        {level(R"("kategori": "\u12G4")"), false},
        {level(R"("kategori": "ends in a backslash\)"), false},
        // surrogate pairs
        {level(R"("kategori": "\ud83d\ude00")"), true},
        {level(R"("kategori": "\uD83D\uDE00x\uDBFF\uDFFF")"), true},
        {level(R"("kategori": "\ud83d")"), false},
        {level(R"("kategori": "\ude00")"), false},
        {level(R"("kategori": "\ud83d\u0041")"), false},
        {level(R"("kategori": "\ud83dx")"), false},
        {level(R"("kategori": "\ud83d\ud83d")"), false},
        // raw bytes in a string
        {level("\"kategori\": \"tab\there\""), false},
        {level("\"kategori\": \"\x01\""), false},
        {level("\"kategori\": \"\x7F\""), true},
        {level("\"kategori\": \"\xC3\""), false},
        {level("\"kategori\": \"\xC0\xAF\""), false},
        {level("\"kategori\": \"\xED\xA0\x80\""), false},
        {level("\"kategori\": \"\xF4\x90\x80\x80\""), false},
        {level("\"kategori\": \"\x80\""), false},
        {level("\"kategori\": \"" + bom + "x\""), true},
        // escaped names, and a name the value's unescaping could overwrite
        {level(R"("k\u0061tegori": "x")"), true},
        {level(R"("k\u0061tegori": "a\nb", "l\u0061nguage": "\u0054R")"), true},
        {R"({"\u0031": [{"id": 7}]})", true},
        // numbers
        {level(R"("id": 1e2)"), true},
        {level(R"("id": 1E2, "row": 1e+2, "column": 100e-2)"), true},
        {level(R"("id": 1.0)"), true},
        {level(R"("id": 1.5)"), false},
        {level(R"("id": -0)"), true},
        {level(R"("id": -0.0)"), true},
        {level(R"("id": 2147483647, "row": -2147483648)"), true},
        {level(R"("id": 2147483648)"), false},
        {level(R"("id": -2147483649)"), false},
        {level(R"("id": 2.147483648e9)"), false},
        {level(R"("id": 4294967296)"), false},
        {level(R"("id": 18446744073709551616)"), false},
        {level(R"("id": 01)"), false},
        {level(R"("id": +1)"), false},
        {level(R"("id": .5)"), false},
        {level(R"("id": 1.)"), false},
        {level(R"("id": -)"), false},
        {level(R"("id": 1e)"), false},
        {level(R"("id": 1e400)"), false},
        {level(R"("id": "7")"), false},
        {level(R"("x": -0, "y": 1.5e3, "z": 123456789012345678901234567890)"), true},
        {level(R"("x": 1e400)"), false},
        {level(R"("x": 0.0000, "y": -12.5)"), true},
        {level(R"("x": 00)"), false},
        // duplicate members and islands: the last value counts
        {R"({"1": [{"id": 1}], "1": [{"id": 2}]})", true},
        {R"({"1": [{"id": 1}], "2": [], "1": [{"id": 2}, {}]})", true},
        {R"({"1": [{"id": 1}], "1": 5})", false},
        {level(R"("id": 1, "id": 2)"), true},
        {level(R"("id": "x", "id": 2)"), true},
        {level(R"("id": 1, "id": "x")"), false},
        {level(R"("id": 1, "id": null)"), true},
        {level(R"("kategori": "a", "x": 1, "kategori": "b")"), true},
        // nulls
        {level(R"("id": null, "kategori": null, "levelarea": null)"), true},
        {R"({"1": null})", false},
        {R"({"1": [null]})", false},
        // deep nesting in a member the levels do not have (the catalog itself nests 3 deep)
        {level(R"("x": )" + nested(63)), true},
        {level(R"("x": )" + nested(64)), true},
        {level(R"("x": )" + nested(65)), true},
        {level(R"("x": )" + nested(253)), true},
        {level(R"("x": )" + nested(254)), false},
        {level(R"("x": )" + std::string(100000, '[')), false},
        {level(R"("x": [{"a": [{"b": [true, false, null, "\u00e7"]}]}])"), true},
        // a byte order mark
        {bom + "{}", true},
        {bom + level(R"("id": 5)"), true},
        {bom + bom + "{}", false},
        {" " + bom + "{}", false},
        // blanks and the shape of the text
        {" \t\r\n{ \"1\" : [ { \"id\" : 1 } , { } ] } \n", true},
        {"\f{}", false},
        {"\xC2\xA0{}", false},
        {"", false},
        {"{}", true},
        {"{} {}", false},
        {"{}x", false},
        // nlohmann takes a NUL byte outside a string for the end of the text
        {"{}"s + '\0', true},
        {"{}"s + '\0' + "x", true},
        {R"({"1": [)"s + '\0' + "]}", false},
        {"[]", false},
        {"null", false},
        {R"({"1": [],})", false},
        {R"({"1": [{},]})", false},
        {R"({"1" []})", false},
        {R"({'1': []})", false},
        {R"({"1": [{}])", false},
        {level(R"("x": tru)"), false},
        {level(R"("x": nul)"), false},
        {level(R"("x": [1,])"), false},
        {level(R"("x": {"a": 1,})"), false},
        {level(R"("x": {1: 2})"), false},
        // island names
        {R"({"0": []})", false},
        {R"({"01": []})", false},
        {R"({"-1": []})", false},
        {R"({"1 ": []})", false},
        {R"({"": []})", false},
        {R"({"2147483647": []})", true},
        {R"({"2147483648": []})", false},
        {"{\"\xD9\xA1\": []}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.text));
        EXPECT_EQ(checkCatalog(c.text).accepted, c.accepted);
    }
}

// The index finds an island's end by tracking strings and brackets 64 bytes at a time: what a
// string holds (brackets, escaped quotes, runs of backslashes) must not end an island, wherever
// it falls against the steps of the scan.
TEST(CatalogReaders, IndexSkipsWhatStringsHoldAtEveryPlaceOfAStep) {
    // JSON string contents: escaped backslashes in runs of one to four, escaped quotes after
    // them, brackets, a bracket as a \u escape.
    const std::string tails[] = {
        R"(\\)",         R"(\\\\)",     R"(\")", R"(\\\")",   R"(]}])",      R"(\"]}\")",
        R"([{\\\"\\\\)", R"(\u005D\")", R"(\/)", R"(\\\\\")", R"(\\\\\\\\)",
    };
    int indexed = 0;
    for (const std::string& tail : tails) {
        for (std::size_t pad = 0; pad < 140; ++pad) {
            const std::string text = R"({"1": [{"id": 1, "kategori": ")" + std::string(pad, 'x') +
                                     tail + R"(", "x": [[], {"a": "]"}]}, {"id": 2}], "2": [)" +
                                     R"({"kategori": ")" + tail + R"("}]})";
            SCOPED_TRACE(text);
            const Verdict verdict = checkCatalog(text);
            ASSERT_TRUE(verdict.accepted);
            indexed += verdict.indexed;
        }
    }
    EXPECT_EQ(indexed, static_cast<int>(std::size(tails)) * 140);
}

TEST(CatalogReaders, AgreeOnEdgeCasesOfALevelarea) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {R"({"theGrid": [["A"]], "lettrails": [{"realWord": "A", "word": "A", "mapList": ["00"],
            "soru": "\u00bfQu\u00e9?"}]})",
         true},
        {R"({"theGrid": [["\ud83d\ude00", "\u0130"]]})", true},
        {R"({"theGrid": [["A"]], "theGrid": null})", true},
        {R"({"theGrid": [["A"]], "theGrid": [["B"], ["C"]]})", true},
        {R"({"lettrails": [{"mapList": ["00"], "mapList": ["01", "02"]}]})", true},
        {R"({"lettrails": [{"soru": null, "word": null}]})", true},
        {R"({"the\u0047rid": [["A"]], "lettr\u0061ils": [{"w\u006Frd": "a\nb"}]})", true},
        {R"({"theGrid": [[]], "lettrails": []})", true},
        {R"({"theGrid": [["A"], null]})", false},
        {R"({"lettrails": [null]})", false},
        {R"({"theGrid": [["A", 1e2]]})", false},
        {R"({"theGrid": 1e2})", false},
        {R"({"lettrails": [{"realWord": "\ud800"}]})", false},
        {R"({"lettrails": [{"realWord": "A", "hint": 2147483648}]})", true},
        {R"({"extra": )" + nested(65) + "}", true},
        {R"({"extra": )" + nested(255) + "}", true},
        {R"({"extra": )" + nested(256) + "}", false},
        {bom + R"({"theGrid": [["A"]]})", true},
        {"{\"theGrid\": [[\"\xC3\x28\"]]}", false},
        {R"({"theGrid": [["A"]]} x)", false},
        {"[]", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.text));
        EXPECT_EQ(checkGrid(c.text).accepted, c.accepted);
    }
}

// --- the packaged files --------------------------------------------------------------------------

// The game's own files are what the fast reader is for: it must read each of them, and every
// levelarea in them, itself.
TEST(CatalogReaders, AgreeOnEveryPackagedFileAndReadItFast) {
    for (const std::string language : {"TR", "EN", "ES", "DE"}) {
        SCOPED_TRACE(language);
        std::ifstream in(std::string(LETTRAIL_ASSET_DIR) + "/data" + language + ".json",
                         std::ios::binary);
        ASSERT_TRUE(in);
        const std::string file{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const auto joined = LevelFileCodec::joinPieces(file);
        ASSERT_TRUE(joined.ok()) << joined.error().message;
        const auto text = LevelFileCodec::decodeText(joined.value());
        ASSERT_TRUE(text.ok()) << text.error().message;

        const Verdict whole = checkCatalog(text.value());
        ASSERT_TRUE(whole.accepted);
        EXPECT_TRUE(whole.readFast);
        EXPECT_TRUE(whole.indexed);
        const LevelCatalog catalog = CatalogDomReader::readCatalog(text.value()).value();
        for (const auto& [island, levels] : catalog) {
            for (const LevelData& each : levels) {
                SCOPED_TRACE("id " + std::to_string(each.id));
                const Verdict grid = checkGrid(each.levelarea);
                EXPECT_TRUE(grid.accepted);
                EXPECT_TRUE(grid.readFast);
            }
        }
    }
}

// --- generated variations ------------------------------------------------------------------------

// Level files as a careless or hostile writer might make them, from one seed: members in any
// order, left out, repeated or null, numbers and strings in every form the format allows and
// some it does not, unknown members of any shape, then now and then a byte broken. The engine's
// raw output is used (never a std distribution, whose results differ between libraries), so
// every run sees the same texts.
class Variations {
public:
    explicit Variations(std::uint32_t seed) : random_(seed) {}

    std::string catalog() {
        std::string out = blank() + "{";
        const std::size_t islands = pick(4);
        for (std::size_t i = 0; i < islands; ++i) {
            if (i > 0) out += blank() + ",";
            // Mostly proper island names, now and then a repeated or a faulty one.
            const char* const odd[] = {"1", "0", "01", "-1", "\\u0032", "2147483648", "x"};
            const std::string name = chance(12) ? odd[pick(std::size(odd))] : std::to_string(i + 1);
            out += blank() + "\"" + name + "\"" + blank() + ":" + blank();
            if (chance(30)) {
                out += chance(2) ? "null" : "{}";
                continue;
            }
            out += "[";
            const std::size_t levels = pick(4);
            for (std::size_t l = 0; l < levels; ++l) {
                if (l > 0) out += blank() + ",";
                out += blank() + (chance(40) ? "7" : levelObject());
            }
            out += blank() + "]";
        }
        out += blank() + "}" + blank();
        return broken(std::move(out));
    }

    std::string levelarea() {
        std::vector<std::string> members;
        std::string rows = "[";
        const std::size_t height = pick(4);
        for (std::size_t r = 0; r < height; ++r) {
            if (r > 0) rows += ",";
            rows += chance(30) ? "null" : stringArray();
        }
        members.push_back("\"theGrid\":" + blank() + (chance(20) ? "\"ABC\"" : rows + "]"));
        std::string words = "[";
        const std::size_t count = pick(4);
        for (std::size_t w = 0; w < count; ++w) {
            if (w > 0) words += ",";
            words += chance(30) ? "[]" : wordObject();
        }
        members.push_back("\"lettrails\":" + blank() + words + "]");
        return broken(object(members, {"theGrid", "lettrails"}));
    }

private:
    std::size_t pick(std::size_t n) { return random_() % n; }
    bool chance(std::size_t oneIn) { return pick(oneIn) == 0; }

    std::string blank() {
        const char* const blanks[] = {"", "", "", " ", "\n  ", "\t", "\r\n"};
        return blanks[pick(std::size(blanks))];
    }

    std::string number() {
        const char* const forms[] = {
            "0",    "1",     "-0",  "42",         "-7",         "1e2",         "1E+1",
            "5.0",  "-0.0",  "1.5", "2147483647", "2147483648", "-2147483648", "-2147483649",
            "3e10", "1e400", "01",  "\"7\"",      "true"};
        return chance(2) ? std::to_string(pick(100000)) : forms[pick(std::size(forms))];
    }

    std::string letters() {
        const char* const parts[] = {"A",       "ELMA",    "Ş",
                                     "İ",       "ß",       "Ñ",
                                     "😀",       "\\\"",    "\\\\",
                                     "\\/",     "\\n",     "\\t",
                                     "\\u00e7", "\\u0130", "\\ud83d\\ude00",
                                     "\\u0000", " ",       "\xEF\xBB\xBF",
                                     "\\ud83d", "\\q",     "\x01",
                                     "\xC3",    "\x7F"};
        std::string text;
        const std::size_t length = pick(5);
        for (std::size_t i = 0; i < length; ++i) {
            // The faulty parts (from the lone surrogate on) come up rarely.
            const std::size_t limit = chance(15) ? std::size(parts) : std::size(parts) - 5;
            text += parts[pick(limit)];
        }
        return text;
    }

    std::string stringValue() { return chance(25) ? number() : "\"" + letters() + "\""; }

    std::string stringArray() {
        std::string out = "[";
        const std::size_t count = pick(4);
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) out += "," + blank();
            out += stringValue();
        }
        return out + "]";
    }

    // A value no record has a member for, now and then nested past the fast reader's depth.
    std::string unknownValue(int depth) {
        switch (pick(depth > 3 ? 5 : 8)) {
            case 0:
                return number();
            case 1:
                return "\"" + letters() + "\"";
            case 2:
                return "null";
            case 3:
                return chance(2) ? "true" : "false";
            case 4:
                return chance(20) ? nested(60 + pick(10)) : "[]";
            case 5:
                return "[" + unknownValue(depth + 1) + "," + blank() + unknownValue(depth + 1) +
                       "]";
            default:
                return "{\"" + letters() + "\":" + unknownValue(depth + 1) + "}";
        }
    }

    // The members in a shuffled order, some repeated, some null, some unknown ones between.
    std::string object(std::vector<std::string> members, const std::vector<std::string>& names) {
        for (std::size_t i = members.size(); i > 1; --i) {
            std::swap(members[i - 1], members[pick(i)]);
        }
        std::string out = "{";
        bool first = true;
        const auto add = [&](const std::string& member) {
            out += (first ? "" : ",") + blank() + member;
            first = false;
        };
        for (const std::string& member : members) {
            if (chance(4)) continue;
            if (chance(8)) add("\"extra\":" + blank() + unknownValue(0));
            if (chance(10)) add("\"" + names[pick(names.size())] + "\":null");
            add(member);
            if (chance(12)) add(members[pick(members.size())]);
        }
        return out + blank() + "}";
    }

    std::string wordObject() {
        return object({"\"realWord\":" + stringValue(), "\"word\":" + stringValue(),
                       "\"mapList\":" + (chance(20) ? stringValue() : stringArray()),
                       "\"soru\":" + stringValue()},
                      {"realWord", "word", "mapList", "soru"});
    }

    // A levelarea as a string member: JSON-escaped, a few letters as \u escapes.
    std::string quoted(std::string_view text) {
        std::string out = "\"";
        for (const char byte : text) {
            if (byte == '"' || byte == '\\') {
                out += '\\';
                out += byte;
            } else if (static_cast<unsigned char>(byte) < 0x20) {
                const char* const hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[(byte >> 4) & 15];
                out += hex[byte & 15];
            } else if (byte == 'A' && chance(4)) {
                out += "\\u0041";
            } else {
                out += byte;
            }
        }
        return out + "\"";
    }

    std::string levelObject() {
        return object({"\"id\":" + number(), "\"kategori\":" + stringValue(), "\"row\":" + number(),
                       "\"column\":" + number(), "\"kelimeCount\":" + number(),
                       "\"levelarea\":" + (chance(20) ? number() : quoted(levelarea())),
                       "\"language\":" + stringValue()},
                      {"id", "kategori", "row", "column", "kelimeCount", "levelarea", "language"});
    }

    // Now and then one byte of `text` changed, dropped or doubled, or the text cut short.
    std::string broken(std::string text) {
        if (text.empty() || !chance(6)) return text;
        const std::size_t at = pick(text.size());
        const char bytes[] = {'{', '}', '[', ']', ',', ':',    '"',    '\\',  ' ',
                              '0', '-', 'e', '.', 'n', '\x01', '\xC3', '\x80'};
        switch (pick(4)) {
            case 0:
                text[at] = bytes[pick(std::size(bytes))];
                break;
            case 1:
                text.erase(at, 1);
                break;
            case 2:
                text.insert(at, 1, text[at]);
                break;
            default:
                text.resize(at);
                break;
        }
        return text;
    }

    std::mt19937 random_;
};

TEST(CatalogReaders, AgreeOnGeneratedVariations) {
    Variations variations(20261224);
    int accepted = 0;
    int readFast = 0;
    int leftToTheDom = 0;
    int indexed = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = variations.catalog();
        SCOPED_TRACE("catalog variation " + std::to_string(i));
        const Verdict verdict = checkCatalog(text);
        indexed += verdict.indexed;
        accepted += verdict.accepted;
        readFast += verdict.readFast;
        leftToTheDom += verdict.accepted && !verdict.readFast;
        if (::testing::Test::HasFailure()) return;
    }
    for (int i = 0; i < 3000; ++i) {
        const std::string text = variations.levelarea();
        SCOPED_TRACE("levelarea variation " + std::to_string(i));
        const Verdict verdict = checkGrid(text);
        accepted += verdict.accepted;
        readFast += verdict.readFast;
        leftToTheDom += verdict.accepted && !verdict.readFast;
        if (::testing::Test::HasFailure()) return;
    }
    // The variations are only worth their time when they reach every branch of the decision:
    // refused texts, texts the fast reader reads, accepted texts it leaves to the DOM reader.
    EXPECT_LT(accepted, 6000);
    EXPECT_GT(readFast, 100);
    EXPECT_GT(leftToTheDom, 100);
    EXPECT_GT(indexed, 100);
}

}  // namespace
}  // namespace lettrail
