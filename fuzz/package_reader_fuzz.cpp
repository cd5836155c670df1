// The hub package reader, storing into a scratch folder that is emptied after every input. Corrupt
// packages come back as result kinds; only input-output failures may throw.
#include <filesystem>
#include <system_error>

#include "fuzz_support.hpp"
#include "model/files/pk_save_monger/pk_save_monger.hpp"
#include "model/files/save_monger/file_access.hpp"

namespace {

std::string scratch{};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    scratch = korvella_fuzz::scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvella::ByteString package(data, data + size);
    try {
        korvella::deserialize_package(package, "main", scratch, "", "components", true);
    } catch (const korvella::FileError&) {
    } catch (const std::filesystem::filesystem_error&) {
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratch, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    return 0;
}
