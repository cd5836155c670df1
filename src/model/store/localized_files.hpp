// localized_files: content files (level descriptions, labels, level UIs,
// manual pages, programs, level scripts) carry their player-visible strings as
// marks "(31337" + separator + id digits + "`English`)"; each mark is replaced by
// the active language's text when the file is read. A malformed mark is logged
// and left as it stands, so no text of the file is lost.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvella {

// wrap_in_backticks: each replacement becomes a backtick-quoted string whose
// backticks are escaped, so a translated text cannot end the value early.
std::string preprocess_translation(std::string_view text, bool wrap_in_backticks);

// Nothing when the file is missing; FileError when it is there but cannot be read.
std::optional<std::string> read_localized_file(const std::string& folder, const std::string& file_name,
                                               bool wrap_in_backticks);

}  // namespace korvella
