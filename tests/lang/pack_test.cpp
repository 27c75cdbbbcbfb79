/*
 * Checks how a language pack's JSON text becomes a Pack, and which texts and language codes are
 * refused. parse_pack gives an empty optional for a bad pack, so the tests look only at whether a
 * value came back and, for the good one, at its fields. The code rules are tested twice: through
 * whole packs, where a bad code sinks the pack, and directly through is_valid_language_code. Most
 * inputs come from pack_text, whose defaults form a valid pack, so a refusal comes from the part a
 * row changes.
 */
#include "lang/pack.h"

#include <gtest/gtest.h>

#include <string>

namespace pentilay {
namespace {

// A pack text with the given top-level members after "app".
std::string pack_text(std::string_view code, std::string_view rest = R"("name": "Deutsch", "texts": {"Yes": "Ja"})") {
    // Both arguments are inserted raw, so rows can pass invalid escapes, repeated keys or broken
    // UTF-8. "app" is already present, which is why a row that adds it again has it twice.
    return std::string(R"({"app": "Pentilay", "code": ")") + std::string(code) + "\", " + std::string(rest) + "}";
}

TEST(ParsePack, ReadsTheFourKeysAndIgnoresOthers) {
    const std::optional<Pack> pack = parse_pack(
        "\xEF\xBB\xBF\xEF\xBB\xBF" // any number of byte-order marks
        R"({"texts": {"Yes": "Ja", "No": "Nein", "Yes": "Jawohl"}, "name": "Deutsch", "extra": [1, {"a": null}],)"
        R"( "code": "de", "app": "Pentilay"})"
        " \r\n\t");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->app, "Pentilay");
    EXPECT_EQ(pack->code, "de");
    EXPECT_EQ(pack->name, "Deutsch");
    // Three members but two texts, because "Yes" is repeated.
    ASSERT_EQ(pack->texts.size(), 2u);
    EXPECT_EQ(pack->texts.at("Yes"), "Jawohl"); // the last of a repeated text wins
    EXPECT_EQ(pack->texts.at("No"), "Nein");
}

TEST(ParsePack, RefusesWhatIsNotAPack) {
    struct Row {
        const char* why;
        std::string text;
    };
    // A repeated top-level key refuses the pack, unlike a repeated entry inside "texts". The
    // 40-byte cut ends right after the "name" key, in the middle of the object.
    const Row rows[] = {
        {"app differs in case", R"({"app": "pentilay", "code": "de", "name": "", "texts": {}})"},
        {"code en", pack_text("en")},
        {"empty code", pack_text("")},
        {"13-character code", pack_text("abcdefghijklm")},
        {"underscore", pack_text("pt_BR")},
        {"blank", pack_text("p t")},
        {"non-ASCII letter", pack_text("d\xC3\xA9")},
        {"path in code", pack_text("../x")},
        {"device name", pack_text("con")},
        {"device name with digit", pack_text("Lpt9")},
        {"no name", pack_text("de", R"("texts": {})")},
        {"name twice", pack_text("de", R"("name": "a", "name": "b", "texts": {})")},
        {"app twice", pack_text("de", R"("app": "Pentilay", "name": "", "texts": {})")},
        {"no texts", pack_text("de", R"("name": "")")},
        {"texts not an object", pack_text("de", R"("name": "", "texts": ["Yes"])")},
        {"a text not a string", pack_text("de", R"("name": "", "texts": {"Yes": 1})")},
        {"a text an object", pack_text("de", R"("name": "", "texts": {"Yes": {}})")},
        {"name not a string", pack_text("de", R"("name": null, "texts": {})")},
        {"text after the object", pack_text("de") + " x"},
        {"second object", pack_text("de") + "{}"},
        {"invalid UTF-8 in a string", pack_text("de", "\"name\": \"\xC3\x28\", \"texts\": {}")},
        {"surrogate escape alone", pack_text("de", R"("name": "\ud800", "texts": {})")},
        {"unterminated", pack_text("de").substr(0, 40)},
        {"array at the top", std::string("[").append(pack_text("de")).append("]")},
        {"string at the top", R"("Pentilay")"},
        {"empty", ""},
        {"only byte-order marks", "\xEF\xBB\xBF"},
        {"comment", std::string("/* */").append(pack_text("de"))},
    };
    for (const Row& row : rows) EXPECT_FALSE(parse_pack(row.text)) << row.why;
}

TEST(ParsePack, SurvivesDeepNestingInAnIgnoredKey) {
    // A parser that calls itself once per level could run out of stack at this depth.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    EXPECT_TRUE(parse_pack(pack_text("de", R"("name": "", "texts": {}, "deep": )" + deep)));
    // With one "[" removed the brackets no longer match, so even an ignored value must be
    // well-formed JSON.
    EXPECT_FALSE(parse_pack(pack_text("de", R"("name": "", "texts": {}, "deep": )" + deep.substr(1))));
}

TEST(LanguageCode, AcceptsLettersDigitsAndDashesUpToTwelve) {
    struct Row {
        std::string_view code;
        bool valid;
    };
    // Device names are refused in any letter case, but only in full: COM1 fails while COM0, COM10
    // and CONX pass. English is refused only as lower-case "en". The code holding a NUL needs its
    // length given, or the view would end at "a".
    const Row rows[] = {
        {"de", true},        {"pt-BR", true},        {"abcdefghijkl", true}, {"x1", true},
        {"COM0", true},      {"COM10", true},        {"CONX", true},         {"-", true},
        {"", false},         {"abcdefghijklm", false}, {"en", false},        {"EN", true},
        {"a.b", false},      {"..", false},          {"a/b", false},         {"a\\b", false},
        {"a b", false},      {"a_b", false},         {std::string_view("a\0b", 3), false},
        {"CON", false},      {"con", false},         {"Prn", false},         {"aux", false},
        {"nUl", false},      {"COM1", false},        {"com9", false},        {"LPT1", false},
        {"lpt9", false},
    };
    for (const Row& row : rows) EXPECT_EQ(is_valid_language_code(row.code), row.valid) << row.code;
    EXPECT_FALSE(is_not_english("en"));
    EXPECT_TRUE(is_not_english("EN"));
}

} // namespace
} // namespace pentilay
