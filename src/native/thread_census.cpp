#include "native/thread_census.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace korvella {

std::vector<std::string> running_thread_names() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread that ended while the list was read has no name left to read.
        if (comm && std::getline(comm, name)) names.push_back(name);
    }
    return names;
}

}  // namespace korvella
