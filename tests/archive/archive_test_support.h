// Helpers for the archive tests: an issue folder with a machine on it, halts, the article list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "platform/halt.h"
#include "program.h"
#include "support/archive_builder.h"
#include "support/scenario.h"
#include "support/test_machine.h"

namespace archivetest {

inline platform::PcConfig InFolder(const testsupport::TempFolder& folder) {
  platform::PcConfig config;
  config.directory = folder.Path();
  return config;
}

// A temporary issue folder and a fresh program whose files are in it.
struct IssueFolder {
  testsupport::TempFolder folder;
  testsupport::TestMachine machine{"", InFolder(folder)};

  Program& program() { return *machine.program; }
  std::string ArchivePath() const { return folder.File("VX11.DAT"); }
  void WriteArchive(const std::vector<std::uint8_t>& bytes) const {
    testsupport::WriteBytes(ArchivePath(), bytes);
  }
};

// How `action` ended the run, or nothing when it returned.
template <class Action>
std::optional<platform::Halt> HaltOf(Action&& action) {
  try {
    action();
  } catch (const platform::Halt& halt) {
    return halt;
  }
  return std::nullopt;
}

inline std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

inline std::span<const std::uint8_t> View(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The article list from FirstLine along the Next links, each Text as a string of its bytes.
inline std::vector<std::string> ArticleLines(const Program& program) {
  std::vector<std::string> lines;
  for (const archive::TextLine* line = program.archive.FirstLine; line != nullptr;
       line = line->Next) {
    lines.emplace_back(line->Text.View().begin(), line->Text.View().end());
  }
  return lines;
}

}  // namespace archivetest
