// Where LPT1's bytes go: appended to a file, or piped to a command, one printout at a time,
// and never waited for past a few seconds.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

class SaveFolders;

struct PrinterConfig {
  // A file path (bytes appended), or "|COMMAND" (each printout piped to that command). Empty:
  // VX11.PRN, in the issue folder or, where that cannot take it, in the user's state folder.
  std::string target;
  bool utf8 = true;  // UTF-8 for today's printers; false keeps the code-page bytes
};

// How long a printer may keep the reader waiting: for one write to be taken, and for a
// command to end once its printout is complete.
inline constexpr std::chrono::milliseconds kPrinterWriteLimit{2000};
inline constexpr std::chrono::milliseconds kPrinterExitLimit{2000};

class Printer {
 public:
  Printer() = default;
  Printer(PrinterConfig config, const std::filesystem::path& directory, SaveFolders* saves);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // False when the sink cannot take the bytes; after a failure the rest of the printout fails
  // at once.
  bool Write(std::span<const std::uint8_t> data);
  void EndPrintout();  // closes the sink until the next write
  bool Busy() const { return fd_ >= 0 || failed_; }
  // Why the last printout was lost (the sink could not be opened or written, or its command
  // failed, with the command's own error), once; empty when none was lost since the last call.
  std::string TakeLoss();

 private:
  bool OpenSink();
  bool StartCommand();
  bool Send(const std::uint8_t* data, std::size_t size);
  void ReapStragglers();
  void Lose(std::string reason);     // the first reason of a printout counts
  std::string CommandError() const;  // what the command wrote on its standard error
  std::string CommandName() const;   // the command as the user gave it, quoted

  PrinterConfig config_;
  std::filesystem::path path_;
  SaveFolders* saves_ = nullptr;
  int fd_ = -1;
  bool piped_ = false;
  bool inIssueFolder_ = false;  // a file named relative to the issue folder
  bool failed_ = false;
  pid_t child_ = -1;
  int childErrors_ = -1;  // the command's standard error: a small file of a fixed size
  bool sendFailed_ = false;
  std::string loss_;
  std::vector<pid_t> stragglers_;  // commands told to end that had not yet ended
};

}  // namespace platform
