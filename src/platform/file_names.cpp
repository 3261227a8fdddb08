// DOS file names in a host folder: case-blind lookup with a fixed rule between spellings.
#include "platform/file_names.h"

#include <dirent.h>

#include <memory>

namespace platform {

namespace {

// Finds the host directory entry that matches a DOS name whatever its letter case. The lookup
// turns away names that are not plain, lists the folder once, and ranks each match so that the
// answer doesn't depend on the order in which the host lists entries. Only a to z are folded;
// other bytes must match exactly.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

bool PlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// Lower is better: the upper-case spelling, the spelling asked for, then any other.
int Preference(std::string_view found, std::string_view asked, std::string_view upper) {
  if (found == upper) return 0;
  if (found == asked) return 1;
  return 2;
}

}  // namespace

std::string UpperCaseName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

std::optional<std::string> FindNameAnyCase(const std::string& folder, std::string_view name) {
  if (!PlainName(name)) return std::nullopt;
  // An empty folder name means the current directory. The pointer closes the listing on return.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                                ::closedir);
  if (!dir) return std::nullopt;
  const std::string upper = UpperCaseName(name);
  std::optional<std::string> best;
  // Worse than the ranks 0 to 2, so the first match is taken and *best is set before a tie reads
  // it.
  int bestPreference = 3;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view found = entry->d_name;
    if (!SameIgnoringCase(found, name)) continue;
    const int preference = Preference(found, name, upper);
    // Asked for "dATA", "data" and "Data" both rank 2; "Data" wins because 'D' (68) sorts before
    // 'd' (100).
    if (preference < bestPreference || (preference == bestPreference && found < *best)) {
      best = std::string(found);
      bestPreference = preference;
    }
  }
  return best;
}

}  // namespace platform
