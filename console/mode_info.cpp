#include <stdexcept>

#include "console/backend.h"

namespace console {

const ModeInfo& ModeInfoFor(int mode) {
    static const ModeInfo kMode9{9, 640, 350, 25, 80, 8, 14, 16};
    static const ModeInfo kMode12{12, 640, 480, 30, 80, 8, 16, 16};
    static const ModeInfo kMode13{13, 320, 200, 25, 40, 8, 8, 256};
    switch (mode) {
        case 9:
            return kMode9;
        case 12:
            return kMode12;
        case 13:
            return kMode13;
    }
    throw std::invalid_argument("screen mode");
}

}  // namespace console
