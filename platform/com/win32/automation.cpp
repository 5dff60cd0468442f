/*
 * Each call resolves the member's name to a dispatch identifier, then calls IDispatch::Invoke with
 * the arguments reversed into the order Invoke reads them. getProperty, putProperty and call share
 * that one path and differ only in the dispatch kind and arguments they pass. createObject looks
 * up the class of a programmatic identifier and creates an in-process instance asked for as
 * IDispatch. Any failing step answers nothing: an empty ComRef or no value.
 */
#include "platform/com/win32/automation.h"

#include <objbase.h>

#include <algorithm>
#include <string>

namespace quorrin {
namespace {

// Names and identifiers are passed as zero-terminated wide strings.
std::wstring wide(std::u16string_view text) {
    // Each char16_t unit is copied into one wchar_t, and the wstring's own terminator gives the
    // zero-terminated form.
    return std::wstring(text.begin(), text.end());
}

std::optional<DISPID> memberId(IDispatch* object, std::u16string_view name) {
    std::wstring owned = wide(name);
    LPOLESTR names[] = {owned.data()};
    // A null object is caught here, before GetIDsOfNames, so every caller may pass one and simply
    // gets no value back.
    DISPID id = DISPID_UNKNOWN;
    if (object == nullptr ||
        FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
        return std::nullopt;
    }
    return id;
}

// IDispatch::Invoke with `arguments` in their written order (Invoke takes
// them last first); a property write names its one argument as the value.
std::optional<Variant> invoke(IDispatch* object, std::u16string_view name, WORD kind,
                              const std::vector<Variant>& arguments) {
    const std::optional<DISPID> id = memberId(object, name);
    if (!id) {
        return std::nullopt;
    }
    // Invoke reads the arguments and takes none over, so bitwise copies do.
    std::vector<VARIANTARG> reversed(arguments.size());
    // Arguments (a, b, c) become rgvarg {c, b, a}, since Invoke reads them last first.
    std::transform(arguments.rbegin(), arguments.rend(), reversed.begin(),
                   [](const Variant& argument) { return argument.get(); });
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{};
    parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
    parameters.cArgs = static_cast<UINT>(reversed.size());
    // Invoke accepts a property write only when its value is named DISPID_PROPERTYPUT; `named`
    // must outlive the Invoke call, because parameters points at it.
    if (kind == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &named;
        parameters.cNamedArgs = 1;
    }
    Variant result;
    if (FAILED(object->Invoke(*id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result.put(),
                              nullptr, nullptr))) {
        return std::nullopt;
    }
    return result;
}

}  // namespace

ComRef<IDispatch> createObject(std::u16string_view progId) {
    const std::wstring name = wide(progId);
    CLSID classId{};
    ComRef<IDispatch> object;
    // Short-circuits: CoCreateInstance runs only when the identifier resolved to a class.
    if (FAILED(CLSIDFromProgID(name.c_str(), &classId)) ||
        FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                object.put()))) {
        return {};
    }
    return object;
}

std::optional<Variant> getProperty(IDispatch* object, std::u16string_view name) {
    return invoke(object, name, DISPATCH_PROPERTYGET, {});
}

bool putProperty(IDispatch* object, std::u16string_view name, Variant value) {
    std::vector<Variant> arguments;
    arguments.push_back(std::move(value));
    return invoke(object, name, DISPATCH_PROPERTYPUT, arguments).has_value();
}

std::optional<Variant> call(IDispatch* object, std::u16string_view name,
                            std::vector<Variant> arguments) {
    // Both flags are passed, so a member reached with arguments works whether the object exposes
    // it as a method or as an indexed property.
    return invoke(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments);
}

}  // namespace quorrin
