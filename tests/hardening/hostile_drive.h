#pragma once
// A throw-away drive C whose folders hold links into the drive, out of it, to the host's root,
// to nowhere and to themselves, beside a folder "outside" that nothing on the drive may reach.

#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/dos/dos_fixture.h"

class HostileDriveTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        MakeHostileEntries();
    }
    void MakeHostileEntries() {
        namespace fs = std::filesystem;
        fs::create_directories(Outside());
        std::ofstream(Outside() / "secret.txt", std::ios::binary) << kSecret;
        std::ofstream(Outside() / "ZZAFUERA.TXT")
            << kSecret;  // a name no listing of the drive may show
        MakeFile("OBRAS/DATOS.TXT", "datos");
        fs::create_directory_symlink("OBRAS", C("inside"));
        fs::create_directory_symlink("../outside", C("outside"));
        fs::create_directory_symlink("/", C("hostroot"));
        fs::create_symlink("nowhere", C("broken"));
        fs::create_symlink("loop", C("loop"));
        fs::create_directory_symlink("../../outside", C("OBRAS/up"));
        fs::create_symlink("../../outside/secret.txt", C("OBRAS/SECRET.LNK"));
        fs::create_symlink("DATOS.TXT", C("OBRAS/DATOS.LNK"));  // a link that stays on the drive
    }

    std::filesystem::path Outside() const { return root_ / "outside"; }
    std::filesystem::path DriveC() const { return root_ / "c"; }
    std::string OutsideAttribute() const {
        char value[32] = {};
        ssize_t n =
            getxattr((Outside() / "secret.txt").c_str(), "user.DOSATTRIB", value, sizeof value - 1);
        return n > 0 ? std::string(value, size_t(n)) : std::string();
    }
    static bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root) {
        auto [root_end, path_at] =
            std::mismatch(root.begin(), root.end(), path.begin(), path.end());
        return root_end == root.end();
    }
    // Where the host would take the path, links followed as far as they exist. A path the host
    // can't even walk (a name too long for it) is judged by its names alone.
    bool StaysOnDrive(const std::filesystem::path& host) const {
        std::error_code error;
        std::filesystem::path real = std::filesystem::weakly_canonical(host, error);
        if (error) return IsInside(host.lexically_normal(), DriveC());
        return IsInside(real, std::filesystem::canonical(DriveC()));
    }

    static constexpr const char* kSecret = "contenido secreto 4711";
};
