// The web page's entry: the page's options, the reader on a Pc driven by the browser host, and
// the end of the run reported to the page.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/options.h"
#include "hosts/web/browser_files.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_exports.h"
#include "hosts/web/web_host.h"
#include "shell/entry.h"

namespace {

// The page puts the issue here before the run, with the kept files from the browser's storage.
constexpr const char* kIssueFolder = "/issue";
constexpr const char* kPrintout = "/print/VX11.PRN";

// The local time of day, which seeds the reader's random numbers.
std::chrono::milliseconds TimeOfDayNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return std::chrono::milliseconds(
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000LL + ms);
}

// The page's options, read as the command line's (the same options and the same errors); the
// issue folder and the printout are the page's own.
std::optional<platform::PcConfig> ConfigFrom(int argc, char** argv) {
  hosts::CommandLine commandLine = hosts::ParseCommandLine(argc, argv);
  if (commandLine.request == hosts::Request::BadOption) {
    hosts::ReportBadOption(commandLine.error);
    return std::nullopt;
  }
  platform::PcConfig config = std::move(commandLine.options.config);
  config.directory = kIssueFolder;
  config.printer.target = kPrintout;
  if (!commandLine.options.printerCharsetGiven) config.printer.utf8 = true;
  config.timeOfDayAtStart = TimeOfDayNow();
  return config;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<platform::PcConfig> parsed = ConfigFrom(argc, argv);
  if (!parsed) {
    vx11_ended(2);
    return 2;
  }
  platform::PcConfig config = std::move(*parsed);
  std::error_code ec;
  std::filesystem::create_directories(config.directory, ec);
  std::filesystem::create_directories(std::filesystem::path(kPrintout).parent_path(), ec);

  web::BrowserFiles files(
      config.directory, kPrintout,
      [](const std::string& name, std::span<const std::uint8_t> bytes) {
        vx11_store_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
      },
      [](std::span<const std::uint8_t> bytes) {
        vx11_offer_printout(bytes.data(), static_cast<int>(bytes.size()));
      });
  web::WebHost host(files);
  shell::RunOutcome outcome;
  {
    platform::Pc pc(host, std::move(config));
    web::SetActiveRun(&host, &pc);
    outcome = shell::RunProgram(pc, web::SetWatchedProgram);
    web::SetActiveRun(nullptr, nullptr);
    host.Finish(pc);
  }
  // The report line goes to standard output, which the page shows when the run is over.
  shell::ReportOutcome(outcome);
  vx11_ended(outcome.exitCode);
  return outcome.exitCode;
}
