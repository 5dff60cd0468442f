#pragma once

#include "app/command_feedback.h"
#include "platform/text/text.h"

namespace quorrin {

// What a notice says to the user, in code page 936: one line, naming the
// page and the fetch's own failure text or status where there is one.
[[nodiscard]] Text noticeText(const CommandNotice& notice);

// The name of a command as its button shows it.
[[nodiscard]] Text commandName(CommandKind kind);

}  // namespace quorrin
