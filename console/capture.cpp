#include "console/capture.h"

#include <cstdio>
#include <fstream>
#include <regex>

#include "console/cell_classifier.h"
#include "cp850/cp850.h"

namespace console {

void Capture::Open(const std::filesystem::path& folder, const std::string& program_name) {
    Close();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    folder_ = folder;
    program_ = program_name;
    const std::regex snapshot_name(R"((\d{4})\.txt)");
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::smatch match;
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, snapshot_name))
            next_number_ = std::max(next_number_, std::stoi(match[1]) + 1);
    }
    events_ = std::fopen((folder / "events.log").c_str(), "ae");
    open_ = events_ != nullptr;
    if (!open_) std::fprintf(stderr, "CAMPO_CAPTURE: no se puede escribir en %s\n", folder.c_str());
}

void Capture::Close() {
    if (events_) std::fclose(events_);
    events_ = nullptr;
    open_ = false;
    next_number_ = 1;
    last_generation_ = 0;
}

void Capture::Event(const std::string& name, const std::string& args_utf8) {
    if (!open_) return;
    std::string line = program_ + ' ' + name;
    if (!args_utf8.empty()) line += ' ' + args_utf8;
    line += '\n';
    std::fputs(line.c_str(), events_);
    std::fflush(events_);
}

void Capture::Snapshot(const ScreenView& view, uint64_t generation, bool force) {
    if (!open_ || (!force && generation == last_generation_)) return;
    last_generation_ = generation;
    char number[16];
    std::snprintf(number, sizeof number, "%04d", next_number_++);
    std::ofstream text(folder_ / (std::string(number) + ".txt"), std::ios::binary);
    text << SnapshotText(view);
    WriteIndexedPng(folder_ / (std::string(number) + ".png"), view);
    Event("SNAPSHOT", number);
}

namespace {

char ColourDigit(const Cell& cell, bool foreground) {
    if (!cell.has_text) return '.';
    int colour = foreground ? cell.foreground : cell.background;
    return colour > 15 ? '*' : "0123456789abcdef"[colour];
}

}  // namespace

std::string SnapshotText(const ScreenView& view) {
    const ModeInfo& mode = *view.mode;
    std::string out = "mode " + std::to_string(mode.mode) + " rows " + std::to_string(mode.rows) +
                      " cols " + std::to_string(mode.columns) + "\n";
    for (int row = 1; row <= mode.rows; ++row) {
        for (int column = 1; column <= mode.columns; ++column) {
            const Cell& cell = view.CellAt(row, column);
            char32_t shown = cell.has_text ? cp850::GlyphToUnicode(cell.character)
                                           : ClassifyCell(view, row, column);
            if (cell.has_text && (cell.character == 0 || cell.character == 0xFF)) shown = U' ';
            cp850::AppendUtf8(out, shown);
        }
        out += '\n';
    }
    for (bool foreground : {true, false}) {
        out += '\n';
        for (int row = 1; row <= mode.rows; ++row) {
            for (int column = 1; column <= mode.columns; ++column)
                out += ColourDigit(view.CellAt(row, column), foreground);
            out += '\n';
        }
    }
    return out;
}

}  // namespace console
