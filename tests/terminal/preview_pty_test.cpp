// vx11pack preview with the real reader on a terminal of the test's own: a saved source shows
// at the reader's next screen, a failed build keeps the last good issue, and its errors are
// told once the reader has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/archive_builder.h"
#include "support/pcx_fixture.h"
#include "support/pty_session.h"
#include "support/scenario.h"

#ifdef VX11PACK_BINARY

namespace {

using testsupport::Clock;
using testsupport::PtySession;
using testsupport::TempFolder;

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8",
                                               "COLORTERM=truecolor"};

// As an editor saves: a new file renamed over the old one.
void Save(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path temporary = path.string() + ".swp";
  testsupport::WriteBytes(temporary.string(), std::vector<std::uint8_t>(text.begin(), text.end()));
  std::filesystem::rename(temporary, path);
}

std::string Table(const std::string& title) {
  return "name  Eins\nlogo  100  L.PCX\n1:  1  article  A.DAT  " + title +
         "\n100:  1  logout  -  Bye\n";
}

// The titles are small letters only: a capital would come in a colour of its own, with an
// escape sequence between it and the rest.

// Presses Down until the screen shows `text`: each key is a next screen.
bool ShowsAfterKeys(PtySession& session, const std::string& text, std::size_t from) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline) {
    session.Send("\x1b[B");
    if (session.ReadUntil(
            [&](const std::string& out) { return out.find(text, from) != std::string::npos; },
            Clock::now() + std::chrono::milliseconds(300))) {
      return true;
    }
  }
  return false;
}

TEST(Preview, ASavedSourceShowsAtTheNextScreenAndAFailedBuildKeepsTheLastGoodOne) {
  TempFolder project;
  const auto file = [&](const char* name) { return project.Path() / name; };
  Save(file("A.txt"), "alpha\n");
  testsupport::WriteBytes(file("L.pcx").string(),
                          testsupport::MakePcx([](int, int) { return 1; },
                                               [](int) { return std::array<std::uint8_t, 3>{}; }));
  Save(file("t.txt"), Table("firstone"));
  Save(file("m.txt"),
       "A.DAT  article  A.txt\nL.PCX  picture  L.pcx\nTARTALOM.TOC  contents  t.txt\n");

  PtySession session({VX11PACK_BINARY, "preview", file("m.txt").string(), "--frontend=terminal",
                      "--graphics=halfblock", "s", "n", "1"},
                     kEnvironment, 80, 25);
  session.AnswerQuestions(true);
  ASSERT_TRUE(session.ReadUntil(
      [](const std::string& out) { return out.find("firstone") != std::string::npos; },
      Clock::now() + std::chrono::seconds(20)))
      << session.Output();

  std::size_t from = session.Output().size();
  Save(file("t.txt"), Table("secondone"));
  ASSERT_TRUE(ShowsAfterKeys(session, "secondone", from)) << session.Output().substr(from);

  // A table that names no entry fails: the status line tells, the issue stays as it was.
  from = session.Output().size();
  Save(file("t.txt"), Table("thirdone").replace(Table("thirdone").find("A.DAT"), 5, "X.DAT"));
  ASSERT_TRUE(
      ShowsAfterKeys(session, "t.txt:3:17: error: the target 'X.DAT' is not in the manifest", from))
      << session.Output().substr(from);
  EXPECT_EQ(session.Output().find("thirdone"), std::string::npos);
  // Mended, it shows, and the error is gone from the status line.
  from = session.Output().size();
  Save(file("t.txt"), Table("fourthone"));
  ASSERT_TRUE(ShowsAfterKeys(session, "fourthone", from)) << session.Output().substr(from);

  from = session.Output().size();
  session.Send("\x1b");
  const auto status = session.Wait(std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  session.ReadUntilQuiet(std::chrono::milliseconds(200), Clock::now() + std::chrono::seconds(5));
  EXPECT_NE(
      session.Output().find("t.txt:3:17: error: the target 'X.DAT' is not in the manifest", from),
      std::string::npos)
      << session.Output().substr(from);
}

}  // namespace

#endif
