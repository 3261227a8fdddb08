// Benchmark fixtures: archives, articles and a PCX picture made in memory, and an issue folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace benchsupport {

// One line as the archive stores it: reversed, each byte through the inverse of the decoder.
std::vector<std::uint8_t> ScrambleLine(std::span<const std::uint8_t> line);

// Article data of `lines` lines of typical length, each stored scrambled and ended by CR LF.
std::vector<std::uint8_t> ArticleData(int lines);

// A 320 x 200 PCX picture with soft gradients and detail, run-length coded, palette at the end.
std::vector<std::uint8_t> PcxPicture();

struct Entry {
  std::string name;
  std::vector<std::uint8_t> data;
};

// The whole archive: signature, count, the 21-byte records, then the entries' data.
std::vector<std::uint8_t> BuildArchive(const std::vector<Entry>& entries);

// The names the benchmark issue's entries have.
inline constexpr const char* kBigArticle = "BIG.DAT";    // 32767 lines
inline constexpr const char* kPageArticle = "PAGE.DAT";  // 400 lines
inline constexpr const char* kPicture = "PICTURE.PCX";   // 320 x 200
inline constexpr int kBigArticleLines = 32767;
inline constexpr int kEntries = 100;

// A temporary folder holding VX11.DAT with 100 entries (the three above and 97 small
// articles), removed again when the object goes.
class IssueFolder {
 public:
  IssueFolder();
  ~IssueFolder();
  IssueFolder(const IssueFolder&) = delete;
  IssueFolder& operator=(const IssueFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The benchmark issue, made once per process.
const IssueFolder& SharedIssue();

}  // namespace benchsupport
