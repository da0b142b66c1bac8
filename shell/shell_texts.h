#pragma once
// Values and texts that several screens of the shell module share.

#include "cp850/cp850.h"

inline constexpr int kMenuKey = 3;  // F3, bound to the module menu
inline constexpr float kModuleNumber = 0;
inline constexpr std::string_view kModuleTitle = "Shell de MS-DOS";
inline constexpr std::string_view kChooseOptionLine = "Elija una OPCIÓN numérica..."_cp850;
