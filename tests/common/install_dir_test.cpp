// Reading the installation directory from the hidden file c:\campo.ini on a drive of our own.

#include "common/install_dir.h"

#include <sys/xattr.h>

#include <fstream>

#include "console/command_runner.h"
#include "dos/interpreter.h"
#include "tests/console/console_fixture.h"

namespace {

namespace fs = std::filesystem;

// The drive map is set up from the environment once per process: give it our drive C first.
const fs::path& DriveC() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("campo-ini-test-" + std::to_string(getpid()));
        fs::remove_all(f);
        fs::create_directories(f);
        setenv("CAMPO_DRIVE_C", f.c_str(), 1);
        return f;
    }();
    return folder;
}

class InstallDirTest : public ConsoleTest {
protected:
    void SetUp() override {
        DriveC();
        Start();
        console::SetCommandRunner(dos::RunCommandLine);
    }
    void WriteIni(const std::string& contents) {
        fs::remove(DriveC() / "CAMPO.INI");
        std::ofstream(DriveC() / "CAMPO.INI", std::ios::binary) << contents;
        setxattr((DriveC() / "CAMPO.INI").c_str(), "user.DOSATTRIB", "0x22", 4, 0);
    }
    bool Hidden() {
        char value[16] = {};
        ssize_t n =
            getxattr((DriveC() / "CAMPO.INI").c_str(), "user.DOSATTRIB", value, sizeof value - 1);
        return n > 0 && (std::strtol(value, nullptr, 16) & 2);
    }
};

TEST_F(InstallDirTest, FirstFieldOfTheFirstLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\CAMPO\\\r\nsecond line\r\n", "C:\\CAMPO\\"},
        {"D:\\SUITE\\,other,fields\r\n", "D:\\SUITE\\"},  // a comma ends the field
        {"\r\nC:\\CAMPO\\\r\n", ""},                      // an empty first line
        {"C:\\CAMPO\r\n", "C:\\CAMPO"},                   // no final backslash: used as it is
        {"C:\\UNIX\\\n", "C:\\UNIX\\"},                   // LF alone ends a line too
        {"C:\\NOEOL\\", "C:\\NOEOL\\"},
    };
    for (const auto& [contents, expected] : cases) {
        WriteIni(contents);
        ReadInstallDir();
        EXPECT_EQ(InstallDir, expected) << contents;
        EXPECT_TRUE(Hidden()) << "the file is hidden again afterwards";
    }
}

TEST_F(InstallDirTest, AnEditBetweenTwoReadsIsSeenByTheNext) {
    WriteIni("C:\\ONE\\\r\n");
    ReadInstallDir();
    EXPECT_EQ(InstallDir, "C:\\ONE\\");
    WriteIni("C:\\TWO\\\r\n");
    ReadInstallDir();
    EXPECT_EQ(InstallDir, "C:\\TWO\\");
}

TEST_F(InstallDirTest, AMissingFileEndsTheProgramWithTheErrorReport) {
    fs::remove(DriveC() / "CAMPO.INI");
    try {
        ReadInstallDir();
        FAIL();
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.kind, console::ExitKind::Error);
        EXPECT_EQ(ended.status, 1);
    }
}

TEST_F(InstallDirTest, AnEmptyFileCantBeReadAndIsLeftVisible) {
    WriteIni("");
    EXPECT_THROW(ReadInstallDir(), ProgramEnded);
    EXPECT_FALSE(Hidden());
}

}  // namespace
