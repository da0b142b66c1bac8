// A damaged installation file c:\campo.ini met by the main menu when it starts the shell module
// (key 0): missing, empty, binary, one huge line, or without CR LF. A file that can't give an
// installation directory ends the program with a clear message and exit status 1; one that
// can starts the module. The file itself is never changed.

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <fstream>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;

struct IniCase {
    std::string name;
    std::optional<std::string> contents;  // nothing: no file at all
    bool starts_module;
    std::string message = {};  // part of the error report (UTF-8)
};

std::string Binary() {
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int c = 0; c < 256; ++c) bytes += char(c);
    return bytes;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DamagedInstallationFile, EachEndsWithAClearMessageOrStartsTheModule) {
    const IniCase cases[] = {
        {"missing", std::nullopt, false, "No se encontró el archivo"},
        {"empty", "", false, "Lectura más allá del final del archivo C:\\CAMPO.INI"},
        {"only a Ctrl+Z", "\x1a", false, "Lectura más allá del final del archivo C:\\CAMPO.INI"},
        {"binary", Binary(), false, "No se puede iniciar el programa"},
        {"one huge line", "C:\\" + std::string(1 << 20, 'A') + "\\", false,
         "No se puede iniciar el programa"},
        {"a line too long for any folder", "C:\\CAMPO\\" + std::string(300, 'B') + "\\", false,
         "No se puede iniciar el programa"},
        {"no CR LF", "C:\\CAMPO\\", true},
        {"LF alone", "C:\\CAMPO\\\nsegunda\n", true},
        {"CR alone", "C:\\CAMPO\\\rsegunda", true},
    };
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path drive_c = testing_support::CopyReadyDriveC();
        fs::path ini = drive_c / "CAMPO.INI";
        fs::remove(ini);
        if (c.contents) {
            std::ofstream(ini, std::ios::binary) << *c.contents;
            setxattr(ini.c_str(), "user.DOSATTRIB", "0x22", 4, 0);
        }
        RunResult run = testing_support::RunHeadless(
            {.program = "etapa-1", .key_script = "x0", .drive_c = drive_c});
        if (c.starts_module) {
            EXPECT_EQ(run.exit_status, 3) << run.stderr_text;
            EXPECT_EQ(run.EventsNamed("CHAIN").size(), 1u);
        } else {
            EXPECT_EQ(run.exit_status, 1) << run.stderr_text.substr(0, 400);
            EXPECT_TRUE(run.EventsNamed("CHAIN").empty());
            auto errors = run.EventsNamed("ERROR");
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].args.find(c.message), std::string::npos)
                << errors[0].args.substr(0, 400);
            EXPECT_LT(errors[0].args.size(), 1000u) << "the message stays readable";
        }
        if (c.contents)
            EXPECT_TRUE(ReadAll(ini) == *c.contents) << "the file is as it was";
        else
            EXPECT_FALSE(fs::exists(ini)) << "a missing file isn't made";
    }
}

}  // namespace

namespace {

TEST(DamagedInstallationFile, OneTooLargeToReadOrAFolderInItsPlaceIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"larger than any installation file", "es demasiado grande"},
        {"a folder", "No se encontró el archivo"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        fs::path drive_c = testing_support::CopyReadyDriveC();
        fs::path ini = drive_c / "CAMPO.INI";
        fs::remove(ini);
        const bool folder = std::string_view(name) == "a folder";
        const uintmax_t size = uintmax_t(80) << 20;  // sparse: no time spent writing it
        if (folder) {
            fs::create_directory(ini);
        } else {
            std::ofstream(ini, std::ios::binary) << "C:\\CAMPO\\\r\n";
            fs::resize_file(ini, size);
        }
        RunResult run = testing_support::RunHeadless(
            {.program = "etapa-1", .key_script = "x0", .drive_c = drive_c});
        EXPECT_EQ(run.exit_status, 1) << run.stderr_text.substr(0, 400);
        auto errors = run.EventsNamed("ERROR");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].args.find(message), std::string::npos) << errors[0].args;
        if (folder)
            EXPECT_TRUE(fs::is_directory(ini));
        else
            EXPECT_EQ(fs::file_size(ini), size);
    }
}

}  // namespace
