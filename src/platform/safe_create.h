// Every file the program and its tools make or write goes through here: never through a link,
// never into anything but a plain file, never with a set-id or sticky bit.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The bits a made file may ever have: permission bits only.
inline constexpr mode_t kPermissionBits = 0777;

// A new plain file `name` in the folder `dirFd` (AT_FDCWD: the current folder), open for
// writing, with `mode` less the umask. Never an entry that is there already: a link counts, a
// dangling one too. -1 with errno when it cannot be made.
int CreateNewFile(int dirFd, const char* name, mode_t mode);

// What may stand at a name that is appended to.
enum class AppendTarget : std::uint8_t {
  PlainFile,     // a plain file only
  FileOrDevice,  // also a device or a pipe (a printer the user named)
  ThroughLinks,  // the same, and a link at the name is followed (a full path the user gave)
};

// `name` in `dirFd` opened for appending without blocking, made as CreateNewFile makes it when
// it is missing. A link at the name is never followed (ELOOP) unless `target` says so; anything
// but what `target` allows is refused (EINVAL). -1 with errno.
int OpenForAppending(int dirFd, const char* name, mode_t mode, AppendTarget target);

// An existing plain file `name` in `dirFd` opened with `flags` (O_RDONLY, O_WRONLY or O_RDWR):
// opened without waiting and without taking a terminal, checked, then made blocking again. A
// device, a pipe or a socket is as good as missing (ENOENT), a folder is EISDIR; `followLinks` says
// whether a link at the name is followed to its plain file. -1 with errno.
int OpenPlainFile(int dirFd, const char* name, int flags, bool followLinks);

// The bytes of the plain file `name` in `dirFd` (AT_FDCWD for a path), opened as OpenPlainFile
// opens it without following a link; none when it is not one or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadPlainFile(int dirFd, const char* name);

// The name of the temporary file a replace of `name` writes first: hidden, beside it, unique
// enough that two writers never meet.
std::string TemporaryName(const std::string& name);

// Replaces `name` in `dirFd` with `data` as a whole: a new temporary file beside it is written,
// flushed, given its bits and renamed over the name, so a failure at any point leaves the old
// file as it was (and no temporary file). The new file never has a set-id or sticky bit. With
// `replaced` (what stood at the name), it keeps the replaced file's permission bits where this
// user owned that file or can give the new one to its owner and group; otherwise, and for a
// name that was free, it gets `mode` less the umask. Returns 0 or the errno of the failure.
int ReplaceWholeFile(int dirFd, const std::string& name, std::span<const std::uint8_t> data,
                     const struct stat* replaced, mode_t mode);

// The same for a path, with `mode` less the umask and nothing kept from the file it replaces
// (dumps, generated files, the tools' outputs).
int ReplaceWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                     mode_t mode);

// A new file `name` in `dirFd` with `data`, seen by others only when it is whole: written
// under a temporary name and then given its own, never over anything already at the name
// (EEXIST then). Returns 0 or the errno of the failure.
int WriteNewWholeFile(int dirFd, const std::string& name, std::span<const std::uint8_t> data,
                      mode_t mode);
// The same in the folder `folder`.
int WriteNewWholeFile(const std::filesystem::path& folder, const std::string& name,
                      std::span<const std::uint8_t> data, mode_t mode);

}  // namespace platform
