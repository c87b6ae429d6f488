/*
 * Checks the tagger model file: that the shipped model tags ordinary English, that damaged or
 * inconsistent bytes are refused with an error, and that modelformat's write and read carry
 * contents through unchanged. Model bytes are either built with modelformat::write from hand-made
 * Contents or read from the shipped file and altered. Tests that change bytes by hand recompute
 * the trailing CRC-32 so that the check they aim at is reached past the checksum.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "language/ModelFormat.h"
#include "language/TaggerModel.h"

namespace partsong {
namespace {

// Reads the whole shipped file; a missing file gives an empty string, which the size assertion in
// the damaged-bytes test catches.
std::string shippedModelBytes() {
    std::ifstream in(defaultModelPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Punctuation is labelled "PUNCT" here rather than through lexicalClassOf, so the cases can name
// it plainly.
std::vector<std::string_view> lexicalClasses(const TaggerModel& model, const std::vector<std::string_view>& words) {
    std::vector<Upos> tags(words.size());
    model.tagSentence(words, tags);
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < tags.size(); ++i)
        out.push_back(tags[i] == Upos::PUNCT ? "PUNCT" : lexicalClassOf(tags[i]));
    return out;
}

TEST(TaggerModel, shippedModel_tagsOrdinaryEnglish) {
    const auto model = sharedTaggerModel();
    ASSERT_NE(model, nullptr);
    struct Case {
        std::vector<std::string_view> words;
        std::vector<std::string_view> classes;
    };
    const Case cases[] = {
        {{"She", "reads", "a", "long", "book", "."}, {"Pronoun", "Verb", "Determiner", "Adjective", "Noun", "PUNCT"}},
        {{"We", "did", "n't", "go", "to", "the", "park", "yesterday"},
         {"Pronoun", "Verb", "Particle", "Verb", "Preposition", "Determiner", "Noun", "Noun"}},
        {{"Wow", ",", "three", "cats", "and", "two", "dogs", "!"},
         {"Interjection", "PUNCT", "Number", "Noun", "Conjunction", "Number", "Noun", "PUNCT"}},
        {{"I", "want", "to", "leave", "quickly"}, {"Pronoun", "Verb", "Particle", "Verb", "Adverb"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lexicalClasses(*model, c.words), c.classes) << c.words.front();
}

TEST(TaggerModel, wordsWithLettersOrDigitsAreNeverPunctuation) {
    const auto model = sharedTaggerModel();
    ASSERT_NE(model, nullptr);
    const std::vector<std::string_view> words = {"-", "a1", "--", "x", ".", "..a", "?", "Z"};
    std::vector<Upos> tags(words.size());
    model->tagSentence(words, tags);
    // Only the words with a letter or digit are checked; the bare marks may be tagged either way.
    for (std::size_t i : {1u, 3u, 5u, 7u}) EXPECT_NE(tags[i], Upos::PUNCT) << words[i];
}

TEST(TaggerModel, emptySentence_isFine) {
    const auto model = sharedTaggerModel();
    ASSERT_NE(model, nullptr);
    // An empty sentence with an empty tag list must simply return.
    model->tagSentence({}, {});
}

TEST(TaggerModel, damagedBytes_areRefusedWithAReason) {
    const std::string good = shippedModelBytes();
    ASSERT_GT(good.size(), 1000u);
    std::string flipped = good;
    // Flips one bit in the middle, leaving the length and the magic intact.
    flipped[good.size() / 2] ^= 0x20;
    std::string wrongMagic = good;
    wrongMagic[0] = 'X';
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"magic only", "PSTG"},
        {"wrong magic", wrongMagic},
        {"truncated", good.substr(0, good.size() / 3)},
        {"one byte flipped", flipped},
        {"text file", "# not a model\nhello\n"},
    };
    for (const auto& [name, bytes] : cases) {
        const ModelLoad loaded = TaggerModel::parse(bytes);
        EXPECT_EQ(loaded.model, nullptr) << name;
        EXPECT_FALSE(loaded.error.empty()) << name;
    }
}

// Contents whose checksum is right but whose tables point out of bounds
// must be refused before anything indexes with them.
TEST(TaggerModel, inconsistentContents_withValidChecksum_areRefused) {
    // A minimal valid model with two keys and one more start than keys; key i owns rows starts[i]
    // up to starts[i+1] in classes and weights.
    modelformat::Contents base;
    base.scale = 1.0f;
    base.keys = {5, 9};
    base.starts = {0, 1, 2};
    base.classes = {3, 4};
    base.weights = {10, -10};
    ASSERT_NE(TaggerModel::parse(modelformat::write(base)).model, nullptr);

    // Each copy breaks one rule of the base: class 17, keys out of order, a zero key, starts that
    // go backwards, a zero scale, a negative margin, or a sure tag of 31.
    auto withClass = base;
    withClass.classes[1] = 17;
    auto unsorted = base;
    unsorted.keys = {9, 5};
    auto zeroKey = base;
    zeroKey.keys = {0, 5};
    auto overlong = base;
    overlong.starts = {0, 2, 1};
    auto badScale = base;
    badScale.scale = 0.0f;
    auto badMargin = base;
    badMargin.confidentMargin = -1.0f;
    auto badSure = base;
    badSure.lexiconKeys = {7};
    badSure.lexiconTags = {31u << modelformat::kSureTagShift};
    for (const auto& c : {withClass, unsorted, zeroKey, overlong, badScale, badMargin, badSure}) {
        const ModelLoad loaded = TaggerModel::parse(modelformat::write(c));
        EXPECT_EQ(loaded.model, nullptr);
        EXPECT_FALSE(loaded.error.empty());
    }
}

// Keys are stored as gaps of one to five bytes; the widest and the
// narrowest must come back as they went in, and a gap cut off by the end of
// the tables must be refused.
TEST(TaggerModel, keysOfEveryWidth_roundTrip_andACutGapIsRefused) {
    modelformat::Contents c;
    // The keys climb from 1 to 0xFFFFFFFF, so the gap before 0xFFFFFFFE needs the widest encoding
    // and the steps of 1 need the narrowest.
    c.keys = {1, 0x7F, 0x80, 0x3FFF, 0x4000, 0xFFFFFFFE, 0xFFFFFFFF};
    // There are eight starts for seven keys, and every row is empty except one for the last key.
    c.starts = {0, 0, 0, 0, 0, 0, 0, 1};
    c.classes = {2};
    c.weights = {7};
    c.dictionaryKeys = {0x10000000};
    c.dictionaryBits = {1};
    const std::string bytes = modelformat::write(c);
    modelformat::Contents back;
    ASSERT_EQ(modelformat::read(bytes, back), "");
    EXPECT_EQ(back.keys, c.keys);
    EXPECT_EQ(back.starts, c.starts);
    EXPECT_EQ(back.dictionaryKeys, c.dictionaryKeys);

    // The dictionary's one key without its last byte, the file signed again.
    std::string cut = bytes.substr(0, bytes.size() - 4);
    cut.erase(cut.size() - 2, 1);
    // Signed again so the reader gets past the checksum and must refuse the cut gap itself; the
    // CRC is appended in the machine's byte order.
    const auto crc = static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(cut.data()), cut.size()));
    cut.append(reinterpret_cast<const char*>(&crc), 4);
    EXPECT_NE(modelformat::read(cut, back), "");
}

TEST(TaggerModel, otherVersion_isRefusedAndNamed) {
    std::string bytes = modelformat::write({});
    bytes[4] = 99;  // the version field; then sign the file again
    // Drops the old CRC so the new one covers the changed byte.
    bytes.resize(bytes.size() - 4);
    const auto crc = static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    bytes.append(reinterpret_cast<const char*>(&crc), 4);
    const ModelLoad loaded = TaggerModel::parse(bytes);
    EXPECT_EQ(loaded.model, nullptr);
    // The error must name the version it found, 99.
    EXPECT_NE(loaded.error.find("version 99"), std::string::npos) << loaded.error;
}

TEST(TaggerModel, unreadablePath_givesAnErrorNamingThePath) {
    // A missing file, and a folder, which opens but cannot be read.
    const std::string missing = (std::filesystem::temp_directory_path() / "partsong-no-such.model").string();
    for (const std::string& path : {missing, std::filesystem::temp_directory_path().string()}) {
        const ModelLoad loaded = TaggerModel::load(path);
        EXPECT_EQ(loaded.model, nullptr) << path;
        // Either way, the error must contain the path that was tried.
        EXPECT_NE(loaded.error.find(path), std::string::npos) << loaded.error;
    }
}

// Every feature of the shipped model found, none with a weight: the rows sit
// in empty tables, which the lookups must not index.
TEST(TaggerModel, rowsWithoutWeights_tagWithoutReadingPastTheirTables) {
    modelformat::Contents contents;
    ASSERT_EQ(modelformat::read(shippedModelBytes(), contents), "");
    // Zero starts make every row empty, so each key found has no classes or weights to read.
    std::fill(contents.starts.begin(), contents.starts.end(), 0u);
    contents.classes.clear();
    contents.weights.clear();
    const ModelLoad loaded = TaggerModel::parse(modelformat::write(contents));
    ASSERT_NE(loaded.model, nullptr) << loaded.error;
    // Every word still gets a non-empty class, even with no weights to go on.
    for (const std::string_view lexicalClass : lexicalClasses(*loaded.model, {"The", "cat", "sat", "on", "the", "mat"}))
        EXPECT_FALSE(lexicalClass.empty());
}

TEST(TaggerModel, shippedFile_roundTripsThroughTheFormat) {
    const std::string bytes = shippedModelBytes();
    modelformat::Contents contents;
    ASSERT_EQ(modelformat::read(bytes, contents), "");
    // Writing what read returned must give the file back byte for byte, so the format neither
    // loses nor reorders anything.
    EXPECT_EQ(modelformat::write(contents), bytes);
}

}  // namespace
}  // namespace partsong
