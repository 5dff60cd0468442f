#pragma once

#include <oaidl.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/com/win32/com_ref.h"
#include "platform/com/win32/variant.h"

// Late-bound calls on automation objects through IDispatch, members named
// as a script names them. The calling thread must have entered COM. Every
// call answers nothing when it fails, whatever the reason (no such member,
// a value the member refuses, an error the object raises).
namespace quorrin {

// A new object of the class the programmatic identifier names.
[[nodiscard]] ComRef<IDispatch> createObject(std::u16string_view progId);

[[nodiscard]] std::optional<Variant> getProperty(IDispatch* object, std::u16string_view name);
bool putProperty(IDispatch* object, std::u16string_view name, Variant value);
// A method, or a property read with arguments (a collection's "Item").
[[nodiscard]] std::optional<Variant> call(IDispatch* object, std::u16string_view name,
                                          std::vector<Variant> arguments);

}  // namespace quorrin
