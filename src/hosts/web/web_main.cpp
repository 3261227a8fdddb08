// The web page's entry: the page's options, the reader on a Pc driven by the browser host, and
// the end of the run reported to the page.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/options.h"
#include "hosts/common/run_reader.h"
#include "hosts/common/time_of_day.h"
#include "hosts/web/browser_files.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_exports.h"
#include "hosts/web/web_host.h"

namespace {

// The page puts the issue here before the run, with the kept files from the browser's storage.
constexpr const char* kIssueFolder = "/issue";
constexpr const char* kPrintout = "/print/VX11.PRN";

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
  config.timeOfDayAtStart = hosts::LocalTimeOfDay();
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
  hosts::RunSteps steps;
  steps.beforeRun = [&host](platform::Pc& pc) { web::SetActiveRun(&host, &pc); };
  steps.watch = web::SetWatchedProgram;
  steps.afterRun = [&host](const platform::Pc& pc) {
    web::SetActiveRun(nullptr, nullptr);
    host.Finish(pc);
  };
  // The report line goes to standard output, which the page shows when the run is over.
  const int exitCode = hosts::RunReader(host, std::move(config), steps);
  vx11_ended(exitCode);
  return exitCode;
}
