// load_failure: the lines written to standard error when a library the program needs from its start cannot
// be loaded ("could not load: ") or lacks an entry point ("could not import: "); the program then ends.
#pragma once

#include <string>
#include <string_view>

namespace korvella {

// `reason` is the loader's own words (dlerror), or null; a file of the wrong format gets a second line.
std::string library_load_failure(std::string_view path, const char* reason);
std::string library_import_failure(std::string_view entry_name);

}  // namespace korvella
