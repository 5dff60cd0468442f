/*
 * Parses the command line into SearchOptions in one pass, then checks the keyword. Arguments that
 * do not start with "-", a lone "-", and everything after "--" are collected as keywords. The rest
 * are flags or value options, and a value may follow "=" or come as the next argument. The first
 * bad option or value ends parsing with an error message, and a later value option of the same
 * name replaces an earlier one. Texts bound for the site are converted to code page 936 and
 * refused when the round trip changes them.
 */
#include "app/terminal/search_options.h"

#include <map>
#include <string_view>

#include "app/terminal/terminal_text.h"
#include "platform/net/web_address.h"

namespace quorrin::terminal {
namespace {

// The names --format accepts; any other value is an error that lists these four.
const std::map<std::string_view, OutputFormat> kFormats = {
    {"json", OutputFormat::jsonLines},
    {"csv", OutputFormat::csv},
    {"tsv", OutputFormat::tsv},
    {"table", OutputFormat::table},
};

// An error result. Its options are default-constructed, and the caller does not read them once the
// error is set.
ParsedOptions failed(std::string error) {
    return {{}, std::move(error)};
}

// A site base the fetches may use: http or https with a host, in code page
// 936, without the trailing "/" the addresses add themselves.
std::optional<Text> siteBaseOf(std::string_view argument) {
    std::optional<Text> base = codePage936Of(argument);
    if (!base || !isWebAddress(*base)) {
        return std::nullopt;
    }
    std::string_view bytes = base->view();
    while (bytes.ends_with('/')) {
        bytes.remove_suffix(1);
    }
    return Text(bytes);
}

// Sets a flag option; false for a name that is no flag.
bool applyFlag(SearchOptions& options, std::string_view name) {
    if (name == "-h" || name == "--help") {
        options.help = true;
    } else if (name == "--version") {
        options.version = true;
    } else if (name == "--all") {
        // --resolve walks every page anyway.
        if (options.mode == SearchMode::firstPage) {
            options.mode = SearchMode::allPages;
        }
    } else {
        return false;
    }
    return true;
}

bool takesValue(std::string_view name) {
    return name == "--resolve" || name == "--format" || name == "--site";
}

// Sets an option that takes a value; answers what is wrong with the value,
// nothing when it is good.
std::string applyValue(SearchOptions& options, std::string_view name, const std::string& value) {
    if (name == "--format") {
        const auto format = kFormats.find(value);
        if (format == kFormats.end()) {
            return "unknown format: " + visibleText(value) + " (json, csv, tsv or table)";
        }
        options.format = format->second;
    } else if (name == "--site") {
        const std::optional<Text> base = siteBaseOf(value);
        if (!base) {
            return "--site needs an http or https address with a host, not: " + visibleText(value);
        }
        options.siteBase = *base;
    } else {
        const std::optional<Text> title = codePage936Of(value);
        if (!title) {
            return "the title cannot be written in code page 936: " + visibleText(value);
        }
        // --resolve always sets resolve mode, whatever --all did before it.
        options.mode = SearchMode::resolve;
        options.resolveTitle = *title;
    }
    return {};
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args, const Text& defaultSiteBase) {
    SearchOptions options;
    options.siteBase = defaultSiteBase;
    std::vector<std::string> keywords;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is taken as a keyword, not as an option.
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            keywords.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" or "--name value".
        const std::size_t equals = arg.find('=');
        // For "--format=csv" the name is "--format"; with no "=", npos makes substr take the whole
        // argument.
        const std::string name = arg.substr(0, equals);
        if (!takesValue(name)) {
            // A flag written with "=", such as --all=1, is refused.
            if (equals != std::string::npos) {
                return failed(name + " takes no value");
            }
            if (!applyFlag(options, name)) {
                return failed("unknown option: " + visibleText(arg));
            }
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is consumed as the value even if it starts with "-", so "--resolve
            // -x" takes -x as the title.
            value = args[++i];
        } else {
            return failed(name + " needs a value");
        }
        if (std::string error = applyValue(options, name, value); !error.empty()) {
            return failed(std::move(error));
        }
    }

    // Help and version skip the keyword checks. They are still reached only after every option has
    // parsed, so a bad option fails even when --help is present.
    if (options.help || options.version) {
        return {options, {}};
    }
    if (keywords.empty()) {
        return failed("missing keyword");
    }
    if (keywords.size() > 1) {
        return failed("one keyword only; quote a keyword that holds spaces");
    }
    // The keyword is converted last, after the count check, so the message names the single
    // keyword given.
    const std::optional<Text> keyword = codePage936Of(keywords.front());
    if (!keyword) {
        return failed("the keyword cannot be written in code page 936: " +
                      visibleText(keywords.front()));
    }
    options.keyword = *keyword;
    return {options, {}};
}

}  // namespace quorrin::terminal
