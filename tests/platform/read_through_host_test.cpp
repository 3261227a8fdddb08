// A file read asks the host for its bytes first: a host whose files arrive over a network
// fills them in before the read takes them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/pc.h"
#include "support/scenario.h"

namespace {

using testsupport::TempFolder;

constexpr std::uint64_t kFileSize = 1000;

// Stands for a network: the file is all zeros on disk until the host is asked for a part,
// which it then writes (byte i is i % 251 + 1) as far as the file reaches.
class ArrivingHost : public platform::Host {
 public:
  explicit ArrivingHost(std::string path) : path_(std::move(path)) {}
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc&, platform::Deadline) override {}
  platform::Clock::time_point Now() const override { return {}; }
  void BeforeRead(std::string_view name, std::uint64_t offset, std::size_t size) override {
    asked.push_back({std::string(name), offset, size});
    const int fd = ::open(path_.c_str(), O_WRONLY);
    for (std::size_t i = 0; i < size; ++i) {
      const auto byte = static_cast<std::uint8_t>((offset + i) % 251 + 1);
      if (offset + i >= kFileSize || ::pwrite(fd, &byte, 1, static_cast<off_t>(offset + i)) != 1) {
        break;
      }
    }
    ::close(fd);
  }

  struct Asked {
    std::string name;
    std::uint64_t offset;
    std::size_t size;
    bool operator==(const Asked&) const = default;
  };
  std::vector<Asked> asked;

 private:
  std::string path_;
};

TEST(ReadThroughHost, EveryReadAsksTheHostForItsPartBeforeTakingIt) {
  TempFolder folder;
  {
    const std::vector<std::uint8_t> zeros(1000, 0);
    const int fd = ::open(folder.File("VX11.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(fd, zeros.data(), zeros.size()), 1000);
    ::close(fd);
  }
  ArrivingHost host(folder.File("VX11.DAT"));
  platform::PcConfig config;
  config.directory = folder.Path();
  platform::Pc pc(host, config);
  platform::FileHandle handle = 0;
  ASSERT_EQ(pc.OpenFile("VX11.DAT", platform::OpenMode::ReadOnly, handle), 0);

  std::uint8_t head[6] = {};
  ASSERT_EQ(pc.ReadExact(handle, head).error, 0);
  ASSERT_EQ(pc.SeekFile(handle, 500), 0);
  std::uint8_t middle[4] = {};
  ASSERT_EQ(pc.ReadExact(handle, middle).error, 0);
  // Past the end the host is still asked; the read then comes short without an error.
  ASSERT_EQ(pc.SeekFile(handle, 998), 0);
  std::uint8_t tail[8] = {};
  EXPECT_EQ(pc.ReadFile(handle, tail).count, 2u);
  EXPECT_EQ(pc.CloseFile(handle), 0);

  const std::vector<ArrivingHost::Asked> expected = {
      {"VX11.DAT", 0, 6}, {"VX11.DAT", 500, 4}, {"VX11.DAT", 998, 8}};
  EXPECT_EQ(host.asked, expected);
  EXPECT_EQ(std::vector<std::uint8_t>(head, head + 6),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(middle[0], 500 % 251 + 1);
  EXPECT_EQ(middle[3], 503 % 251 + 1);
}

}  // namespace
