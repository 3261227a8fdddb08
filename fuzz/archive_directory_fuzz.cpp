// libFuzzer target: any bytes as VX11.DAT, read as the directory, searched, every entry loaded.
#include <algorithm>
#include <cstdlib>

#include "archive/archive.h"
#include "archive/article_loading.h"
#include "hosts/headless/headless_host.h"
#include "issue_folder.h"
#include "platform/halt.h"
#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::WriteIssueFile("VX11.DAT", data, size);
  // One machine for the whole run: every path must close the archive again, or the run would
  // soon have no file handles left.
  static headless::HeadlessHost host({});
  static platform::Pc pc(host, [] {
    platform::PcConfig config;
    config.directory = fuzzing::IssueFolder();
    return config;
  }());
  static const auto program = std::make_unique<Program>(Program{pc});
  try {
    archive::InitArchive(*program);
  } catch (const platform::Halt& halt) {
    // A foreign archive ends silently, a short one with error 100; nothing else may happen.
    const bool silent = halt.kind == platform::HaltKind::Exit && halt.code == 0;
    const bool shortRead = halt.kind == platform::HaltKind::RuntimeError && halt.code == 100;
    if (!silent && !shortRead) std::abort();
    return 0;
  }
  const auto& state = program->archive;
  if (state.EntryCount < 0 || state.EntryCount > archive::kMaxEntries) std::abort();
  for (int i = 1; i <= state.EntryCount; ++i) {
    const auto& name = state.Directory[i].Name;
    // The last entry of a name is the one found, so never an earlier one.
    const int found = archive::FindEntry(*program, name.View());
    if (found < i || !(state.Directory[found].Name == name)) std::abort();
  }
  const int probe = archive::FindEntry(*program, std::span(data, std::min<std::size_t>(size, 12)));
  if (probe < 0 || probe > state.EntryCount) std::abort();

  for (int i = 1; i <= state.EntryCount; ++i) {
    try {
      archive::LoadArticleLines(*program, i);
      if (state.LineCount < 1) std::abort();  // the viewer always gets a line
    } catch (const platform::Halt& halt) {
      if (halt.kind != platform::HaltKind::RuntimeError || halt.code != 100) std::abort();
    }
    if (static_cast<std::size_t>(state.LineCount) != state.LineStore.size()) std::abort();
    archive::ReleaseArticle(*program);
  }
  return 0;
}
