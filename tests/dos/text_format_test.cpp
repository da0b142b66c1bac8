// Messages broken into screen lines between words.

#include "dos/text_format.h"

#include <gtest/gtest.h>

namespace {

TEST(WrapWords, BreaksBetweenWordsAndCutsOnlyAWordLongerThanALine) {
    struct Case {
        const char* text;
        size_t width;
        const char* wrapped;
    } cases[] = {
        {"Acceso denegado - C:\\X.TXT", 80, "Acceso denegado - C:\\X.TXT"},
        {"aaa bbb ccc", 7, "aaa bbb\nccc"},
        {"aaa bbb ccc", 8, "aaa bbb\nccc"},
        {"aaa  bbb", 4, "aaa\nbbb"},
        {"aaaaaaaaaa", 4, "aaaa\naaaa\naa"},
        {"uno\ndos tres", 5, "uno\ndos\ntres"},
        {"No se encontró la ruta - C:\\AAAAAAAA\\BBBBBBBB", 30,
         "No se encontró la ruta -\nC:\\AAAAAAAA\\BBBBBBBB"},
        {"", 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::WrapWords(c.text, c.width), c.wrapped) << c.text;
}

}  // namespace
