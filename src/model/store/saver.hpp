// saver: the store's one background writer. The main thread hands it whole
// saves, which it runs one after the other in the order given, on a thread of
// its own; a save still waiting gives way to a newer one of the same file.
// Whoever reads or changes a folder it writes in waits first until the saves
// there are on disk (the store's and the board's file functions do so), and the
// game waits for every save before it exits. Each save still goes through a
// temporary file and a rename, so a process killed mid-save keeps a whole file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvella {

struct QueuedSave {
    std::string folder{};           // where the save writes; waits compare paths against it
    std::string file{};             // what it replaces: a newer save of this file takes a waiting one's place
    std::function<void()> write{};  // runs on the saver thread; what it throws is logged
};

// Starts the saver thread with the first save. After `stop_saver` a save runs on the calling thread.
void queue_save(QueuedSave save);

// Until every save handed over so far has run. The saver's own thread never waits.
void wait_for_saves();
// Until the saves whose folder is path, lies inside path or holds path have run.
void wait_for_saves_at(std::string_view path);

// Waits for every save, then ends the thread: the game's last step before it exits.
void stop_saver();

}  // namespace korvella
