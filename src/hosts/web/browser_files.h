// The reader's files that outlive the page: the settings and bookmark files go to the browser's
// storage whenever they change, and a finished printout becomes a download.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_names.h"

namespace web {

class BrowserFiles {
 public:
  using Store = std::function<void(const std::string& name, std::span<const std::uint8_t>)>;
  using Offer = std::function<void(std::span<const std::uint8_t>)>;

  // The files as they are now (put back from storage before the run) count as stored.
  BrowserFiles(std::filesystem::path issueFolder, std::filesystem::path printout, Store store,
               Offer offer);

  // Hands every kept file whose bytes changed since it was last stored to `store`.
  void StoreChangedFiles();
  // Hands the printout's bytes to `offer` and removes the file, when it holds any. Only to be
  // called while no printout is under way.
  void OfferPrintout();

  static constexpr std::array<const char*, 2> kKeptFiles = {platform::kSettingsFileName,
                                                            platform::kBookmarkFileName};

 private:
  // What a kept file looked like when it was last stored; a rename over it changes the inode.
  struct Kept {
    bool present = false;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modified = 0;
    std::vector<std::uint8_t> bytes;
  };

  bool Look(std::size_t index, bool storeChanges);

  std::filesystem::path folder_;
  std::filesystem::path printout_;
  Store store_;
  Offer offer_;
  std::array<Kept, kKeptFiles.size()> kept_;
};

}  // namespace web
