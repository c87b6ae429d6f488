#include "platform/sdl/SdlAudioEngine.h"

#include <SDL.h>

#include <string>

namespace partsong {
namespace {

void SDLCALL onCaptured(void* node, Uint8* stream, int bytes) {
    // Exactly the format asked for: SDL converts, as no change was allowed.
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * SdlAudioEngine::kChannels);
    static_cast<CaptureInputNode*>(node)->deliver(reinterpret_cast<const std::int16_t*>(stream), frames);
}

}  // namespace

SdlAudioEngine::SdlAudioEngine() : node(AudioFormat{kSampleRate, kChannels}) {}

SdlAudioEngine::~SdlAudioEngine() { stop(); }

std::optional<AudioError> SdlAudioEngine::open() {
    if (device != 0) return std::nullopt;
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "partsong");
    // SDL's own SIGINT and SIGTERM handlers turn Ctrl+C and `kill` into quit
    // events that nothing here reads; the app handles the signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Counted: the sound output may hold the subsystem too, on the same driver.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return AudioError{std::string("no capture device: ") + SDL_GetError()};

    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &onCaptured;
    wanted.userdata = &node;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
    if (device == 0) {
        AudioError error{std::string("no capture device: ") + SDL_GetError()};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    return std::nullopt;
}

void SdlAudioEngine::prepare() { (void)open(); }

std::optional<AudioError> SdlAudioEngine::startAndReturnError() {
    if (running) return std::nullopt;
    if (auto error = open()) return error;
    node.beginCapture();
    SDL_PauseAudioDevice(device, 0);
    running = true;
    return std::nullopt;
}

void SdlAudioEngine::stop() {
    running = false;
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace partsong
