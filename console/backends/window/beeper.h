#pragma once
// The bell: a short square-wave tone, as the PC speaker gives it, through SDL audio. The audio
// device is opened at the first beep, so a program that never beeps never touches the sound
// system; where no device can be opened the bell stays silent.

#include <SDL_audio.h>

namespace console::window {

class Beeper {
public:
    Beeper() = default;
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;
    ~Beeper();
    void Beep();

private:
    bool Open();
    SDL_AudioDeviceID device_ = 0;
    int sample_rate_ = 0;
    bool unavailable_ = false;
};

}  // namespace console::window
