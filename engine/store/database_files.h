#pragma once

#include <filesystem>

namespace engine {

// Whether `path` is a file that SQLite cannot read as a database at all: not one, or damaged.
// A file that is missing, busy (held by an open store) or read-only is not unreadable: it may be
// fine, and is left to the caller. Only reads.
bool isUnreadableDatabase(const std::filesystem::path& path);

// Moves an unreadable database out of the way, with the journal files SQLite keeps beside it, to
// the first free "NAME.unreadable", "NAME.unreadable-2", ... in the same folder, and returns the
// new name: the bytes are kept for whoever wants to look at them, and the name is free for a
// fresh file. Throws std::filesystem::filesystem_error when the file cannot be moved.
std::filesystem::path setAsideUnreadable(const std::filesystem::path& path);

}  // namespace engine
