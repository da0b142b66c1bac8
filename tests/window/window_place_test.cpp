#include "console/backends/window/window_place.h"

#include <gtest/gtest.h>

namespace console::window {
namespace {

TEST(WindowPlace, GoesThroughTheVariableUnchanged) {
    for (WindowPlace place :
         {WindowPlace{10, 20, 640, 480, false}, WindowPlace{-1280, 0, 1280, 960, true},
          WindowPlace{0, 0, 64, 64, false}}) {
        std::optional<WindowPlace> back = ParseWindowPlace(FormatWindowPlace(place));
        ASSERT_TRUE(back) << FormatWindowPlace(place);
        EXPECT_EQ(*back, place);
    }
    EXPECT_EQ(FormatWindowPlace({10, 20, 640, 480, true}), "10,20,640,480,1");
}

TEST(WindowPlace, RefusesAnythingMalformedOrUnreasonable) {
    for (const char* text :
         {"", "1,2,3,4", "10,20,640,480,1,9", "10,20,640,480,2", "10,20,640,480,", "a,20,640,480,0",
          "10, 20,640,480,0", "10,20,640x480,0", "10,20,0,480,0", "10,20,640,-480,0",
          "10,20,99999,480,0", "999999999,0,640,480,0", "10,20,640,480,0\n",
          "99999999999999999999,0,640,480,0"})
        EXPECT_FALSE(ParseWindowPlace(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace console::window
