#pragma once
// Wuffs's GIF decoder as one side of the picture benchmark: built only when the build is given
// the single-file C release of Wuffs (see CMakeLists.txt beside this file).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class WuffsGifSide {
public:
    WuffsGifSide();
    ~WuffsGifSide();
    // Decodes the first frame into an index buffer of the file's logical screen size; false when
    // Wuffs refuses the file.
    bool Decode(std::span<const uint8_t> file);

private:
    struct Buffers;
    std::unique_ptr<Buffers> buffers_;
};
