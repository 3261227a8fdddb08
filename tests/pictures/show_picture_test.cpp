// ShowPicture end to end on a Pc: the decoded screen, the palette, the fades and the wait.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "pictures/picture.h"
#include "platform/halt.h"
#include "platform/pc_keys.h"
#include "program.h"
#include "support/archive_builder.h"
#include "support/pcx_fixture.h"
#include "support/scenario.h"

namespace {

// Records the DAC at every retrace; feeds one key once the picture is waiting for it.
class RecordingHost : public platform::Host {
 public:
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    if (pc.CurrentWait() == platform::WaitKind::None) {
      dacAtRetrace.push_back(pc.Dac());
      ticksAtRetrace.push_back(pc.Tick());
    } else if (keyAfterWaits > 0 && --keyAfterWaits == 0) {
      pc.PushKey(platform::CharacterKey('x'));
    }
    if (deadline > now) now = deadline;
  }
  platform::Clock::time_point Now() const override { return now; }

  std::vector<std::array<std::uint8_t, 768>> dacAtRetrace;
  std::vector<std::int64_t> ticksAtRetrace;
  int keyAfterWaits = 3;
  platform::Clock::time_point now{};
};

// A 320 x 200 picture: row r all colour r, encoded as runs; the palette gives colour i = (i, 2i,
// 255-i).
std::vector<std::uint8_t> TestPcx(bool withPalette = true) {
  return testsupport::MakePcx([](int, int y) { return static_cast<std::uint8_t>(y); },
                              [](int i) {
                                return std::array<std::uint8_t, 3>{
                                    static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i),
                                    static_cast<std::uint8_t>(255 - i)};
                              },
                              withPalette);
}

struct PictureRun {
  RecordingHost host;
  testsupport::TempFolder folder;
  std::unique_ptr<platform::Pc> pc;
  std::unique_ptr<Program> program;

  explicit PictureRun(std::vector<std::uint8_t> pcx, bool mouse = true) {
    testsupport::WriteBytes(folder.File("VX11.DAT"),
                            testsupport::BuildArchive({{"P.PCX", std::move(pcx)}}));
    platform::PcConfig config;
    config.directory = folder.Path();
    config.mousePresent = mouse;
    pc = std::make_unique<platform::Pc>(host, config);
    program = std::make_unique<Program>(Program{*pc});
    archive::InitArchive(*program);
  }
  void Show(std::uint8_t inColour = 1) {
    const std::uint8_t name[] = {'P', '.', 'P', 'C', 'X'};
    pictures::ShowPicture(*program, name, inColour);
  }
};

TEST(ShowPicture, DecodesAllRowsAndFadesInAndOutOverSixteenRetracesEach) {
  PictureRun run(TestPcx());
  run.Show();
  ASSERT_EQ(run.host.dacAtRetrace.size(), 32u);
  // Within each fade every retrace is one tick after the one before: 16 frames each way at
  // 70 Hz. Between them lies the wait for the key.
  for (std::size_t i = 1; i < run.host.ticksAtRetrace.size(); ++i) {
    if (i == 16) continue;
    EXPECT_EQ(run.host.ticksAtRetrace[i], run.host.ticksAtRetrace[i - 1] + 1);
  }
  // The DAC seen at retrace k holds the step before it: black, then steps 1..15, then 16..1.
  const auto& afterStep1 = run.host.dacAtRetrace[1];
  EXPECT_EQ(afterStep1[255 * 3 + 2], pictures::FadeValue(0, 1));
  EXPECT_EQ(afterStep1[0 * 3 + 2], pictures::FadeValue(255, 1));
  const auto& fullyIn = run.host.dacAtRetrace[16];  // step 16 was set after retrace 15
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(fullyIn[i * 3 + 0], i / 4) << i;
    EXPECT_EQ(fullyIn[i * 3 + 1], (2 * i % 256) / 4) << i;
    EXPECT_EQ(fullyIn[i * 3 + 2], (255 - i) / 4) << i;
  }
  EXPECT_EQ(run.host.dacAtRetrace[17][2], pictures::FadeValue(255, 15));
  EXPECT_EQ(run.pc->VideoMode(), 3);  // back in text mode
}

TEST(ShowPicture, GreyOnAMonochromeDisplay) {
  PictureRun run(TestPcx());
  run.Show(0);
  const auto& fullyIn = run.host.dacAtRetrace[16];
  for (int i : {0, 1, 100, 255}) {
    const int sum = i + (2 * i % 256) + (255 - i);
    const int grey = (sum + 1) / 3;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(fullyIn[i * 3 + c], grey / 4) << i;
  }
}

TEST(ShowPicture, WithoutPaletteTheFadeInIsSkippedAndEveryStepIsBlack) {
  std::vector<std::uint8_t> pcx = TestPcx(false);
  PictureRun run(pcx);
  run.Show();
  ASSERT_EQ(run.host.dacAtRetrace.size(), 16u);
  for (const auto& dac : run.host.dacAtRetrace) {
    for (std::uint8_t v : dac) ASSERT_EQ(v, 0);
  }
}

TEST(ShowPicture, AKeyPressedEarlyEndsTheWaitAtOnceAndIsDiscarded) {
  PictureRun run(TestPcx());
  run.pc->PushKey(platform::CharacterKey('a'));
  run.pc->PushKey(platform::CharacterKey('b'));
  run.host.keyAfterWaits = 0;
  run.Show();
  EXPECT_EQ(run.host.dacAtRetrace.size(), 32u);
  EXPECT_FALSE(run.pc->KeyWaiting());
}

TEST(ShowPicture, TheLeftButtonEndsTheWaitOnlyWithAMouse) {
  for (bool mouse : {true, false}) {
    PictureRun run(TestPcx(), mouse);
    run.host.keyAfterWaits = 50;  // a key comes much later
    run.pc->SetMouseButton(platform::MouseButton::Left, true);
    platform::Registers reset;  // the driver must have been reset for the button to count
    run.pc->MouseInterrupt(reset);
    run.program->screen.MousePresent = mouse ? 1 : 0;
    run.Show();
    // With the mouse the button ends the wait at once; without, the key does, after 50 waits.
    EXPECT_EQ(run.host.keyAfterWaits == 0, !mouse) << mouse;
  }
}

TEST(ShowPicture, DataRunningPastTheArchiveEndIsAReadError) {
  testsupport::TempFolder folder;
  testsupport::ArchiveEntry entry{"P.PCX", TestPcx()};
  entry.sizeOverride = 100000;
  testsupport::WriteBytes(folder.File("VX11.DAT"), testsupport::BuildArchive({entry}));
  RecordingHost host;
  platform::PcConfig config;
  config.directory = folder.Path();
  platform::Pc pc(host, config);
  Program program{pc};
  archive::InitArchive(program);
  const std::uint8_t name[] = {'P', '.', 'P', 'C', 'X'};
  try {
    pictures::ShowPicture(program, name, 1);
    FAIL() << "no error";
  } catch (const platform::Halt& halt) {
    EXPECT_EQ(halt.kind, platform::HaltKind::RuntimeError);
    EXPECT_EQ(halt.code, 100);
  }
}

TEST(ShowPicture, ANameNotInTheDirectoryEndsSilently) {
  PictureRun run(TestPcx());
  const std::uint8_t name[] = {'p', '.', 'p', 'c', 'x'};
  try {
    pictures::ShowPicture(*run.program, name, 1);
    FAIL();
  } catch (const platform::Halt& halt) {
    EXPECT_EQ(halt.kind, platform::HaltKind::Exit);
    EXPECT_EQ(halt.code, 0);
    EXPECT_EQ(run.pc->VideoMode(), 3);  // still in text mode
  }
}

}  // namespace
