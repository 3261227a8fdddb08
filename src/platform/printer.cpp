// LPT1's sink: a file the bytes are appended to, or a command each printout is piped to.
#include "platform/printer.h"

#include <utility>

#include "text/code_page.h"

namespace platform {

Printer::Printer(PrinterConfig config, std::filesystem::path directory)
    : config_(std::move(config)) {
  if (config_.target.empty()) config_.target = "VX11.PRN";
  if (config_.target.front() == '|') {
    piped_ = true;
  } else {
    path_ = std::filesystem::path(config_.target);
    if (path_.is_relative()) path_ = directory / path_;
  }
}

Printer::~Printer() { EndPrintout(); }

Printer::Printer(Printer&& other) noexcept
    : config_(std::move(other.config_)),
      path_(std::move(other.path_)),
      sink_(std::exchange(other.sink_, nullptr)),
      piped_(other.piped_) {}

Printer& Printer::operator=(Printer&& other) noexcept {
  if (this != &other) {
    EndPrintout();
    config_ = std::move(other.config_);
    path_ = std::move(other.path_);
    sink_ = std::exchange(other.sink_, nullptr);
    piped_ = other.piped_;
  }
  return *this;
}

bool Printer::OpenSink() {
  if (sink_) return true;
  if (config_.target.empty()) return false;
  if (piped_) {
    // The command is the user's own, from the command line; nothing read from a file reaches it.
    sink_ = ::popen(config_.target.c_str() + 1, "w");
  } else {
    sink_ = std::fopen(path_.c_str(), "ab");
  }
  return sink_ != nullptr;
}

bool Printer::Write(std::span<const std::uint8_t> data) {
  if (!OpenSink()) return false;
  if (config_.utf8) {
    // Control bytes (CR, LF, form feed) stay as they are; the rest goes through the code page.
    std::string utf8;
    for (std::uint8_t b : data) {
      if (b < 0x20) {
        utf8.push_back(static_cast<char>(b));
      } else {
        text::AppendUtf8(utf8, text::ToUnicode(b));
      }
    }
    if (std::fwrite(utf8.data(), 1, utf8.size(), sink_) != utf8.size()) return false;
  } else if (std::fwrite(data.data(), 1, data.size(), sink_) != data.size()) {
    return false;
  }
  return std::fflush(sink_) == 0;
}

void Printer::EndPrintout() {
  if (!sink_) return;
  if (piped_) {
    ::pclose(sink_);
  } else {
    std::fclose(sink_);
  }
  sink_ = nullptr;
}

}  // namespace platform
