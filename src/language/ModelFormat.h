#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace partsong::modelformat {

// The tagger model file, little-endian:
//   "PSTG"  magic
//   u32     version (kVersion)
//   f32     scale: a stored weight w means w / scale
//   f32     confident margin: where the first pass's best tag leads the
//           runner-up by at least this much, the second pass keeps it
//   u32     feature count F, u32 weight count N
//   keys[F] feature keys, strictly increasing, never 0
//   u8[F]   how many weights each feature has, in the two arrays below
//   u8[N]   class of each weight
//   i16[N]  weight
//   u32     lexicon size L
//   keys[L] word keys, strictly increasing, never 0
//   u32[L]  bit mask of the tags each word was seen with; bits 24..28
//           hold 1 + the tag a frequent word always has, or 0
//   u32     dictionary size D
//   keys[D] dictionary word keys, strictly increasing, never 0
//   u8[D]   dictionary bits of each word
//   u32     CRC-32 of every byte before it
// keys[n] are n keys written as the gaps between them (the first from 0),
// each gap in 7-bit groups, low group first, the high bit set on all bytes
// of a gap but its last.
inline constexpr char kMagic[4] = {'P', 'S', 'T', 'G'};
// 2: a word seen in training is described with the dictionary's parts of
// speech too, and the weights were trained for that; a version 1 model would
// tag such words worse without saying so.
// 3: keys as gaps and rows as lengths, which makes the file 40% smaller.
// 4: whether a verb is near looks no further than the clause.
inline constexpr std::uint32_t kVersion = 4;

struct Contents {
    float scale = 1.0f;
    float confidentMargin = 0.0f;
    std::vector<std::uint32_t> keys;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint8_t> classes;
    std::vector<std::int16_t> weights;
    std::vector<std::uint32_t> lexiconKeys;
    std::vector<std::uint32_t> lexiconTags;
    std::vector<std::uint32_t> dictionaryKeys;
    std::vector<std::uint8_t> dictionaryBits;
};

// The pass number under which lexicon words are keyed.
inline constexpr int kLexiconPass = 7;
inline constexpr std::uint32_t kTagsSeenMask = 0x1FFFF;
inline constexpr int kSureTagShift = 24;
// And dictionary words.
inline constexpr int kDictionaryPass = 8;

std::string write(const Contents& contents);
// Returns an empty string on success, else what is wrong with the bytes.
std::string read(std::string_view bytes, Contents& contents);

// Key of a feature hash in one pass of the model.
inline std::uint32_t keyOf(std::uint64_t featureHash, int pass) {
    const std::uint64_t h = featureHash ^ (0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(pass + 1));
    const auto key = static_cast<std::uint32_t>(h ^ (h >> 29) ^ (h >> 47));
    return key == 0 ? 1 : key;
}

}  // namespace partsong::modelformat
