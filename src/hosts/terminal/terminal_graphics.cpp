// The host's picture images: asking the terminal what it draws, choosing the mode, and the
// sixel or kitty image of each changed picture.
#include <poll.h>

#include <algorithm>

#include "hosts/terminal/terminal_host.h"

namespace terminal {

namespace {

using platform::Clock;

// The cell size, then the device attributes: every terminal answers the second, and answers
// in order, so that answer ends the wait.
constexpr std::string_view kQuestions = "\x1b[16t\x1b[c";
constexpr auto kAnswerWait = std::chrono::milliseconds(100);
// Where the terminal does not say how large its cells are, a VGA cell's size: sixels then
// stay inside their cells on most terminals.
constexpr CellPixels kDefaultCell{8, 16};

}  // namespace

void TerminalHost::AskTerminal() {
  if (!session_->Write(kQuestions)) return;
  const auto end = Clock::now() + kAnswerWait;
  while (!deviceAttributes_ && !session_->Gone() && !closePending_) {
    const auto left = end - Clock::now();
    if (left <= Clock::duration::zero()) break;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                           static_cast<long>(ns % 1'000'000'000)};
    pollfd fd{session_->Fd(), POLLIN, 0};
    if (::ppoll(&fd, 1, &timeout, nullptr) > 0 && fd.revents != 0) ReadInput();
    TakeReports();  // keys typed meanwhile stay queued for the reader
  }
}

void TerminalHost::TakeReports() {
  for (auto it = events_.begin(); it != events_.end();) {
    if (const auto* report = std::get_if<TerminalReport>(&*it)) {
      TakeReport(*report);
      it = events_.erase(it);
    } else {
      ++it;
    }
  }
}

void TerminalHost::TakeReport(const TerminalReport& report) {
  if (report.kind == TerminalReport::Kind::CellSize) {
    if (report.values.size() == 2 && report.values[0] > 0 && report.values[1] > 0 &&
        report.values[0] < 1000 && report.values[1] < 1000) {
      const CellPixels cell{report.values[1], report.values[0]};
      if (cell != reportedCell_) repaint_ = true;  // the picture's shape may change
      reportedCell_ = cell;
    }
    return;
  }
  if (deviceAttributes_) return;
  deviceAttributes_ = report.values;
  // An answer after the wait still counts: half blocks give way to sixels.
  if (graphics_ == GraphicsMode::HalfBlock) ChooseGraphicsMode();
}

void TerminalHost::ChooseGraphicsMode() {
  std::optional<std::span<const int>> attributes;
  if (deviceAttributes_) attributes = *deviceAttributes_;
  const GraphicsMode mode =
      ChooseGraphics(graphicsChoice_, environment_, attributes, ImagesBuilt());
  if (mode == graphics_) return;
  graphics_ = mode;
  repaint_ = true;
  if (trace_) {
    std::fprintf(trace_, "graphics: %s\n", std::string(GraphicsModeName(mode)).c_str());
    std::fflush(trace_);
  }
}

double TerminalHost::CellAspect() const {
  if (size_.cellWidth > 0 && size_.cellHeight > 0) return size_.cellAspect;
  if (reportedCell_.width > 0) {
    return std::clamp(static_cast<double>(reportedCell_.height) / reportedCell_.width, 1.0, 3.0);
  }
  return size_.cellAspect;
}

CellPixels TerminalHost::ImageCell() const {
  if (size_.cellWidth > 0 && size_.cellHeight > 0) return {size_.cellWidth, size_.cellHeight};
  if (reportedCell_.width > 0) return reportedCell_;
  return kDefaultCell;
}

PictureArea TerminalHost::ShownPictureArea() const {
  return ImageArea(graphics_, size_.width, size_.height, CellAspect());
}

std::string TerminalHost::ImageUpdate(const platform::Pc& pc) {
  std::vector<std::uint8_t> rgb = PictureRgb(pc.GraphicsMemory(), pc.Dac());
  const PictureArea area = ShownPictureArea();
  const CellPixels cell = ImageCell();
  if (imageShown_ && rgb == imageRgb_ && area == imageArea_ && cell == imageCell_) return {};
  const std::string image = EncodeImage(graphics_, rgb, area.width, area.rows, cell);
  if (image.empty()) return {};
  std::string out;
  if (graphics_ == GraphicsMode::Kitty) out += kKittyDeleteImages;  // the last one goes
  writer_.MoveTo(area.left, area.top, out);
  out += image;
  writer_.Forget();  // the terminal may leave the cursor anywhere after an image
  imageShown_ = true;
  imageRgb_ = std::move(rgb);
  imageArea_ = area;
  imageCell_ = cell;
  return out;
}

void TerminalHost::DeleteImages() {
  if (imageShown_ && graphics_ == GraphicsMode::Kitty) session_->Write(kKittyDeleteImages);
  imageShown_ = false;
}

}  // namespace terminal
