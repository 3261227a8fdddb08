// The tool's commands and its command line: build, list, extract, verify, site.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vx11pack {

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblem = 1;  // a problem was found, or the command failed
inline constexpr int kExitUsage = 2;

// The name of the manifest that `extract` writes beside the entries when it extracts them all.
inline constexpr const char* kExtractedManifest = "vx11pack.manifest";

int Build(const std::filesystem::path& manifest, const std::filesystem::path& output,
          std::ostream& out, std::ostream& err);
int List(const std::filesystem::path& archive, std::ostream& out, std::ostream& err);
int Extract(const std::filesystem::path& archive, const std::vector<std::string>& names,
            const std::filesystem::path& folder, bool overwrite, std::ostream& out,
            std::ostream& err);
int Verify(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& required,
           std::ostream& out, std::ostream& err);

// A starter issue project in `folder`, named `name` (UTF-8, 1 to 15 characters of the code
// page); its articles are the authoring guide.
inline constexpr const char* kStarterName = "My Issue";
int New(const std::filesystem::path& folder, const std::string& name, std::ostream& out,
        std::ostream& err);

// Builds into a scratch folder and runs the reader there with `readerOptions`, building again
// whenever a source is saved; returns the reader's exit status. The errors of failed builds
// go to `err` once the reader has ended.
int Preview(const std::filesystem::path& manifest, const std::vector<std::string>& readerOptions,
            std::ostream& err);

// What `site` is told besides the archive and the folder.
struct SiteOptions {
  int font = 4;                           // the reader's font 1..4 as the web font
  std::optional<std::string> readerLink;  // the interactive reader's address, when beside it
  std::optional<std::string> baseUrl;     // the site's absolute address, ending in '/'
  bool overwrite = false;                 // replace files of the site's names
  std::optional<std::string> date;        // the date on the cover, UTF-8 as given
  std::optional<std::filesystem::path> colophon;  // a UTF-8 text for the cover's colophon
};
// Whether `date` can stand on the cover: one line of UTF-8 text of at most 100 bytes.
bool IsSiteDate(const std::string& date);
// The issue as static web pages in `folder`.
int Site(const std::filesystem::path& archive, const std::filesystem::path& folder,
         const SiteOptions& options, std::ostream& out, std::ostream& err);

// The whole command line after the program name; returns the exit code.
int RunPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vx11pack
