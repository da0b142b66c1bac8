#pragma once
// The interpreter's commands, one file each (or a few small kindred ones together).

#include "dos/command_context.h"

namespace dos {

int RunAttrib(CommandContext& context, const CommandWords& words);
int RunCopy(CommandContext& context, const CommandWords& words);
int RunRename(CommandContext& context, const CommandWords& words);
int RunMove(CommandContext& context, const CommandWords& words);
int RunDelete(CommandContext& context, const CommandWords& words);
int RunDir(CommandContext& context, const CommandWords& words);
int RunMore(CommandContext& context, const CommandWords& words);
int RunMakeDirectory(CommandContext& context, const CommandWords& words);
int RunRemoveDirectory(CommandContext& context, const CommandWords& words);
int RunDeltree(CommandContext& context, const CommandWords& words);
int RunTime(CommandContext& context, const CommandWords& words);
int RunDate(CommandContext& context, const CommandWords& words);
int RunFormat(CommandContext& context, const CommandWords& words);
int RunUnformat(CommandContext& context, const CommandWords& words);
int RunDiskcopy(CommandContext& context, const CommandWords& words);
int RunLabel(CommandContext& context, const CommandWords& words);
int RunEdit(CommandContext& context, const CommandWords& words);
int RunVer(CommandContext& context, const CommandWords& words);
int RunHelp(CommandContext& context, const CommandWords& words);
int RunEcho(CommandContext& context, const CommandWords& words);
int RunCls(CommandContext& context, const CommandWords& words);
int RunExit(CommandContext& context, const CommandWords& words);
int RunChangeDirectory(CommandContext& context, const CommandWords& words);
int RunChangeDrive(CommandContext& context, const CommandWords& words);
int RunVol(CommandContext& context, const CommandWords& words);
int RunType(CommandContext& context, const CommandWords& words);

}  // namespace dos
