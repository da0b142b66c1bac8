#pragma once
// The interpreter's commands, one file each (or a few small kindred ones together).

#include "dos/command_context.h"

namespace dos {

drives::Status RunAttrib(CommandContext& context, const CommandWords& words);
drives::Status RunCopy(CommandContext& context, const CommandWords& words);
drives::Status RunRename(CommandContext& context, const CommandWords& words);
drives::Status RunMove(CommandContext& context, const CommandWords& words);
drives::Status RunDelete(CommandContext& context, const CommandWords& words);
drives::Status RunDir(CommandContext& context, const CommandWords& words);
drives::Status RunMore(CommandContext& context, const CommandWords& words);
drives::Status RunMakeDirectory(CommandContext& context, const CommandWords& words);
drives::Status RunRemoveDirectory(CommandContext& context, const CommandWords& words);
drives::Status RunDeltree(CommandContext& context, const CommandWords& words);
drives::Status RunTime(CommandContext& context, const CommandWords& words);
drives::Status RunDate(CommandContext& context, const CommandWords& words);
drives::Status RunFormat(CommandContext& context, const CommandWords& words);
drives::Status RunUnformat(CommandContext& context, const CommandWords& words);
drives::Status RunDiskcopy(CommandContext& context, const CommandWords& words);
drives::Status RunLabel(CommandContext& context, const CommandWords& words);
drives::Status RunEdit(CommandContext& context, const CommandWords& words);
drives::Status RunVer(CommandContext& context, const CommandWords& words);
drives::Status RunHelp(CommandContext& context, const CommandWords& words);
drives::Status RunEcho(CommandContext& context, const CommandWords& words);
drives::Status RunCls(CommandContext& context, const CommandWords& words);
drives::Status RunExit(CommandContext& context, const CommandWords& words);
drives::Status RunChangeDirectory(CommandContext& context, const CommandWords& words);
drives::Status RunChangeDrive(CommandContext& context, const CommandWords& words);
drives::Status RunVol(CommandContext& context, const CommandWords& words);
drives::Status RunType(CommandContext& context, const CommandWords& words);

}  // namespace dos
