#pragma once

#include "platform/text/text.h"

namespace quorrin {

// Whether the text is an absolute http or https address with a host: the
// only kind the client hands to the browser or fetches. The scheme may be
// in any letter case; control characters, spaces, a missing host, a host
// that is not a host name or IP literal (a "%", say) and a port outside 1
// to 65535 refuse.
[[nodiscard]] bool isWebAddress(const Text& address);

}  // namespace quorrin
