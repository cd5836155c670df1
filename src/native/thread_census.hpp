// thread_census: the threads of this process by name, as the system lists them. At the end of a run every
// thread the game started should have been joined; one still listed is a fault worth a log line.
#pragma once

#include <string>
#include <vector>

namespace korvella {

// One name per thread, the calling thread included; empty where the system offers no list.
std::vector<std::string> running_thread_names();

}  // namespace korvella
