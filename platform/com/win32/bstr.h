#pragma once

#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

// A BSTR owned by its holder: the string type automation takes and gives.
namespace quorrin {

class Bstr {
  public:
    explicit Bstr(std::u16string_view text)
        : string_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                    static_cast<UINT>(text.size()))) {}
    Bstr(Bstr&& other) noexcept : string_(std::exchange(other.string_, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept {
        if (this != &other) {
            SysFreeString(string_);
            string_ = std::exchange(other.string_, nullptr);
        }
        return *this;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(string_); }

    [[nodiscard]] BSTR get() const { return string_; }
    explicit operator bool() const { return string_ != nullptr; }
    // Hands the string over to a new owner, such as a VARIANT.
    [[nodiscard]] BSTR release() { return std::exchange(string_, nullptr); }

  private:
    BSTR string_;
};

// The units of a BSTR; a null BSTR is the empty string.
inline std::u16string unitsOf(BSTR string) {
    return std::u16string(reinterpret_cast<const char16_t*>(string), SysStringLen(string));
}

}  // namespace quorrin
