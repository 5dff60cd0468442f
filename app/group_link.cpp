/*
 * Hands the build settings' chat-group address to the browser through the window runtime.
 */
#include "app/group_link.h"

#include "app/build_settings.h"
#include "platform/text/literal.h"

namespace quorrin {

bool openGroupLink(WindowRuntime& window) {
    return window.openInBrowser(literalText(build::kGroupUrl));
}

}  // namespace quorrin
