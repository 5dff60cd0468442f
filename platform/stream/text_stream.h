#pragma once

#include <optional>

#include "platform/text/text.h"

namespace quorrin {

// The text stream a page body goes through when the page declares its
// character set: every byte of `bytes` (zero bytes included) is read in the
// set named `charset` and the result comes back as code-page-936 text,
// written as the code-page calls write it: a best fit, or one "?" for each
// UTF-16 unit the code page lacks (two for a character beyond the Basic
// Multilingual Plane). The text ends before the first U+0000 of the decoded
// characters: a `Text` holds no zero byte, and a raw body is cut at its
// first zero byte alike.
//
// `charset` is a label as pages write it ("utf-8", "Big5", "iso-8859-1",
// "GBK", ...). "gb2312" is read as code page 936 and the ISO-8859-1 labels
// as windows-1252, as browsers read them, since pages so labelled carry
// those pages' extra characters. Which labels are known is the charset
// database's business: on Windows the system's (MLang's), with a few common
// spellings it lacks ("utf8", "latin1", "utf-16le"); elsewhere ICU's, which
// matches labels without regard to case or punctuation.
//
// Nothing when the set is not known, cannot be read, or the label is not a
// plain label (charset_label.h): the caller then keeps its own reading of
// the bytes.
[[nodiscard]] std::optional<Text> readStreamText(const ByteSet& bytes, const Text& charset);

}  // namespace quorrin
