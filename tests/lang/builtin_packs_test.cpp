#include "lang/builtin_packs.h"

#include "lang/pack.h"
#include "lang/terms.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace pentilay {

namespace testing {
extern const std::vector<std::string_view> program_texts; // generated from the sources
}

namespace {

std::size_t placeholders(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++count;
    return count;
}

// One stored (uncompressed) final deflate block holding `data`.
std::vector<unsigned char> stored_block(std::string_view data) {
    const auto length = static_cast<unsigned>(data.size());
    std::vector<unsigned char> stream{0x01, static_cast<unsigned char>(length & 0xFF),
                                      static_cast<unsigned char>(length >> 8),
                                      static_cast<unsigned char>(~length & 0xFF),
                                      static_cast<unsigned char>((~length >> 8) & 0xFF)};
    for (const char c : data) stream.push_back(static_cast<unsigned char>(c));
    return stream;
}

TEST(BuiltinPacks, HoldTheEighteenLanguagesInStoreOrder) {
    struct Row {
        std::string_view code, name;
    };
    const Row rows[] = {
        {"cs", "\xC4\x8C" "e\xC5\xA1tina"}, {"de", "Deutsch"}, {"es", "Espa\xC3\xB1ol"},
        {"fr", "Fran\xC3\xA7" "ais"}, {"id", "Bahasa Indonesia"}, {"it", "Italiano"},
        {"ja", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}, {"ko", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
        {"nl", "Nederlands"}, {"pl", "Polski"}, {"pt", "Portugu\xC3\xAAs"}, {"ro", "Rom\xC3\xA2n\xC4\x83"},
        {"ru", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"}, {"sv", "Svenska"},
        {"tr", "T\xC3\xBCrk\xC3\xA7" "e"},
        {"uk", "\xD0\xA3\xD0\xBA\xD1\x80\xD0\xB0\xD1\x97\xD0\xBD\xD1\x81\xD1\x8C\xD0\xBA\xD0\xB0"},
        {"vi", "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"},
        {"zh", "\xE4\xB8\xAD\xE6\x96\x87\xEF\xBC\x88\xE7\xAE\x80\xE4\xBD\x93\xEF\xBC\x89"},
    };
    const std::vector<std::string>& packs = builtin_packs();
    ASSERT_EQ(packs.size(), std::size(rows));
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const std::optional<Pack> pack = parse_pack(packs[i]);
        ASSERT_TRUE(pack) << rows[i].code;
        EXPECT_EQ(pack->code, rows[i].code);
        EXPECT_EQ(pack->name, rows[i].name);
        EXPECT_TRUE(packs[i].starts_with("{\n    \"app\": \"Pentilay\",\n    \"code\": ")) << rows[i].code;
        EXPECT_TRUE(packs[i].ends_with("\n    }\n}\n")) << rows[i].code;
    }
}

// Every pack translates exactly the texts the program passes to tr, trf and tr_noop,
// plus "@terms"; a text added to the program without its translations fails here, and
// so does a translation the program no longer uses (tools/extract_texts.py check says
// the same from the sources).
TEST(BuiltinPacks, TranslateExactlyTheProgramsTexts) {
    std::set<std::string_view> wanted(testing::program_texts.begin(), testing::program_texts.end());
    wanted.insert(terms_key);
    for (const std::string& text : builtin_packs()) {
        const std::optional<Pack> pack = parse_pack(text);
        ASSERT_TRUE(pack);
        for (const std::string_view english : wanted) {
            const auto found = pack->texts.find(english);
            if (found == pack->texts.end()) {
                ADD_FAILURE() << pack->code << " lacks \"" << english << "\"";
                continue;
            }
            EXPECT_FALSE(found->second.empty()) << pack->code << ": \"" << english << "\"";
            EXPECT_EQ(placeholders(found->second), placeholders(english)) << pack->code << ": \"" << english << "\"";
        }
        for (const auto& [english, translation] : pack->texts)
            EXPECT_TRUE(wanted.contains(english)) << pack->code << " keeps \"" << english << "\", no longer used";
    }
}

TEST(LoadBuiltinLanguagePacks, SplitsAtNulAndRepairsUtf8) {
    const std::vector<unsigned char> stream = stored_block(std::string_view("a\0b\xFFz\0\0c", 8));
    EXPECT_EQ(load_builtin_language_packs(stream), (std::vector<std::string>{"a", "b\xEF\xBF\xBDz", "", "c"}));
}

// Debian's stb decoder refuses "fecc" as zlib's final fixed block ends it (4B 4B 4D 4E
// 06 00: its last Huffman code has fewer than 16 bits after it); the build step closes
// the stream with empty stored blocks instead, which it inflates.
TEST(LoadBuiltinLanguagePacks, InflatesTheFormTheBuildStepWrites) {
    const std::array<unsigned char, 15> as_the_build_ends_it{0x4A, 0x4B, 0x4D, 0x4E, 0x06, 0x00, 0x00, 0x00,
                                                             0xFF, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0xFF};
    EXPECT_EQ(load_builtin_language_packs(as_the_build_ends_it), (std::vector<std::string>{"fecc"}));
}

TEST(LoadBuiltinLanguagePacks, GivesNothingForABrokenStream) {
    const std::array<unsigned char, 4> garbage{0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(load_builtin_language_packs(garbage).empty());
    EXPECT_TRUE(load_builtin_language_packs({}).empty());
    std::vector<unsigned char> cut = stored_block("hello");
    cut.resize(cut.size() - 2);
    EXPECT_TRUE(load_builtin_language_packs(cut).empty());
}

} // namespace
} // namespace pentilay
