// The shell module's operations run headless against a fixture drive C: each changes the
// drive as a person would expect.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;

class ShellEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        drive_c_ = testing_support::CopyReadyDriveC();
        fs::create_directories(drive_c_ / "OBRAS" / "VIEJO");
        Write("LEEME.TXT", "leeme");
        Write("OBRAS/VIEJO/A.TXT", "a");
        Write("OBRAS/B.DAT", "bb");
    }
    // The run folders stay only when something failed, for a look at their capture.
    void TearDown() override {
        if (HasFailure()) return;
        std::error_code error;
        fs::remove_all(drive_c_, error);
        for (const fs::path& work : run_folders_) fs::remove_all(work, error);
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(drive_c_ / path, std::ios::binary) << text;
    }
    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Has(const std::string& path) { return fs::exists(drive_c_ / path); }

    RunResult Shell(const std::string& keys) {
        testing_support::RunOptions options;
        options.program = "etapa0";
        options.key_script = keys;
        options.drive_c = drive_c_;
        RunResult run = testing_support::RunHeadless(options);
        drive_a_ = run.capture_dir.parent_path() / "drive-a";
        run_folders_.push_back(run.capture_dir.parent_path());
        EXPECT_EQ(run.stderr_text.find("runtime error"), std::string::npos) << run.stderr_text;
        EXPECT_EQ(run.stderr_text.find("Sanitizer"), std::string::npos) << run.stderr_text;
        return run;
    }
    // Whether a snapshot, or any of a run's, shows `text` on one of its rows.
    static bool Shows(const testing_support::Snapshot& snapshot, const std::string& text) {
        for (const std::string& row : snapshot.text)
            if (row.find(text) != std::string::npos) return true;
        return false;
    }
    static bool Shows(const RunResult& run, const std::string& text) {
        for (const auto& snapshot : run.snapshots)
            if (Shows(snapshot, text)) return true;
        return false;
    }

    fs::path drive_c_, drive_a_;
    std::vector<fs::path> run_folders_;
};

TEST_F(ShellEndToEnd, FileOperations) {
    RunResult run = Shell("11c:\\leeme.txt\nobras\nx");
    EXPECT_EQ(Read(drive_c_ / "OBRAS/LEEME.TXT"), "leeme");
    EXPECT_TRUE(Shows(run, "1 archivo(s) copiado(s)"));

    Shell("12leeme.txt\nnuevo.txt\nx");
    EXPECT_TRUE(Has("NUEVO.TXT"));
    EXPECT_FALSE(Has("LEEME.TXT"));

    run = Shell("13nuevo.txt\nc:\\obras\\\nx");
    EXPECT_TRUE(Has("OBRAS/NUEVO.TXT"));
    EXPECT_TRUE(Shows(run, "C:\\NUEVO.TXT => C:\\OBRAS\\NUEVO.TXT [ok]"));

    // Copying onto an existing file asks; No keeps it.
    run = Shell("11c:\\obras\\b.dat\nc:\\obras\\nuevo.txt\nnx");
    EXPECT_EQ(Read(drive_c_ / "OBRAS/NUEVO.TXT"), "leeme");
    EXPECT_TRUE(Shows(run, "¿Sobrescribir C:\\OBRAS\\NUEVO.TXT (Sí/No/Todos)?"));

    Shell("14obras\\nuevo.txt\nx");
    EXPECT_FALSE(Has("OBRAS/NUEVO.TXT"));

    run = Shell("15a.txt\nc:\nx");
    EXPECT_TRUE(Shows(run, " Directorio de C:\\OBRAS\\VIEJO")) << run.capture_dir;
    EXPECT_TRUE(Shows(run, "Total de archivos listados:"));
}

TEST_F(ShellEndToEnd, EditMakesTheFileTypedAndTheCommandScreenGoesOn) {
    // F10 opens the Archivo menu where no Alt key can be typed; G saves, S leaves.
    RunResult run = Shell("16c:\\obras\\notas.txt\nAño 1{ENTER}línea{F10}g{F10}s{WAIT 1}x");
    std::ifstream in(drive_c_ / "OBRAS/NOTAS.TXT", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, "A\xA4o 1\r\nl\xA1nea");  // CP850
    EXPECT_TRUE(Shows(run, "Pulse cualquier tecla para volver a CampoMAX 1.0..."))
        << run.capture_dir;
}

TEST_F(ShellEndToEnd, DirectoryOperations) {
    RunResult run = Shell("21c:\\obras\nAx");
    EXPECT_TRUE(Shows(run, "[VIEJO]"));
    Shell("22c:\\obras\\nueva\nx");
    EXPECT_TRUE(fs::is_directory(drive_c_ / "OBRAS/NUEVA"));
    // Rename builds "move C:\OBRAS\VIEJO C:\OBRAS\NUEVO": the folder keeps its place and what
    // it holds.
    run = Shell("23C:\\OBRAS\\VIEJO\nNUEVO\nx");
    EXPECT_TRUE(Has("OBRAS/NUEVO/A.TXT")) << run.capture_dir;
    EXPECT_FALSE(Has("OBRAS/VIEJO"));
    EXPECT_FALSE(Has("NUEVO"));
    EXPECT_TRUE(Shows(run, "C:\\OBRAS\\VIEJO => C:\\OBRAS\\NUEVO [ok]")) << run.capture_dir;
    Shell("24c:\\obras\nsx");
    EXPECT_FALSE(Has("OBRAS"));
    EXPECT_TRUE(Has("LEEME.TXT"));
}

TEST_F(ShellEndToEnd, DiskOperationsOnDriveA) {
    // Format: the disk in the drive, confirmed, labelled, no other.
    RunResult run = Shell("31a:\nN\nsobra1\nnx");
    EXPECT_TRUE(Shows(run, "Formato completado.")) << run.capture_dir;
    char label[16] = {};
    ASSERT_GT(getxattr((drive_a_ / "DISCO1").c_str(), "user.DOSVOLUME", label, sizeof label), 0);
    EXPECT_STREQ(label, "OBRA1");
    run = Shell("33a:\nobra2\nx");
    // Format of the fixed drive is refused and drive C stays as it was.
    run = Shell("31c:\nIx");
    EXPECT_TRUE(Shows(run, "unidad fija C:"));
    EXPECT_TRUE(Has("LEEME.TXT"));
}

TEST_F(ShellEndToEnd, ClockAndDateMoveTheDosClockOnly) {
    // The frame's date (month first) follows the DOS clock once the date is set.
    RunResult run = Shell("42{WAIT 1}1\n2\n03\nx{WAIT 1}");
    EXPECT_FALSE(Shows(run.snapshots.front(), "02-01-2003"));
    EXPECT_TRUE(Shows(run.snapshots.back(), "02-01-2003")) << run.capture_dir;
    run = Shell("419\n5\n0\nx");
    EXPECT_EQ(run.exit_status, 3);
    run = Shell("425\n13\n99\n\nx");
    EXPECT_TRUE(Shows(run, "Fecha no válida"));
    run = Shell("41\n\n\n\nx");
    EXPECT_TRUE(Shows(run, "Hora no válida"));
}

TEST_F(ShellEndToEnd, FullShellIsAPromptUntilExit) {
    RunResult run = Shell("5cd obras\ndir /w\nexit\n{WAIT 1}");
    EXPECT_TRUE(Shows(run, "C:\\OBRAS>"));
    EXPECT_TRUE(Shows(run, "[VIEJO]"));
    EXPECT_TRUE(Shows(run, "1.- Operaciones con archivos."));  // back at the module menu
}

TEST_F(ShellEndToEnd, CaseTwinsAreTwoFilesAtThePromptAndNewNamesAre8Dot3) {
    Write("NOTAS.TXT", "mayusculas");
    Write("notas.txt", "minusculas");
    RunResult run = Shell(
        "5dir notas*.* /b\ncopy notas~1.txt informeanual.texto\ndel notas.txt\n"
        "exit\n{WAIT 1}");
    EXPECT_TRUE(Shows(run, "NOTAS~1.TXT")) << run.capture_dir;
    EXPECT_FALSE(Has("NOTAS.TXT"));
    EXPECT_EQ(Read(drive_c_ / "notas.txt"), "minusculas");
    EXPECT_EQ(Read(drive_c_ / "INFORMEA.TEX"), "minusculas") << run.capture_dir;
}

TEST_F(ShellEndToEnd, FullShellPromptKeepsTheLastLineAsItsTemplate) {
    // "rd" typed over the template's "md", F3 for the rest: the folder just made goes again.
    RunResult run = Shell("5md c:\\uno\nrd{F3}\nexit\n{WAIT 1}");
    EXPECT_TRUE(Shows(run, "C:\\>rd c:\\uno"));
    EXPECT_FALSE(Has("UNO"));
}

}  // namespace

namespace {

// Runs etapa0 with no drive settings at all, as a user's first start, and an empty key script.
int RunWithDefaultDrives(const fs::path& home, const char* xdg_data_home) {
    fs::path program = testing_support::BuildDir() / "bin" / "etapa0";
    pid_t child = fork();
    if (child == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        for (const char* name :
             {"CAMPO_DRIVE_A", "CAMPO_DRIVE_B", "CAMPO_DRIVE_C", "CAMPO_CAPTURE", "XDG_DATA_HOME"})
            unsetenv(name);
        if (xdg_data_home) setenv("XDG_DATA_HOME", xdg_data_home, 1);
        setenv("HOME", home.c_str(), 1);
        setenv("CAMPO_DISPLAY", "headless", 1);
        execl(program.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DefaultDriveC, IsLaidOutFromTheTemplateOnFirstUseWithItsAttributes) {
    fs::path home = fs::temp_directory_path() / ("campo-home-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    EXPECT_EQ(RunWithDefaultDrives(home, nullptr), 3);  // the key script ran out at the menu
    fs::path drive_c = home / ".local/share/campo/drive-c";
    EXPECT_TRUE(fs::exists(drive_c / "CAMPO/DATOS/ETAPA/ETAPA0.EXE"));
    char value[16] = {};
    ASSERT_GT(getxattr((drive_c / "CAMPO.INI").c_str(), "user.DOSATTRIB", value, sizeof value), 0);
    EXPECT_STREQ(value, "0x22");  // hidden again after the program read it
    // A second start uses the drive as it is now, not the template.
    std::ofstream(drive_c / "MIO.TXT") << "mio";
    EXPECT_EQ(RunWithDefaultDrives(home, nullptr), 3);
    EXPECT_TRUE(fs::exists(drive_c / "MIO.TXT"));

    fs::path xdg = home / "datos";
    EXPECT_EQ(RunWithDefaultDrives(home, xdg.c_str()), 3);
    EXPECT_TRUE(fs::exists(xdg / "campo/drive-c/CAMPO.INI"));
    fs::remove_all(home);
}

}  // namespace
