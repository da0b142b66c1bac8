// The commands on a host that keeps no extended attributes, where the drive's own table holds
// DOS attributes: renaming and moving carry a file's attributes, removing drops them, and a
// file or folder made anew at a name starts with a new one's.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "cp850/cp850.h"
#include "dos_fixture.h"
#include "drives/attribute_table.h"
#include "drives/attributes.h"

namespace {

// A host whose file system refuses extended attributes altogether, as the browser's does.
class NoExtendedAttributes final : public drives::ExtendedAttributeCalls {
public:
    ssize_t Get(const char*, const char*, void*, size_t) override {
        errno = ENOTSUP;
        return -1;
    }
    ssize_t GetAt(int, const char*, const char*, void*, size_t) override {
        errno = ENOTSUP;
        return -1;
    }
    int Set(const char*, const char*, const void*, size_t) override {
        errno = ENOTSUP;
        return -1;
    }
};

class AttributeTableCommandsTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        drives::UseExtendedAttributeCalls(&no_attributes_);
    }
    void TearDown() override {
        drives::UseExtendedAttributeCalls(nullptr);
        DosTest::TearDown();
    }

    NoExtendedAttributes no_attributes_;
};

TEST_F(AttributeTableCommandsTest, CommandsKeepTheTableInStepWithTheFiles) {
    struct Case {
        const char* what;
        std::vector<const char*> lines;
        const char* attrib_line;  // what attrib then says
        const char* listing;
    } cases[] = {
        {"a file renamed",
         {"ren datos.txt otros.txt"},
         "attrib otros.txt",
         "A      R     C:\\OTROS.TXT\n"},
        {"a file renamed to its name in another case",
         {"ren datos.txt DATOS.TXT"},
         "attrib datos.txt",
         "A      R     C:\\DATOS.TXT\n"},
        {"a file moved into a folder",
         {"move datos.txt obras"},
         "attrib obras\\datos.txt",
         "A      R     C:\\OBRAS\\DATOS.TXT\n"},
        {"a file moved to another drive",
         {"move datos.txt a:\\"},
         "attrib a:\\datos.txt",
         "A      R     A:\\DATOS.TXT\n"},
        {"a folder renamed, with what it holds",
         {"move obras trabajos"},
         "attrib trabajos\\uno.dat",
         "A    S       C:\\TRABAJOS\\UNO.DAT\n"},
        {"a new file in the place of one removed",
         {"deltree /y oculto.txt", "echo nuevo > oculto.txt"},
         "attrib oculto.txt",
         "A            C:\\OCULTO.TXT\n"},
        {"a copy in the place of one removed",
         {"deltree /y oculto.txt", "copy datos.txt oculto.txt"},
         "attrib oculto.txt",
         "A            C:\\OCULTO.TXT\n"},
        {"a file moved over one that was there",
         {"move /y datos.txt plano.txt"},
         "attrib plano.txt",
         "A      R     C:\\PLANO.TXT\n"},
        {"a new file moved over one that was there",
         {"echo nuevo > nuevo.txt", "move /y nuevo.txt plano.txt"},
         "attrib plano.txt",
         "A            C:\\PLANO.TXT\n"},
        {"a new folder in the place of one removed",
         {"deltree /y vacia", "md vacia"},
         "attrib vacia",
         "             C:\\VACIA\n"},
        {"a file deleted and made again",
         {"del plano.txt", "echo nuevo > plano.txt"},
         "attrib plano.txt",
         "A            C:\\PLANO.TXT\n"},
        {"a tree removed and made again",
         {"deltree /y obras", "md obras", "echo nuevo > obras\\uno.dat"},
         "attrib obras\\uno.dat",
         "A            C:\\OBRAS\\UNO.DAT\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(C());
        std::filesystem::remove_all(root_ / "a");
        std::filesystem::create_directories(root_ / "a");
        MakeFile("DATOS.TXT");
        MakeFile("OCULTO.TXT");
        MakeFile("OBRAS/UNO.DAT");
        MakeFile("PLANO.TXT");
        std::filesystem::create_directories(C("VACIA"));
        for (const char* line :
             {"attrib +r datos.txt", "attrib +h oculto.txt", "attrib +s obras\\uno.dat",
              "attrib +h vacia", "attrib -a plano.txt"})
            ASSERT_EQ(Run(line), "") << line;
        ASSERT_TRUE(Exists(std::string(drives::kAttributeTableName))) << "the table is not used";
        for (const char* line : c.lines) {
            Run(line);
            ASSERT_EQ(last_status_, 0) << c.what << ": " << line << "\n" << terminal_.output;
        }
        EXPECT_EQ(Run(c.attrib_line), cp850::FromUtf8(c.listing)) << c.what;
    }
}

}  // namespace
