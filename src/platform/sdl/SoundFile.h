#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/WavWriter.h"

namespace partsong {

struct DecodedSound {
    std::vector<std::int16_t> samples;  // interleaved, in the format asked for
    std::string error;                  // why the file cannot be used; empty when it can
    bool ok() const { return error.empty(); }
};

// Reads a WAV file (any encoding SDL decodes) and converts it to 16-bit
// samples in `format`. A file that is empty, truncated or not a WAV file is
// an error; a well-formed file without samples is not.
DecodedSound loadSound(const std::string& path, WavFormat format);

// The same in the file's own rate and channel count, which go to `format`.
DecodedSound loadSoundInItsFormat(const std::string& path, WavFormat& format);

}  // namespace partsong
