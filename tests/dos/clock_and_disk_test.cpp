// Time and date texts, removable disks (format, diskcopy, label), fixed drives refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>

#include "cp850/cp850.h"
#include "dos/clock_text.h"
#include "dos/volume.h"
#include "dos_fixture.h"
#include "drives/staged_file.h"

namespace {

TEST(ClockText, TimesTakeMissingPartsAsZeroAndCheckRanges) {
    struct Case {
        const char* text;
        bool valid;
        int hour = 0, minute = 0, second = 0, hundredths = 0;
    } cases[] = {
        {"9:5:0", true, 9, 5, 0, 0},
        {"9", true, 9, 0, 0, 0},
        {"23:59:59", true, 23, 59, 59, 0},
        {"14:30", true, 14, 30, 0, 0},
        {"1:2:3,5", true, 1, 2, 3, 50},
        {" 7:08 ", true, 7, 8, 0, 0},
        {"25:0:0", false},
        {"9:60", false},
        {"9:5:61", false},
        {"::", false},
        {"", false},
        {"a:b:c", false},
        {"9:5:0:1", false},
        {"123", false},
        {"9,5", false},
    };
    for (const Case& c : cases) {
        auto time = dos::ParseTime(c.text);
        ASSERT_EQ(time.has_value(), c.valid) << c.text;
        if (!time) continue;
        EXPECT_EQ(time->hour, c.hour) << c.text;
        EXPECT_EQ(time->minute, c.minute) << c.text;
        EXPECT_EQ(time->second, c.second) << c.text;
        EXPECT_EQ(time->hundredths, c.hundredths) << c.text;
    }
}

TEST(ClockText, DatesTakeTwoDigitYearsAndCheckDaysOfTheMonth) {
    struct Case {
        const char* text;
        bool valid;
        int year = 0, month = 0, day = 0;
    } cases[] = {
        {"25-12-99", true, 1999, 12, 25},
        {"25/12/1999", true, 1999, 12, 25},
        {"1.1.00", true, 2000, 1, 1},
        {"29-2-2000", true, 2000, 2, 29},
        {"29-02-24", true, 2024, 2, 29},
        {"31-12-79", true, 2079, 12, 31},
        {"1-1-80", true, 1980, 1, 1},
        {"29-2-1900", false},
        {"29-2-23", false},
        {"31-4-99", false},
        {"0-1-99", false},
        {"1-13-99", false},
        {"--", false},
        {"25-diciembre-99", false},
        {"1-1-1979", false},
        {"1-1-999", false},
        {"25-12", false},
    };
    for (const Case& c : cases) {
        auto date = dos::ParseDate(c.text);
        ASSERT_EQ(date.has_value(), c.valid) << c.text;
        if (!date) continue;
        EXPECT_EQ(date->year, c.year) << c.text;
        EXPECT_EQ(date->month, c.month) << c.text;
        EXPECT_EQ(date->day, c.day) << c.text;
    }
    EXPECT_EQ(cp850::ToUtf8(dos::DateText({2026, 12, 23})), "mié 23/12/2026");
    EXPECT_EQ(dos::DateText({1999, 12, 25}), "sáb 25/12/1999"_cp850);
}

using ClockCommands = DosTest;

TEST_F(ClockCommands, TimeAndDateShowAskAndSetTheDosClock) {
    EXPECT_EQ(Run("time 9:5:0"), "");
    EXPECT_EQ(clock_.time.hour, 9);
    EXPECT_EQ(clock_.time.minute, 5);
    terminal_.Type("10\n");
    EXPECT_EQ(cp850::ToUtf8(Run("time 25:0:0")), "Hora no válida\nEscriba la nueva hora: 10\n");
    EXPECT_EQ(clock_.time.hour, 10);
    terminal_.Type("\n");
    EXPECT_EQ(cp850::ToUtf8(Run("time")),
              "La hora actual es 10:00:00,00\nEscriba la nueva hora: \n");
    EXPECT_EQ(clock_.time.hour, 10);

    terminal_.Type("\n");
    EXPECT_EQ(cp850::ToUtf8(Run("date")),
              "La fecha actual es mié 23/12/2026\nEscriba la nueva fecha (dd-mm-aa): \n");
    terminal_.Type("1-3-24\n");
    EXPECT_EQ(cp850::ToUtf8(Run("date 29-2-23")),
              "Fecha no válida\nEscriba la nueva fecha (dd-mm-aa): 1-3-24\n");
    EXPECT_EQ(clock_.date.year, 2024);
    EXPECT_EQ(clock_.date.month, 3);
    EXPECT_EQ(Run("date 25-12-99"), "");
    EXPECT_EQ(clock_.date.year, 1999);
    EXPECT_FALSE(terminal_.ran_out);
}

// The DOS clock holds 1980 to 2099: a date beyond is refused with the range, and the clock
// stays; a clock that stands outside the range (set from outside) still shows its day name.
TEST_F(ClockCommands, DateKeepsTheClockWithinTheYearsDosCanHold) {
    for (const char* line :
         {"date 1-1-1979", "date 31-12-1979", "date 1-1-2100", "date 1-1-9999"}) {
        SCOPED_TRACE(line);
        terminal_.Type("\n");
        EXPECT_EQ(cp850::ToUtf8(Run(line)),
                  "La fecha debe estar entre el 1-1-1980 y el 31-12-2099\n"
                  "Escriba la nueva fecha (dd-mm-aa): \n");
        EXPECT_EQ(clock_.date.year, 2026);
    }
    EXPECT_EQ(Run("date 31-12-2099"), "");
    EXPECT_EQ(clock_.date.year, 2099);
    for (int year : {INT_MIN, -2000000000, -1, 0, 1979, 2100, INT_MAX})
        for (int month = 1; month <= 12; ++month) {
            int day_name = dos::WeekDay({year, month, 1});
            EXPECT_TRUE(day_name >= 0 && day_name <= 6) << year << "-" << month;
        }
    EXPECT_EQ(dos::WeekDay({-1, 1, 1}), dos::WeekDay({-1, 1, 8}));
}

class DiskTest : public DosTest {
protected:
    std::filesystem::path Disk(const std::string& name) const { return root_ / "a" / name; }
    std::string Label(const std::string& disk) const {
        auto volume = dos::ReadVolume(*drives_, 'A');
        return volume ? cp850::ToUtf8(volume->label) : "?";
    }
};

TEST_F(DiskTest, ARemovableDiskHoldsAFloppysWorthAndWhatDoesNotFitIsRefusedWhole) {
    MakeFile("GRANDE.DAT", std::string(1000000, 'g'));  // 1.000.448 bytes in clusters
    MakeFile("MEDIO.DAT", std::string(457216, 'm'));    // exactly what is left then
    MakeFile("OTRO.DAT", std::string(600, 'o'));
    EXPECT_NE(Run("vol a:").find("      1.457.664 bytes de espacio total en disco\n"
                                 "      1.457.664 bytes disponibles en el disco\n"),
              std::string::npos);
    EXPECT_NE(Run("copy grande.dat a:").find("1 archivo(s) copiado(s)"), std::string::npos);
    EXPECT_NE(Run("dir a:").find("        457.216 bytes libres"), std::string::npos);
    auto disk_entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(drives_->DriveRoot('A')))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    struct Refused {
        const char* line;
        const char* printed;
    } refused[] = {
        {"copy grande.dat a:\\copia.dat", "Disco lleno - A:\\COPIA.DAT\n        0 archivo(s)"},
        {"copy medio.dat+otro.dat a:\\junto.dat", "Disco lleno - A:\\JUNTO.DAT"},
        {"move otro.dat a:", "Disco lleno"},
    };
    ASSERT_NE(Run("copy medio.dat a:").find("1 archivo(s) copiado(s)"), std::string::npos);
    EXPECT_NE(Run("dir a:").find("              0 bytes libres"), std::string::npos);
    for (const Refused& r : refused) {
        EXPECT_NE(Run(r.line).find(r.printed), std::string::npos) << r.line << "\n"
                                                                  << terminal_.output;
        EXPECT_EQ(last_status_, 1) << r.line;
        EXPECT_EQ(disk_entries(), (std::vector<std::string>{"GRANDE.DAT", "MEDIO.DAT"})) << r.line;
    }
    EXPECT_TRUE(Exists("OTRO.DAT")) << "a move that does not fit keeps its source";
    EXPECT_NE(Run("echo x > a:\\nota.txt").find("Disco lleno - A:\\NOTA.TXT"), std::string::npos);
    EXPECT_NE(Run("md a:\\nueva").find("No se puede crear el directorio - A:\\NUEVA"),
              std::string::npos);
    EXPECT_EQ(disk_entries(), (std::vector<std::string>{"GRANDE.DAT", "MEDIO.DAT"}));
    // A file replaced gives back its room: the same size fits where it was.
    EXPECT_NE(Run("copy /y grande.dat a:").find("1 archivo(s) copiado(s)"), std::string::npos);
    Run("del a:\\medio.dat");
    EXPECT_NE(Run("dir a:").find("        457.216 bytes libres"), std::string::npos);
}

TEST_F(DiskTest, FormatEmptiesTheChosenDiskAndAsksForALabel) {
    std::filesystem::create_directories(Disk("OBRA1"));
    std::ofstream(Disk("OBRA1") / "X.TXT") << "x";
    // Choose disk 1, confirm, label it, no other disk.
    terminal_.Type("1\nsobra2\nn");
    std::string output = Run("format a:");
    EXPECT_NE(output.find("Formato completado."), std::string::npos) << output;
    // A floppy's size, all of it free: what the format keeps takes no room.
    EXPECT_NE(output.find("      1.457.664 bytes de espacio total en disco\n"
                          "      1.457.664 bytes disponibles en el disco\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("          2.847 unidades de asignaci"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Disk("OBRA1") / "X.TXT"));
    // A normal format keeps what it removed, out of DOS's sight, until the next one.
    EXPECT_TRUE(std::filesystem::exists(Disk("OBRA1") / ".campo-formateado" / "X.TXT"));
    EXPECT_EQ(Run("dir a:").find("X       TXT"), std::string::npos);
    EXPECT_EQ(Label("OBRA1"), "OBRA2");
    EXPECT_FALSE(terminal_.ran_out);

    // What the normal format kept comes back with the old label; what was written since goes.
    std::ofstream(Disk("OBRA1") / "NUEVO.TXT") << "n";
    terminal_.Type("s");
    EXPECT_NE(Run("unformat a:").find("Formato recuperado."), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Disk("OBRA1") / "X.TXT"));
    EXPECT_FALSE(std::filesystem::exists(Disk("OBRA1") / "NUEVO.TXT"));
    EXPECT_FALSE(std::filesystem::exists(Disk("OBRA1") / ".campo-formateado"));
    EXPECT_EQ(Label("OBRA1"), "");
    EXPECT_NE(Run("unformat a:").find("no guarda nada que recuperar"), std::string::npos);

    terminal_.Type("\ns\nn");
    Run("format a:/u");
    EXPECT_FALSE(std::filesystem::exists(Disk("OBRA1") / ".campo-formateado"));
    EXPECT_EQ(Label("OBRA1"), "");
    EXPECT_NE(Run("unformat a:").find("no guarda nada que recuperar"), std::string::npos);
    EXPECT_NE(Run("unformat c:").find("unidad fija C:"), std::string::npos);
}

TEST_F(DiskTest, FormatAnsweredNoChangesNothing) {
    std::filesystem::create_directories(Disk("OBRA1"));
    std::ofstream(Disk("OBRA1") / "X.TXT") << "x";
    terminal_.Type("\nn");
    EXPECT_NE(Run("format a:").find("Formato cancelado"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Disk("OBRA1") / "X.TXT"));
}

TEST_F(DiskTest, QuestionsBreakBetweenWordsToFitTheScreen) {
    // A disk's name is its host folder's, of any length; the question that names it must not
    // run past the last column and break "(S/N)?" apart.
    struct Case {
        const char* disk;
        const char* line;
        const char* keys;
    } cases[] = {
        {"DISCO1", "format a:", "\nn"},
        {"Obras de la carretera del norte", "format a:", "\nn"},
        {"DISCO1", "deltree a:\\carpeta1\\carpeta2\\carpeta3\\carpeta4\\carpeta5", "n"},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(Disk(c.disk) /
                                            "CARPETA1/CARPETA2/CARPETA3/CARPETA4/CARPETA5");
        ASSERT_TRUE(drives_->InsertDisk('A', c.disk).ok());
        terminal_.Type(c.keys);
        std::string output = Run(c.line);
        EXPECT_FALSE(terminal_.ran_out) << c.line;
        std::istringstream lines(cp850::ToUtf8(output));
        bool asked = false;
        for (std::string row; std::getline(lines, row);) {
            EXPECT_LE(cp850::FromUtf8(row).size(), 80u) << c.disk << ": " << row;
            asked = asked || row.find("(S/N)? ") != std::string::npos ||
                    row.find("[SN] ") != std::string::npos;
        }
        EXPECT_TRUE(asked) << c.disk << ": " << cp850::ToUtf8(output);
    }
}

TEST_F(DiskTest, FixedDrivesAreRefusedAndUntouched) {
    MakeFile("CAMPO.INI", "C:\\CAMPO\\\r\n");
    for (const char* line : {"format c:", "format c:/u", "diskcopy c: c:", "diskcopy a: c:"}) {
        std::string output = Run(line);
        EXPECT_NE(output.find("unidad fija C:"), std::string::npos) << line << ": " << output;
        EXPECT_TRUE(terminal_.keys.empty());
    }
    EXPECT_EQ(ReadFile("CAMPO.INI"), "C:\\CAMPO\\\r\n");
    EXPECT_NE(Run("format q:").find(cp850::FromUtf8("unidad no válida")), std::string::npos);
}

TEST_F(DiskTest, DiskcopyWithOneDriveCopiesOntoANewDisk) {
    std::filesystem::create_directories(Disk("ORIGEN/SUB"));
    std::ofstream(Disk("ORIGEN") / "A.TXT") << "a";
    std::ofstream(Disk("ORIGEN/SUB") / "B.TXT") << "b";
    ASSERT_TRUE(drives_->InsertDisk('A', "ORIGEN").ok());
    ASSERT_TRUE(dos::WriteVolumeLabel(Disk("ORIGEN"), "FUENTE").ok());
    // The source is the disk in the drive; the target a new blank disk; then no more.
    terminal_.Type("\nN\nn");
    std::string output = Run("diskcopy a: a:");
    EXPECT_NE(output.find("Copia del disco completada."), std::string::npos) << output;
    EXPECT_EQ(drives_->InsertedDisk('A'), "DISCO1");
    EXPECT_TRUE(std::filesystem::exists(Disk("DISCO1/SUB/B.TXT")));
    EXPECT_TRUE(std::filesystem::exists(Disk("ORIGEN/A.TXT")));
    EXPECT_EQ(Label("DISCO1"), "FUENTE");
}

TEST_F(DiskTest, CtrlCDuringADiskcopyLeavesTheTargetDiskAsItWas) {
    std::filesystem::create_directories(Disk("ORIGEN/SUB"));
    std::ofstream(Disk("ORIGEN") / "A.TXT") << "a";
    std::ofstream(Disk("ORIGEN/SUB") / "B.TXT") << "b";
    std::filesystem::create_directories(Disk("DESTINO"));
    std::ofstream(Disk("DESTINO") / "VIEJO.TXT") << "viejo";
    ASSERT_TRUE(drives_->InsertDisk('A', "ORIGEN").ok());
    // Ctrl+C once the copy of the source disk has begun, out of sight beside the disks.
    auto copy_in_progress = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(root_ / "a"))
            if (entry.path().filename().string().starts_with(drives::kPreparedDiskPrefix))
                return true;
        return false;
    };
    terminal_.break_when = copy_in_progress;
    terminal_.Type("\n");
    std::string output = Run("diskcopy a: a:");
    EXPECT_TRUE(output.ends_with("^C\n")) << output;
    EXPECT_EQ(last_status_, 1);
    EXPECT_TRUE(terminal_.keys.empty());  // it asked for no target disk
    EXPECT_TRUE(std::filesystem::exists(Disk("DESTINO") / "VIEJO.TXT"));
    EXPECT_FALSE(copy_in_progress()) << "the half-made copy was left";
}

TEST_F(DiskTest, CtrlCAtTheLabelQuestionEndsFormat) {
    std::filesystem::create_directories(Disk("OBRA1"));
    // Ctrl+C while the label is typed: the line is dropped and format asks nothing more.
    terminal_.Type("1\nsnueva\nn");
    terminal_.break_when = [&] {
        return terminal_.output.find("Etiqueta del volumen") != std::string::npos;
    };
    std::string output = Run("format a:");
    EXPECT_NE(output.find("Formato completado."), std::string::npos) << output;
    EXPECT_EQ(output.find("otro disco"), std::string::npos) << output;
    EXPECT_EQ(last_status_, 1);
    EXPECT_EQ(Label("OBRA1"), "");
}

TEST_F(DiskTest, LabelSetsShowsAndRemoves) {
    EXPECT_EQ(Run("label a: obra1"), "");
    EXPECT_EQ(Label(""), "OBRA1");
    EXPECT_NE(Run("label a: demasiado_larga").find(cp850::FromUtf8("no válida")),
              std::string::npos);
    EXPECT_NE(Run("label a: a*b").find(cp850::FromUtf8("no válida")), std::string::npos);
    EXPECT_EQ(Label(""), "OBRA1");
    terminal_.Type("\ns");
    std::string output = Run("label a: ");
    EXPECT_NE(output.find(" El volumen de la unidad A es OBRA1"), std::string::npos) << output;
    EXPECT_EQ(Label(""), "");
    EXPECT_EQ(Run("label obra 2"), "");  // the current drive, a label with a blank
    auto volume = dos::ReadVolume(*drives_, 'C');
    EXPECT_EQ(volume->label, "OBRA 2");
}

TEST_F(DiskTest, PromptCommandsAndDriveChanges) {
    MakeFile("OBRAS/X.TXT");
    MakeFile("CAMPO/DATOS/ETAPA/ETAPA0.EXE", "CAMPO-PROGRAM etapa0\n");
    struct Case {
        const char* line;
        const char* output;
    } cases[] = {
        {"cd obras", ""},
        {"cd", "C:\\OBRAS\n"},
        {"cd..", ""},
        {"cd nada", "Directorio no válido\n"},
        {"echo hola, mundo", "hola, mundo\n"},
        {"echo.", "\n"},
        {"a:", ""},
        {"cd c:\\campo", ""},
        {"c:", ""},
        {"cd", "C:\\CAMPO\n"},
        {"q:", "Especificación de unidad no válida\n"},
        {"datos\\etapa\\etapa0",
         "Los programas se inician desde los menús de CampoMAX 1.0, no desde aquí\n"},
        {"c:\\campo\\datos\\etapa\\etapa0.exe",
         "Los programas se inician desde los menús de CampoMAX 1.0, no desde aquí\n"},
        {"xyz", "Comando o nombre de archivo no válido\n"},
        {"dir|xyz", "Comando o nombre de archivo no válido\n"},
        {"rmdir /?", "Elimina un directorio vacío.\nRD [unidad:]ruta\n"},
        {"help rd", "Elimina un directorio vacío.\nRD [unidad:]ruta\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp850::ToUtf8(Run(c.line)), c.output) << c.line;
    EXPECT_EQ(drives_->CurrentDrive(), 'C');
}

TEST_F(DiskTest, EchoOffHidesThePromptUntilEchoOn) {
    terminal_.Type("@echo off\necho\ncd\necho on\nexit\n");
    dos::CommandContext context{terminal_, *drives_};
    dos::RunPrompt(context);
    EXPECT_EQ(cp850::ToUtf8(terminal_.output),
              "C:\\>@echo off\n\n"
              "echo\nECHO está desactivado\n\n"
              "cd\nC:\\\n\n"
              "echo on\n\n"
              "C:\\>exit\n");
}

TEST_F(DiskTest, PromptRunsUntilExit) {
    terminal_.Type("cd obras\nver\nexit\n");
    MakeFile("OBRAS/X.TXT");
    dos::CommandContext context{terminal_, *drives_};
    dos::RunPrompt(context);
    EXPECT_NE(terminal_.output.find("C:\\OBRAS>ver"), std::string::npos) << terminal_.output;
    EXPECT_NE(terminal_.output.find("C:\\OBRAS>exit"), std::string::npos);
    EXPECT_FALSE(terminal_.ran_out);
}

}  // namespace
