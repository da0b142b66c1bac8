// The drive's own table of DOS attributes, used where the host keeps no extended attributes.

#include "drives/attribute_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "drives/dos_directory.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const char* name) {
    fs::path folder =
        fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "SUB");
    std::ofstream(folder / "CAMPO.INI") << "C:\\CAMPO\\\r\n";
    std::ofstream(folder / "SUB" / "DATOS.TXT") << "x";
    return folder;
}

TEST(AttributeTable, ReadsBackWhatWasWrittenBelowTheDriveRoot) {
    fs::path drive = FreshFolder("campo-attribute-table");
    drives::NoteAttributeTableRoot(drive);
    ASSERT_TRUE(drives::WriteTableAttributes(drive / "CAMPO.INI", 0x22, 0x20).ok());
    ASSERT_TRUE(drives::WriteTableAttributes(drive / "SUB" / "DATOS.TXT", 0x21, 0x20).ok());
    EXPECT_EQ(drives::TableAttributes(drive / "CAMPO.INI"), 0x22);
    EXPECT_EQ(drives::TableAttributes(drive / "SUB" / "DATOS.TXT"), 0x21);
    EXPECT_EQ(drives::TableAttributes(drive / "SUB"), std::nullopt);
    // One table for the drive, at its root, which DOS never lists.
    EXPECT_FALSE(fs::exists(drive / "SUB" / drives::kAttributeTableName));
    auto listed = drives::ListDosEntries(drive);
    ASSERT_TRUE(listed.ok());
    for (const drives::DosEntry& entry : *listed) EXPECT_NE(entry.host_name, ".campo-attributes");

    // Back to the default, the entry goes; with the last entry, the table file.
    ASSERT_TRUE(drives::WriteTableAttributes(drive / "SUB" / "DATOS.TXT", 0x20, 0x20).ok());
    EXPECT_EQ(drives::TableAttributes(drive / "SUB" / "DATOS.TXT"), std::nullopt);
    ASSERT_TRUE(drives::WriteTableAttributes(drive / "CAMPO.INI", 0x20, 0x20).ok());
    EXPECT_FALSE(fs::exists(drive / drives::kAttributeTableName));
    fs::remove_all(drive);
}

TEST(AttributeTable, EntriesOfFilesThatAreGoneDoNotPassToANewFileOfTheName) {
    fs::path drive = FreshFolder("campo-attribute-stale");
    drives::NoteAttributeTableRoot(drive);
    ASSERT_TRUE(drives::WriteTableAttributes(drive / "SUB" / "DATOS.TXT", 0x23, 0x20).ok());
    fs::remove(drive / "SUB" / "DATOS.TXT");
    ASSERT_TRUE(drives::WriteTableAttributes(drive / "CAMPO.INI", 0x22, 0x20).ok());
    std::ofstream(drive / "SUB" / "DATOS.TXT") << "new";
    EXPECT_EQ(drives::TableAttributes(drive / "SUB" / "DATOS.TXT"), std::nullopt);
    fs::remove_all(drive);
}

TEST(AttributeTable, ParsesOnlyWellFormedLines) {
    auto entries = drives::ParseAttributeTable(
        "0x22 CAMPO.INI\n"
        "0x21 SUB/DATOS.TXT\n"
        "22 NOHEX\n"
        "0xZZ BAD\n"
        "0x02 /ABSOLUTE\n"
        "0x02 ../OUTSIDE\n"
        "0x02 \n");
    EXPECT_EQ(entries,
              (std::map<std::string, uint8_t>{{"CAMPO.INI", 0x22}, {"SUB/DATOS.TXT", 0x21}}));
    EXPECT_EQ(drives::ParseAttributeTable(drives::FormatAttributeTable(entries)), entries);
}

}  // namespace
