#include "common/install_dir.h"

#include "console/console.h"

std::string InstallDir;

// The file is hidden except while it is read. A failure in between ends the program with the
// layer's error report and leaves the file visible; nothing is retried.
void ReadInstallDir() {
    RunCommand("attrib -h c:\\campo.ini");
    OpenFile("c:\\campo.ini", FileMode::Lines, 1);
    InstallDir = ReadField(1);
    CloseAllFiles();
    RunCommand("attrib +h c:\\campo.ini");
}
