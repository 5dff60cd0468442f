/*
 * Turns a UTF-8 literal into code-page-936 text in two conversions through UTF-16.
 */
#include "platform/text/literal.h"

#include <string>

#include "platform/codepage/codepage.h"

namespace quorrin {

Text literalText(std::string_view utf8) {
    return Text(fromUtf16(kCodePageGbk, toUtf16(kCodePageUtf8, utf8)));
}

}  // namespace quorrin
