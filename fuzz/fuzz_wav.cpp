// libFuzzer target: any bytes as a sound file, through the WAV reader in the
// file's own format and converted to the render's. Checks that a sound that
// loads is whole frames, and that a failure says why.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sdl/SoundFile.h"
#include "render/Render.h"

namespace {

// The reader takes a path: one file in memory, rewritten for each input.
int memoryFile() {
    static const int fd = memfd_create("fuzz_wav", 0);
    return fd;
}

void check(const partsong::DecodedSound& sound, int channels) {
    if (!sound.ok() && !sound.samples.empty()) std::abort();
    if (sound.ok() && channels > 0 && sound.samples.size() % static_cast<std::size_t>(channels) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memoryFile();
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    partsong::WavFormat own{};
    const partsong::DecodedSound asItIs = partsong::loadSoundInItsFormat(path, own);
    check(asItIs, own.channels);
    if (asItIs.ok() && own.channels <= 0) std::abort();
    check(partsong::loadSound(path, partsong::kRenderFormat), partsong::kRenderFormat.channels);
    return 0;
}
