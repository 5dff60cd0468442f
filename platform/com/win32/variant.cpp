#include "platform/com/win32/variant.h"

#include <oleauto.h>

#include <cstring>

#include "platform/com/win32/bstr.h"

namespace quorrin {
namespace {

// VariantChangeType reads its source without changing it when the target
// is another VARIANT, though it is not declared const.
VARIANT* source(const VARIANT& value) {
    return const_cast<VARIANT*>(&value);
}

}  // namespace

// A VARIANT may be moved by copying its bits, as long as the source is
// left empty and so clears nothing.
Variant::Variant(Variant&& other) noexcept {
    std::memcpy(&value_, &other.value_, sizeof value_);
    VariantInit(&other.value_);
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        VariantClear(&value_);
        std::memcpy(&value_, &other.value_, sizeof value_);
        VariantInit(&other.value_);
    }
    return *this;
}

Variant Variant::boolean(bool on) {
    Variant variant;
    variant.value_.vt = VT_BOOL;
    variant.value_.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
    return variant;
}

Variant Variant::integer(int number) {
    Variant variant;
    variant.value_.vt = VT_I4;
    variant.value_.lVal = number;
    return variant;
}

Variant Variant::string(std::u16string_view text) {
    Bstr owned(text);
    Variant variant;
    if (owned) {
        variant.value_.vt = VT_BSTR;
        variant.value_.bstrVal = owned.release();
    }
    return variant;
}

VARIANT* Variant::put() {
    VariantClear(&value_);
    return &value_;
}

std::u16string Variant::toString() const {
    Variant converted;
    if (FAILED(VariantChangeType(converted.put(), source(value_), 0, VT_BSTR)) ||
        converted.value_.vt != VT_BSTR) {
        return {};
    }
    return unitsOf(converted.value_.bstrVal);
}

int Variant::toInt() const {
    Variant converted;
    if (FAILED(VariantChangeType(converted.put(), source(value_), 0, VT_I4)) ||
        converted.value_.vt != VT_I4) {
        return 0;
    }
    return static_cast<int>(converted.value_.lVal);
}

ComRef<IDispatch> Variant::toObject() const {
    if (value_.vt != VT_DISPATCH || value_.pdispVal == nullptr) {
        return {};
    }
    value_.pdispVal->AddRef();
    return ComRef<IDispatch>(value_.pdispVal);
}

}  // namespace quorrin
