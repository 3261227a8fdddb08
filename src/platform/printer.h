// Where LPT1's bytes go: appended to a file, or piped to a command, one printout at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

struct PrinterConfig {
  // A file path (bytes appended), or "|COMMAND" (each printout piped to that command).
  std::string target;
  bool utf8 = false;  // turn the code-page bytes into UTF-8 for a modern printer
};

class Printer {
 public:
  Printer() = default;
  explicit Printer(PrinterConfig config, std::filesystem::path directory);
  ~Printer();
  Printer(Printer&&) noexcept;
  Printer& operator=(Printer&&) noexcept;

  bool Write(std::span<const std::uint8_t> data);  // false when the sink cannot take the bytes
  void EndPrintout();                              // closes the sink until the next write
  bool Busy() const { return sink_ != nullptr; }

 private:
  bool OpenSink();

  PrinterConfig config_;
  std::filesystem::path path_;
  std::FILE* sink_ = nullptr;
  bool piped_ = false;
};

}  // namespace platform
