// Watching the settings, bookmark and printout files of the in-memory file system.
#include "hosts/web/browser_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/safe_create.h"

namespace web {

namespace {

// The file's bytes, none when it cannot be read. Not through a stream: the page's program then
// links none of the streams' locale machinery (a third of its WebAssembly).
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  return platform::ReadPlainFile(AT_FDCWD, path.c_str()).value_or(std::vector<std::uint8_t>{});
}

}  // namespace

BrowserFiles::BrowserFiles(std::filesystem::path issueFolder, std::filesystem::path printout,
                           Store store, Offer offer)
    : folder_(std::move(issueFolder)),
      printout_(std::move(printout)),
      store_(std::move(store)),
      offer_(std::move(offer)) {
  for (std::size_t i = 0; i < kKeptFiles.size(); ++i) Look(i, false);
}

// A stat per file and call: only a file that looks different is read, and only different
// bytes are stored.
bool BrowserFiles::Look(std::size_t index, bool storeChanges) {
  Kept& kept = kept_[index];
  struct stat st {};
  const std::filesystem::path path = folder_ / kKeptFiles[index];
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    kept.present = false;  // the reader never removes them; a vanished file is not stored
    return false;
  }
  const auto inode = static_cast<std::uint64_t>(st.st_ino);
  const auto size = static_cast<std::int64_t>(st.st_size);
  const auto modified = static_cast<std::int64_t>(st.st_mtime);
  if (kept.present && kept.inode == inode && kept.size == size && kept.modified == modified) {
    return false;
  }
  std::vector<std::uint8_t> bytes = ReadAll(path);
  const bool changed = !kept.present || bytes != kept.bytes;
  kept = Kept{true, inode, size, modified, std::move(bytes)};
  if (changed && storeChanges) store_(kKeptFiles[index], kept.bytes);
  return changed;
}

void BrowserFiles::StoreChangedFiles() {
  for (std::size_t i = 0; i < kKeptFiles.size(); ++i) Look(i, true);
}

void BrowserFiles::OfferPrintout() {
  struct stat st {};
  if (::stat(printout_.c_str(), &st) != 0 || st.st_size == 0) return;
  const std::vector<std::uint8_t> bytes = ReadAll(printout_);
  std::error_code ec;
  std::filesystem::remove(printout_, ec);  // the next printout starts a new file
  if (!bytes.empty()) offer_(bytes);
}

}  // namespace web
