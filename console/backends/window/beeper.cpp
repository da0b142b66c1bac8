#include "console/backends/window/beeper.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace console::window {

namespace {

constexpr int kToneHertz = 800;
constexpr double kToneSeconds = 0.25;
constexpr int16_t kAmplitude = 6000;  // well below full scale: a bell, not a blast

}  // namespace

Beeper::~Beeper() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool Beeper::Open() {
    if (device_) return true;
    if (unavailable_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        unavailable_ = true;
        return false;
    }
    SDL_AudioSpec wanted{}, got{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (!device_) {
        unavailable_ = true;
        return false;
    }
    sample_rate_ = got.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Beeper::Beep() {
    if (!Open()) return;
    // A bell rung while one still sounds replaces it instead of piling up.
    SDL_ClearQueuedAudio(device_);
    const int samples = int(sample_rate_ * kToneSeconds);
    const int half_period = std::max(1, sample_rate_ / (2 * kToneHertz));
    std::vector<int16_t> tone(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        tone[size_t(i)] = (i / half_period) % 2 ? kAmplitude : int16_t(-kAmplitude);
    SDL_QueueAudio(device_, tone.data(), Uint32(tone.size() * sizeof(int16_t)));
}

}  // namespace console::window
