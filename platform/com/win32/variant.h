#pragma once

#include <oaidl.h>

#include <string>
#include <string_view>

#include "platform/com/win32/com_ref.h"

// A VARIANT owned by its holder, cleared when it goes: the value type
// automation calls take and give.
namespace quorrin {

class Variant {
  public:
    Variant() { VariantInit(&value_); }
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&value_); }

    [[nodiscard]] static Variant boolean(bool on);
    [[nodiscard]] static Variant integer(int number);
    [[nodiscard]] static Variant string(std::u16string_view text);

    [[nodiscard]] const VARIANT& get() const { return value_; }
    // Where a call that gives a value writes it; the old value is cleared.
    [[nodiscard]] VARIANT* put();

    // The value converted as automation converts it; the empty string, 0 or
    // no object when it cannot be (an empty or null value included).
    [[nodiscard]] std::u16string toString() const;
    [[nodiscard]] int toInt() const;
    [[nodiscard]] ComRef<IDispatch> toObject() const;

  private:
    VARIANT value_;
};

}  // namespace quorrin
