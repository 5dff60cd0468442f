/*
 * Converts texts between code page 936 bytes and QString by way of UTF-16.
 */
#include "platform/window/qt/qt_text.h"

#include <string>

#include "platform/codepage/codepage.h"

namespace quorrin {

QString toQString(const Text& text) {
    const std::u16string wide = toUtf16(kCodePageGbk, text.view());
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

Text fromQString(const QString& text) {
    const std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    return Text(fromUtf16(kCodePageGbk, wide));
}

// A round trip through the code page changes any character it lacks, and a U+0000 cuts the text
// short, so either makes the comparison fail.
bool fitsCodePage936(const QString& text) {
    return toQString(fromQString(text)) == text;
}

}  // namespace quorrin
