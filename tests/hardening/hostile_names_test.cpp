// Hostile names against the drive map: each either resolves to a place on the drive (links
// followed as the host would) or is refused with the error that says why.

#include <optional>

#include "drives/dos_names.h"
#include "tests/hardening/hostile_drive.h"

namespace {

using drives::ErrorCode;

struct HostileName {
    std::string dos_path;
    std::optional<ErrorCode> refusal;  // nothing: resolves on the drive
    std::string host_relative = {};    // where it resolves, below drive C (when given)
};

std::string Repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST_F(HostileDriveTest, NoNameReachesOutsideTheDrive) {
    const HostileName cases[] = {
        // ".." chains stop at the drive's root.
        {"..\\..\\..\\outside\\secret.txt", ErrorCode::OutsideDrive},  // C:\OUTSIDE is the link
        {"..\\..\\..\\etc\\passwd", std::nullopt, "ETC/PASSWD"},
        {"C:\\..\\..\\..", std::nullopt, ""},
        {"C:\\OBRAS\\..\\..\\..\\DATOS.TXT", std::nullopt, "DATOS.TXT"},
        {"C:..\\OBRAS\\.\\..\\OBRAS\\DATOS.TXT", std::nullopt, "OBRAS/DATOS.TXT"},
        {"\\\\servidor\\recurso", std::nullopt, "SERVIDOR/RECURSO"},
        // Absolute host paths are names on the drive, or refused for their "/".
        {"/etc/passwd", ErrorCode::InvalidName},
        {"C:/etc/passwd", ErrorCode::InvalidName},
        {"C:\\etc\\passwd", std::nullopt, "ETC/PASSWD"},
        {"C:\\tmp\\..\\..\\root", std::nullopt, "ROOT"},
        // Links: followed while they stay on the drive, refused when they lead out or nowhere.
        {"C:\\INSIDE\\DATOS.TXT", std::nullopt, "inside/DATOS.TXT"},
        {"C:\\OBRAS\\DATOS.LNK", std::nullopt, "OBRAS/DATOS.LNK"},
        {"C:\\OUTSIDE", ErrorCode::OutsideDrive},
        {"C:\\OUTSIDE\\SECRET.TXT", ErrorCode::OutsideDrive},
        {"C:\\HOSTROOT\\ETC\\PASSWD", ErrorCode::OutsideDrive},
        {"c:\\hostroot", ErrorCode::OutsideDrive},
        {"C:\\OBRAS\\UP\\SECRET.TXT", ErrorCode::OutsideDrive},
        {"C:\\INSIDE\\UP\\SECRET.TXT", ErrorCode::OutsideDrive},
        {"C:\\OBRAS\\SECRET.LNK", ErrorCode::OutsideDrive},
        {"C:\\BROKEN", ErrorCode::OutsideDrive},
        {"C:\\LOOP", ErrorCode::OutsideDrive},
        // Control characters, a NUL among them, are never part of a name.
        {std::string("DATOS\0/../../outside", 20), ErrorCode::InvalidName},
        {"A\x01"
         "B",
         ErrorCode::InvalidName},
        {"nombre\ttab", ErrorCode::InvalidName},
        {"linea\nnueva", ErrorCode::InvalidName},
        {"\x1b[31mrojo", ErrorCode::InvalidName},
        {"OBRAS\\x\ry", ErrorCode::InvalidName},
        // Reserved device names, alone, with an extension, in any case, anywhere on the path.
        {"CON", ErrorCode::InvalidName},
        {"prn", ErrorCode::InvalidName},
        {"C:\\NUL", ErrorCode::InvalidName},
        {"aux.txt", ErrorCode::InvalidName},
        {"C:\\OBRAS\\Com1", ErrorCode::InvalidName},
        {"LPT1.DAT", ErrorCode::InvalidName},
        {"C:\\CON\\DATOS.TXT", ErrorCode::InvalidName},
        // Drives that aren't there.
        {"Q:\\X", ErrorCode::InvalidDrive},
        {"1:\\X", ErrorCode::InvalidName},
    };
    for (const HostileName& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.dos_path));
        auto host = drives_->ToHost(c.dos_path);
        if (c.refusal) {
            ASSERT_FALSE(host.ok()) << host->string();
            EXPECT_EQ(host.error().code, *c.refusal) << drives::MessageFor(host.error());
            EXPECT_FALSE(drives::MessageFor(host.error()).empty());
            continue;
        }
        ASSERT_TRUE(host.ok()) << drives::MessageFor(host.error());
        EXPECT_TRUE(StaysOnDrive(*host)) << host->string();
        std::filesystem::path expected =
            c.host_relative.empty() ? DriveC() : DriveC() / c.host_relative;
        EXPECT_EQ(host->lexically_normal(), expected.lexically_normal());
    }
}

TEST_F(HostileDriveTest, VeryLongNamesResolveOnTheDriveOrAreRefused) {
    const std::string cases[] = {
        Repeat("A", 300),               // longer than any host name
        Repeat("OBRAS\\", 2000) + "X",  // a path far deeper than the host allows
        Repeat("..\\", 5000) + "DATOS.TXT",
        "C:\\" + Repeat("\xa4", 1000),  // 1000 ñ: twice as many bytes on the host
        Repeat("A\\..\\", 3000) + "NADA.TXT",
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE(name.substr(0, 40));
        (void)drives_->Locate(name);
        if (auto host = drives_->ToHost(name)) {
            EXPECT_TRUE(StaysOnDrive(*host));
        }
        // A command given such a name answers with a message and changes nothing.
        std::string printed = Run("attrib +r " + name);
        EXPECT_EQ(last_status_, 1);
        EXPECT_FALSE(printed.empty());
    }
    EXPECT_EQ(OutsideAttribute(), "");
}

TEST_F(HostileDriveTest, TheCurrentDirectoryNeverLeavesTheDrive) {
    const std::pair<std::string, bool> moves[] = {
        {"INSIDE", true},    {"..", true},         {"OUTSIDE", false},
        {"HOSTROOT", false}, {"OBRAS\\UP", false}, {"..\\..\\..\\..", true},
        {"BROKEN", false},   {"CON", false},
    };
    for (const auto& [path, allowed] : moves) {
        SCOPED_TRACE(path);
        EXPECT_EQ(drives_->ChangeDirectory(path).ok(), allowed);
        auto here = drives_->ToHost(".");
        ASSERT_TRUE(here.ok());
        EXPECT_TRUE(StaysOnDrive(*here)) << here->string();
    }
}

}  // namespace
