// The reader's own code on an emulated PC whose host never shows anything and answers every
// wait for input with a key at once, in virtual time, so that no run waits for the clock.
#include "reader_session.h"

#include <functional>

#include "archive/archive.h"
#include "archive/article_loading.h"
#include "pictures/picture.h"
#include "platform/halt.h"
#include "platform/pc.h"
#include "program.h"
#include "settings/colour_scheme.h"
#include "shell/table_of_contents.h"

namespace vx11pack {

namespace {

// Runs the reader's own code without a screen and collects what it would show: menu, contents,
// article lines and pictures. ReaderSession::Open builds a Machine, loads the archive and the
// issue's contents, and hands out a session only when both succeed; the other methods then work on
// that one Program. QuietHost keeps it moving by jumping its clock to each deadline and pressing a
// key when input is wanted. A platform::Halt thrown by the reader while opening, loading an
// article or showing a picture is caught and becomes an error text.
class QuietHost : public platform::Host {
 public:
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    // The clock only moves forward; a deadline already passed leaves it alone.
    if (deadline > now_) now_ = deadline;
    // A plain delay ends here, so no stray key is left queued for a later wait.
    if (pc.CurrentWait() == platform::WaitKind::None) return;
    // The hook runs before the key is pushed, while the screen is still as the reader left it for
    // the user.
    if (whenInputWanted) whenInputWanted(pc);
    pc.PushKey({' ', 0x39});
  }
  platform::Clock::time_point Now() const override { return now_; }

  std::function<void(platform::Pc&)> whenInputWanted;

 private:
  platform::Clock::time_point now_{};
};

std::string HaltReason(const platform::Halt& halt) {
  if (halt.kind == platform::HaltKind::RuntimeError) {
    return "the reader stops with run-time error " + std::to_string(halt.code);
  }
  return "the reader ends (exit code " + std::to_string(halt.code) + ")";
}

}  // namespace

struct ReaderSession::Machine {
  explicit Machine(platform::PcConfig config)
      : pc(host, std::move(config)), program(std::make_unique<Program>(Program{pc})) {}
  // The order of these members matters: pc is constructed with host, and program with pc.
  // Destruction runs the other way, so the program goes first and the host last.
  QuietHost host;
  platform::Pc pc;
  std::unique_ptr<Program> program;
};

ReaderSession::ReaderSession(std::unique_ptr<Machine> machine) : machine_(std::move(machine)) {}
// Defined here, where Machine is a complete type, because the unique_ptr must be able to delete
// it.
ReaderSession::~ReaderSession() = default;

std::unique_ptr<ReaderSession> ReaderSession::Open(const std::filesystem::path& folder,
                                                   std::string& error) {
  platform::PcConfig config;
  config.directory = folder;
  config.mousePresent = false;
  auto machine = std::make_unique<Machine>(std::move(config));
  Program& program = *machine->program;
  std::string problem;
  try {
    archive::InitArchive(program);
    problem = shell::ReadIssueContents(program);
  } catch (const platform::Halt& halt) {
    // An ordinary exit while opening is reported as an archive the reader refuses; a run-time
    // error keeps its code in the message.
    error = halt.kind == platform::HaltKind::Exit ? "not an archive the reader opens"
                                                  : HaltReason(halt);
    return nullptr;
  }
  if (!problem.empty()) {
    error = "its table of contents is damaged: " + problem;
    return nullptr;
  }
  program.settings.DisplayMode = 0;
  settings::DefaultSettings(program);
  shell::FillTableOfContents(program);
  // The constructor is private, which rules out make_unique here.
  return std::unique_ptr<ReaderSession>(new ReaderSession(std::move(machine)));
}

const std::array<shell::MenuRow, 201>& ReaderSession::MenuTable() const {
  return machine_->program->shell.MenuTable;
}

const settings::ColourScheme& ReaderSession::DefaultScheme() const {
  return machine_->program->settings.Scheme;
}

Bytes ReaderSession::IssueName() const {
  const auto name = shell::IssueContentsOf(*machine_->program).name.View();
  return Bytes(name.begin(), name.end());
}

std::vector<LogoShare> ReaderSession::Logos() const {
  std::vector<LogoShare> logos;
  for (const archive::ContentsLogo& logo : shell::IssueContentsOf(*machine_->program).logos) {
    logos.push_back({logo.share, Bytes(logo.name.View().begin(), logo.name.View().end())});
  }
  return logos;
}

std::vector<Bytes> ReaderSession::SeriesPictures(int position) const {
  std::vector<Bytes> pictures;
  const auto& contents = machine_->program->shell.Contents;
  if (contents) {
    for (const archive::ContentsSeries& series : contents->series) {
      // The first series at this position decides, even if its picture list is empty. The built-in
      // names below serve when there are no contents or no series matches.
      if (series.position != position) continue;
      for (const auto& name : series.pictures)
        pictures.emplace_back(name.View().begin(), name.View().end());
      return pictures;
    }
  }
  for (const char* name : {"ADD2.PCX", "ADD3.PCX", "ADD4.PCX", "ADD5.PCX"}) {
    // Each of these names is exactly 8 characters long, so name + 8 leaves out the terminating
    // zero.
    pictures.emplace_back(name, name + 8);
  }
  return pictures;
}

bool ReaderSession::HasEntry(std::span<const std::uint8_t> name) const {
  return archive::FindEntry(*machine_->program, name) != 0;
}

std::optional<std::vector<Bytes>> ReaderSession::ArticleLines(std::span<const std::uint8_t> name,
                                                              std::string& error) {
  Program& program = *machine_->program;
  const int index = archive::FindEntry(program, name);
  if (index == 0) {
    error = "no entry of that name";
    return std::nullopt;
  }
  std::vector<Bytes> lines;
  try {
    archive::LoadArticleLines(program, index);
    for (const archive::TextLine* line = program.archive.FirstLine; line; line = line->Next) {
      // The text is copied out of the reader's linked list, since ReleaseArticle is called before
      // the lines are returned.
      lines.emplace_back(line->Text.View().begin(), line->Text.View().end());
    }
  } catch (const platform::Halt& halt) {
    // A halt can come partway through loading, so the article is released on this path as well as
    // after success.
    archive::ReleaseArticle(program);
    error = HaltReason(halt);
    return std::nullopt;
  }
  archive::ReleaseArticle(program);
  // The viewer shows an entry without data as one empty line.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::optional<ShownPicture> ReaderSession::Picture(std::span<const std::uint8_t> name,
                                                   std::string& error) {
  Program& program = *machine_->program;
  if (archive::FindEntry(program, name) == 0) {
    error = "no entry of that name";
    return std::nullopt;
  }
  // The picture is complete when the reader first waits for the key that ends it.
  std::optional<ShownPicture> shown;
  // The hook holds references to locals of this call, so it has to be cleared before returning.
  machine_->host.whenInputWanted = [&](platform::Pc& pc) {
    // Waits in text mode are passed over, and once a picture is held, later waits cannot overwrite
    // it.
    if (shown || !pc.IsGraphicsMode()) return;
    const auto memory = pc.GraphicsMemory();
    shown = ShownPicture{{memory.begin(), memory.end()}, pc.Dac()};
  };
  try {
    pictures::ShowPicture(program, name, 1);
  } catch (const platform::Halt& halt) {
    error = HaltReason(halt);
    // A picture captured before the halt is dropped, so a run that ends in a halt returns nothing
    // but the reason.
    shown.reset();
  }
  machine_->host.whenInputWanted = nullptr;
  // The general message is used only when no halt has already given a reason.
  if (!shown && error.empty()) error = "the reader showed no picture";
  return shown;
}

}  // namespace vx11pack
