// libFuzzer target: any bytes as a picture entry of a one-entry archive, shown by ShowPicture;
// the pixels and the faded-in palette are checked against a plain decoding of the same bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "archive/archive.h"
#include "hosts/headless/headless_host.h"
#include "issue_folder.h"
#include "pictures/picture.h"
#include "platform/halt.h"
#include "platform/pc.h"
#include "program.h"
#include "support/pcx_model.h"

namespace {

constexpr std::uint8_t kName[] = {'P', '.', 'P', 'C', 'X'};

// The archive: signature, a count of one, the record, then the entry's bytes.
std::vector<std::uint8_t> Archive(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, 256> encode{};
  for (int s = 0; s < 256; ++s)
    encode[archive::DecodeTableConstant[s]] = static_cast<std::uint8_t>(s);
  std::vector<std::uint8_t> out(archive::ArchiveMagic.begin(), archive::ArchiveMagic.end());
  const std::uint16_t count = 1 ^ archive::CountKey;
  out.push_back(static_cast<std::uint8_t>(count & 0xFF));
  out.push_back(static_cast<std::uint8_t>(count >> 8));
  out.push_back(sizeof kName);
  for (std::size_t i = 0; i < 12; ++i) {
    out.push_back(i < sizeof kName ? encode[kName[sizeof kName - 1 - i]] : 0);
  }
  const auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put32(17 + 21);
  put32(static_cast<std::uint32_t>(size));
  out.insert(out.end(), data, data + size);
  return out;
}

// The headless host, keeping the DAC as it is when the picture waits for its key.
class WatchingHost : public headless::HeadlessHost {
 public:
  WatchingHost() : HeadlessHost({headless::KeyCommand{platform::Key{' ', 57}}}) {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    if (!dac && pc.CurrentWait() == platform::WaitKind::Poll && pc.IsGraphicsMode()) dac = pc.Dac();
    HeadlessHost::WaitForInput(pc, deadline);
  }
  std::optional<std::array<std::uint8_t, 768>> dac;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file = Archive(data, size);
  fuzzing::WriteIssueFile(archive::kArchiveName, file.data(), file.size());
  WatchingHost host;
  platform::PcConfig config;
  config.directory = fuzzing::IssueFolder();
  platform::Pc pc(host, config);
  const auto program = std::make_unique<Program>(Program{pc});
  try {
    archive::InitArchive(*program);
    pictures::ShowPicture(*program, kName, 1);
  } catch (const platform::Halt&) {
    std::abort();  // the entry lies inside the file: nothing may stop the run
  }
  // Back in text mode; mode 13h memory keeps the picture, and nothing went outside the pages.
  if (pc.IsGraphicsMode() || pc.OutOfPageStores() != 0 || !host.dac) std::abort();
  const testsupport::ShownPicture expected = testsupport::ShownPictureOf({data, size});
  const auto pixels = pc.GraphicsMemory();
  if (!std::equal(pixels.begin(), pixels.end(), expected.pixels.begin())) std::abort();
  if (*host.dac != expected.dac) std::abort();
  return 0;
}
