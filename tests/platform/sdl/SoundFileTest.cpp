#include "platform/sdl/SoundFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/AudioFixtures.h"

namespace partsong {
namespace {

// A header whose block size (2 bytes) disagrees with its three 16-bit
// channels, over 7 samples: SDL passes the data on as it is, two frames and
// a third of one.
std::string partFramesFile(test::SoundFolder& folder) {
    folder.add("Noun", std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}, WavFormat{44100, 3});
    std::string bytes;
    {
        std::ifstream in(folder.pathOf("Noun"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Little-endian fields of the canonical 44-byte header.
    bytes[4] = 36 + 14;  // RIFF size
    bytes[32] = 2;       // block align
    bytes[40] = 14;      // data size: 7 samples
    bytes.resize(44 + 14);
    folder.addBytes("Noun", bytes);
    return folder.pathOf("Noun");
}

TEST(SoundFile, aDataChunkEndingInPartOfAFrameIsReadAsItsWholeFrames) {
    test::SoundFolder folder;
    const std::string path = partFramesFile(folder);

    WavFormat own{};
    const DecodedSound asItIs = loadSoundInItsFormat(path, own);
    ASSERT_TRUE(asItIs.ok()) << asItIs.error;
    EXPECT_EQ(own.channels, 3);
    EXPECT_EQ(asItIs.samples, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));

    const DecodedSound converted = loadSound(path, WavFormat{44100, 1});
    ASSERT_TRUE(converted.ok()) << converted.error;
    EXPECT_EQ(converted.samples.size(), 2u);
}

}  // namespace
}  // namespace partsong
