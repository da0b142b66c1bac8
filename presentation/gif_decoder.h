#pragma once
// The picture decoder: the first image of a GIF file, drawn straight into the 320×200 frame
// buffer after the file's global colour table has been loaded into the DAC. It accepts a strict
// subset of the format and refuses three things (an aspect ratio, a block it doesn't know, a
// local colour table) before anything is drawn or loaded.

#include <cstdint>
#include <span>
#include <string_view>

#include "presentation/vga_target.h"

enum class GifOutcome {
    // The picture is drawn, wholly or as far as its data allowed.
    EndCode,           // the end code came
    ScreenFilled,      // a row started below the last screen row, with no rows to come above
    ImageFilled,       // the image's last row was complete and more data than it holds came
    BadCode,           // a code above the next free code
    DataEnded,         // the file ended, or a sub-block of length 0 came, before the end code
    StringTooLong,     // a string longer than the pixel stack: a damaged table
    PixelBudgetSpent,  // far more pixels than any screen needs; the data can't be sound
    CodeSizeTooLarge,  // a minimum code size above 11: palette and background only
    HeaderEnded,       // the file ended before its image data: nothing drawn
    NoFrameBuffer,     // the screen is smaller than 320×200: palette and background only
    // Refusals: nothing is drawn or loaded, and the program ends with the message.
    BadScreenDescriptor,
    UnknownExtensionType,
    LocalColormap,
};

[[nodiscard]] constexpr bool IsRefusal(GifOutcome outcome) {
    return outcome == GifOutcome::BadScreenDescriptor ||
           outcome == GifOutcome::UnknownExtensionType || outcome == GifOutcome::LocalColormap;
}

// The message of a refusal; empty for the other outcomes.
[[nodiscard]] std::string_view RefusalMessage(GifOutcome outcome);

// Decodes the file's bytes onto the target. Reads nothing outside `file`, whatever it holds.
[[nodiscard]] GifOutcome DecodeGifPicture(std::span<const uint8_t> file, VgaTarget& vga);
