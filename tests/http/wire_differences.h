#pragma once

#include <string>
#include <string_view>

// How the libcurl stand-ins' request bytes differ from the real platform's,
// each difference with its reason.
namespace quorrin {

// The requests the stand-ins are to send for a case, made from those the
// real platform sent.
[[nodiscard]] std::string withStandInDifferences(std::string_view name,
                                                 const std::string& sentByWindows);

}  // namespace quorrin
