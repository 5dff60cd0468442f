#pragma once

#include <QString>

#include "platform/text/text.h"

// The one place where texts cross between code page 936 and Qt's UTF-16.
namespace quorrin {

[[nodiscard]] QString toQString(const Text& text);
// Characters code page 936 lacks become "?"; a U+0000 ends the text.
[[nodiscard]] Text fromQString(const QString& text);
// Whether code page 936 holds every character of the text, so that
// fromQString gives it back unchanged.
[[nodiscard]] bool fitsCodePage936(const QString& text);

}  // namespace quorrin
