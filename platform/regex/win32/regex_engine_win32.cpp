#include "platform/regex/regex_engine.h"

#include <oaidl.h>

#include "platform/com/com_apartment.h"
#include "platform/com/win32/automation.h"

// The engine is the system's "VBScript.RegExp", driven through automation.
// Each Execute and Replace makes its own object on the calling thread, so
// one engine may serve several threads, and copies out what it answers, so
// nothing of the object outlives the call.
namespace quorrin {
namespace {

// A new automation engine with this engine's options and pattern; none when
// the object cannot be made or refuses one of them.
ComRef<IDispatch> automationEngine(const RegexEngine& engine) {
    ComRef<IDispatch> object = createObject(u"VBScript.RegExp");
    if (!object ||
        !putProperty(object.get(), u"IgnoreCase", Variant::boolean(engine.ignoreCase())) ||
        !putProperty(object.get(), u"Multiline", Variant::boolean(engine.multiline())) ||
        !putProperty(object.get(), u"Global", Variant::boolean(engine.global())) ||
        !putProperty(object.get(), u"Pattern", Variant::string(engine.pattern()))) {
        return {};
    }
    return object;
}

int countOf(IDispatch* list) {
    const std::optional<Variant> count = getProperty(list, u"Count");
    return count ? count->toInt() : 0;
}

ComRef<IDispatch> itemOf(IDispatch* list, int index0) {
    std::vector<Variant> arguments;
    arguments.push_back(Variant::integer(index0));
    const std::optional<Variant> item = call(list, u"Item", std::move(arguments));
    return item ? item->toObject() : ComRef<IDispatch>();
}

std::u16string textOf(IDispatch* object, std::u16string_view name) {
    const std::optional<Variant> value = getProperty(object, name);
    return value ? value->toString() : std::u16string();
}

// One match copied out: its text, where it starts, and each group's text
// (a group that took no part answers an empty value, read as "").
RegexMatch copyMatch(IDispatch* match) {
    RegexMatch copied;
    copied.value = textOf(match, u"Value");
    const std::optional<Variant> firstIndex = getProperty(match, u"FirstIndex");
    copied.firstIndex = firstIndex ? firstIndex->toInt() : 0;
    const std::optional<Variant> groups = getProperty(match, u"SubMatches");
    const ComRef<IDispatch> subMatches = groups ? groups->toObject() : ComRef<IDispatch>();
    const int count = countOf(subMatches.get());
    for (int i = 0; i < count; ++i) {
        std::vector<Variant> arguments;
        arguments.push_back(Variant::integer(i));
        const std::optional<Variant> group = call(subMatches.get(), u"Item", std::move(arguments));
        copied.subMatches.push_back(group ? group->toString() : std::u16string());
    }
    return copied;
}

}  // namespace

// The automation engine compiles its pattern at every Execute; there is
// nothing to prepare ahead.
struct RegexEngine::Prepared {};

void RegexEngine::prepare() {}

std::shared_ptr<const RegexMatchList> RegexEngine::execute(const std::u16string& subject) const {
    // The thread may not have entered COM (a prepared engine serves any
    // thread); entering for the call leaves it as it came in.
    const ComApartment apartment;
    const ComRef<IDispatch> engine = automationEngine(*this);
    if (!engine) {
        return nullptr;
    }
    std::vector<Variant> arguments;
    arguments.push_back(Variant::string(subject));
    const std::optional<Variant> found = call(engine.get(), u"Execute", std::move(arguments));
    const ComRef<IDispatch> list = found ? found->toObject() : ComRef<IDispatch>();
    if (!list) {
        return nullptr;
    }
    std::vector<RegexMatch> matches;
    const int count = countOf(list.get());
    for (int i = 0; i < count; ++i) {
        const ComRef<IDispatch> match = itemOf(list.get(), i);
        if (!match) {
            return nullptr;
        }
        matches.push_back(copyMatch(match.get()));
    }
    return std::make_shared<const RegexMatchList>(std::move(matches));
}

std::optional<std::u16string> RegexEngine::replace(const std::u16string& subject,
                                                   const std::u16string& replacement) const {
    const ComApartment apartment;
    const ComRef<IDispatch> engine = automationEngine(*this);
    if (!engine) {
        return std::nullopt;
    }
    std::vector<Variant> arguments;
    arguments.push_back(Variant::string(subject));
    arguments.push_back(Variant::string(replacement));
    const std::optional<Variant> replaced = call(engine.get(), u"Replace", std::move(arguments));
    if (!replaced) {
        return std::nullopt;
    }
    return replaced->toString();
}

}  // namespace quorrin
