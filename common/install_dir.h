#pragma once
// The installation directory and the program paths below it. Every program reads the first
// field of the hidden file c:\campo.ini and writes its relative paths straight behind it.

#include <string>

extern std::string InstallDir;

// Takes the hidden attribute off c:\campo.ini, reads its first field into InstallDir, closes
// the file and hides it again.
void ReadInstallDir();

// Paths of the program files, behind InstallDir (CP850, as DOS writes them).
inline constexpr const char* kMainMenuProgram = "datos\\etapa\\etapa-1.exe";
inline constexpr const char* kShellModuleProgram = "datos\\etapa\\etapa0.exe";
