// The layer's outside contract, through a whole program run headless.

#include <gtest/gtest.h>

#include <fstream>

#include "console/program_file.h"
#include "tests/support/headless_run.h"

namespace {

using namespace testing_support;

RunResult RunProbe(const std::string& keys, std::filesystem::path drive = {}) {
    RunOptions options;
    options.program = "tests/probe-bin/layer-probe";
    options.key_script = keys;
    options.drive_c = drive;
    return RunHeadless(options);
}

std::vector<std::string> EventNames(const RunResult& run) {
    std::vector<std::string> names;
    for (const Event& event : run.events)
        names.push_back(event.name + (event.args.empty() ? "" : " " + event.args));
    return names;
}

TEST(LayerProbe, EventsOfARunThatEndsNormally) {
    RunResult run = RunProbe("n{WAIT 3}hola\n{ENTER}");
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    std::vector<std::string> expected = {"START",
                                         "RUN attrib -h c:\\campo.ini",
                                         "RUN attrib +h c:\\campo.ini",
                                         "MODE 9",
                                         "SNAPSHOT 0001",
                                         "BEEP",
                                         "SNAPSHOT 0002",
                                         "SNAPSHOT 0003",
                                         "RUN hola",
                                         "SNAPSHOT 0004",
                                         "END 0"};
    EXPECT_EQ(EventNames(run), expected);
    ASSERT_EQ(run.snapshots.size(), 4u);
    const Snapshot& notice = run.snapshots[1];
    EXPECT_EQ(notice.TextAt(23, 33, 16), "Opción no válida");
    EXPECT_EQ(notice.ForegroundAt(23, 33), 'd');
    EXPECT_EQ(run.snapshots[2].TextAt(23, 33, 16), std::string(16, ' '));  // wiped after a second
    EXPECT_EQ(run.snapshots[3].TextAt(10, 10, 4), "HOLA");
}

TEST(LayerProbe, TheFrameStandsWhereItBelongs) {
    RunResult run = RunProbe("");
    EXPECT_EQ(run.exit_status, 3);
    ASSERT_FALSE(run.snapshots.empty());
    const Snapshot& s = run.snapshots[0];
    EXPECT_EQ(s.mode, 9);
    EXPECT_EQ(s.TextAt(1, 1, 3), " ┌─");
    EXPECT_EQ(s.CharAt(1, 79), "┐");
    EXPECT_EQ(s.CharAt(2, 2), "│");
    EXPECT_EQ(s.TextAt(2, 4, 13), "CampoMAX  1.0");
    EXPECT_EQ(s.TextAt(2, 18, 11), "/ Módulo 0:");
    EXPECT_EQ(s.TextAt(2, 30, 6), "Prueba");
    EXPECT_EQ(s.TextAt(2, 68, 10), "12-25-1999");
    EXPECT_EQ(s.CharAt(3, 2), "├");
    EXPECT_EQ(s.CharAt(3, 40), "─");
    EXPECT_EQ(s.CharAt(3, 79), "┤");
    EXPECT_EQ(s.CharAt(22, 26), "┬");
    EXPECT_EQ(s.CharAt(23, 26), "│");
    EXPECT_EQ(s.CharAt(23, 56), "│");
    EXPECT_EQ(s.CharAt(25, 26), "┴");
    EXPECT_EQ(s.CharAt(25, 2), "└");
    EXPECT_EQ(s.CharAt(25, 79), "┘");
    EXPECT_EQ(s.ForegroundAt(2, 4), 'e');
    EXPECT_EQ(s.ForegroundAt(2, 18), 'b');
    EXPECT_EQ(s.ForegroundAt(2, 68), '7');
    EXPECT_EQ(s.ForegroundAt(1, 2), '.');
}

TEST(LayerProbe, ATrappedKeyLeavesTheScreenForItsHandler) {
    RunResult run = RunProbe("{F2}{F2}q{ENTER}");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.LastSnapshot().TextAt(12, 30, 10), "F2 pulsada");
    EXPECT_TRUE(run.EventsNamed("RUN").size() == 2u);  // only the installation file's two
}

TEST(LayerProbe, AChainRunsTheProgramFileFromItsBeginningAndSnapshotsGoOn) {
    std::filesystem::path drive = CopyReadyDriveC();
    std::ofstream(drive / "CAMPO" / "PROBE.EXE", std::ios::binary)
        << console::ProgramFileContents("layer-probe");
    // The program file names a program of the running one's folder: build/tests/probe-bin.
    RunResult run = RunProbe("c{F2}{ENTER}q", drive);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    auto chains = run.EventsNamed("CHAIN");
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0].args, "C:\\CAMPO\\PROBE.EXE");
    EXPECT_EQ(run.EventsNamed("START").size(), 2u);
    EXPECT_EQ(run.EventsNamed("RUN").size(), 4u);  // the second program read the file again
    EXPECT_EQ(run.LastSnapshot().TextAt(12, 30, 10), "F2 pulsada");
}

TEST(LayerProbe, AMissingProgramFileGivesTheErrorReportNamingIt) {
    std::filesystem::path drive = CopyReadyDriveC();
    RunResult run = RunProbe("c", drive);
    EXPECT_EQ(run.exit_status, 1);
    auto errors = run.EventsNamed("ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].args.find("C:\\CAMPO\\PROBE.EXE"), std::string::npos) << errors[0].args;
    EXPECT_NE(run.stderr_text.find("C:\\CAMPO\\PROBE.EXE"), std::string::npos);
    EXPECT_TRUE(run.EventsNamed("CHAIN").empty());
    EXPECT_EQ(run.events.back().name, "END");
    EXPECT_EQ(run.events.back().args, "1");
}

// A program file leads only into the suite's own program folder, the one that holds the folder
// marker: a host program there by another name, or the running program's folder without the
// marker, gets the error report and nothing is started.
TEST(LayerProbe, ProgramsStartOnlyFromTheSuitesProgramFolder) {
    const std::filesystem::path unmarked = TemporaryFolder("campo-unmarked");
    std::filesystem::copy_file(BuildDir() / "tests" / "probe-bin" / "layer-probe",
                               unmarked / "layer-probe");
    const struct {
        const char* program;       // the probe that runs
        const char* names;         // what its program file names
        const char* report_tells;  // in the error report
    } cases[] = {
        {"tests/probe-bin/layer-probe", "sh", "falta el programa"},
        {"tests/probe-bin/layer-probe", "campo-program-folder", "falta el programa"},
        {"", "layer-probe", "carpeta de programas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        std::filesystem::path drive = CopyReadyDriveC();
        std::ofstream(drive / "CAMPO" / "PROBE.EXE", std::ios::binary)
            << console::ProgramFileContents(c.names);
        RunOptions options;
        options.program = *c.program ? c.program : (unmarked / "layer-probe").string();
        options.key_script = "c";
        options.drive_c = drive;
        RunResult run = RunHeadless(options);
        EXPECT_EQ(run.exit_status, 1);
        auto errors = run.EventsNamed("ERROR");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].args.find(c.report_tells), std::string::npos) << errors[0].args;
        EXPECT_TRUE(run.EventsNamed("CHAIN").empty());
        EXPECT_EQ(run.EventsNamed("START").size(), 1u);
    }
}

}  // namespace
