#include "console/backends/window/beeper.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace console::window {

namespace {

constexpr int kToneHertz = 800;
constexpr double kToneSeconds = 0.25;
constexpr int16_t kAmplitude = 6000;  // well below full scale: a bell, not a blast

// Where no sound card exists, ALSA writes a dozen lines of complaints to stderr while SDL looks
// for one; the bell is then simply silent, so they are kept off the person's terminal.
class StderrSilenced {
public:
    StderrSilenced() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
        if (null_fd >= 0) close(null_fd);
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;
    ~StderrSilenced() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_ = -1;
};

}  // namespace

Beeper::~Beeper() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool Beeper::Open() {
    if (device_) return true;
    if (unavailable_) return false;
    StderrSilenced quiet;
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
