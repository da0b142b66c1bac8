#include "tools/golden/screen_diff.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cp850/cp850.h"

namespace golden {

namespace {

// The characters of a UTF-8 line, one string each, so that carets line up with cells.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    for (size_t i = 0; i < line.size();) {
        uint8_t lead = uint8_t(line[i]);
        // A byte that can't lead a sequence is a cell of its own.
        size_t length = std::max<size_t>(1, cp850::Utf8SequenceLength(lead));
        cells.push_back(line.substr(i, length));
        i += length;
    }
    return cells;
}

bool ReadRows(std::istream& in, int rows, std::vector<std::string>& out) {
    std::string line;
    for (int i = 0; i < rows; ++i) {
        if (!std::getline(in, line)) return false;
        out.push_back(line);
    }
    return true;
}

void DiffLayer(const char* layer, const std::vector<std::string>& expected,
               const std::vector<std::string>& actual, std::ostringstream& out) {
    size_t rows = std::max(expected.size(), actual.size());
    for (size_t row = 0; row < rows; ++row) {
        std::string want = row < expected.size() ? expected[row] : "";
        std::string got = row < actual.size() ? actual[row] : "";
        if (want == got) continue;
        std::vector<std::string> want_cells = Cells(want), got_cells = Cells(got);
        std::string carets;
        for (size_t c = 0; c < std::max(want_cells.size(), got_cells.size()); ++c) {
            bool same =
                c < want_cells.size() && c < got_cells.size() && want_cells[c] == got_cells[c];
            carets += same ? ' ' : '^';
        }
        out << "row " << row + 1 << ", " << layer << ":\n"
            << "  expected |" << want << "|\n"
            << "  actual   |" << got << "|\n"
            << "            " << carets << "\n";
    }
}

}  // namespace

std::optional<ScreenText> ReadScreenText(const std::filesystem::path& file) {
    std::ifstream in(file);
    ScreenText screen;
    if (!std::getline(in, screen.header)) return std::nullopt;
    std::istringstream fields(screen.header);
    std::string mode_word, rows_word;
    int mode = 0, rows = 0;
    fields >> mode_word >> mode >> rows_word >> rows;
    if (mode_word != "mode" || rows_word != "rows" || rows <= 0 || rows > 60) return std::nullopt;
    std::string separator;
    if (!ReadRows(in, rows, screen.text) || !std::getline(in, separator) ||
        !ReadRows(in, rows, screen.foreground) || !std::getline(in, separator) ||
        !ReadRows(in, rows, screen.background))
        return std::nullopt;
    return screen;
}

std::string DiffScreens(const ScreenText& expected, const ScreenText& actual) {
    std::ostringstream out;
    if (expected.header != actual.header)
        out << "header: expected \"" << expected.header << "\", actual \"" << actual.header
            << "\"\n";
    DiffLayer("text", expected.text, actual.text, out);
    DiffLayer("foreground", expected.foreground, actual.foreground, out);
    DiffLayer("background", expected.background, actual.background, out);
    return out.str();
}

}  // namespace golden
