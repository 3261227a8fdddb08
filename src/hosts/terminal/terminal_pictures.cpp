// Asking the terminal what it draws, choosing the picture mode, and each changed picture's image.
#include "hosts/terminal/terminal_pictures.h"

#include <algorithm>

namespace terminal {

namespace {

// Where the terminal does not say how large its cells are, a VGA cell's size: sixels then
// stay inside their cells on most terminals.
constexpr CellPixels kDefaultCell{8, 16};

}  // namespace

TerminalPictures::TerminalPictures(GraphicsChoice choice, FrameTrace& trace)
    : choice_(choice), environment_(GraphicsEnvironmentFromProcess()), trace_(trace) {}

bool TerminalPictures::AsksTerminal() const {
  return terminal::AsksTerminal(choice_, ImagesBuilt());
}

bool TerminalPictures::TakeReport(const TerminalReport& report) {
  if (report.kind == TerminalReport::Kind::CellSize) {
    if (report.values.size() == 2 && report.values[0] > 0 && report.values[1] > 0 &&
        report.values[0] < 1000 && report.values[1] < 1000) {
      const CellPixels cell{report.values[1], report.values[0]};
      const bool changed = cell != reportedCell_;  // the picture's shape may change
      reportedCell_ = cell;
      return changed;
    }
    return false;
  }
  if (report.kind != TerminalReport::Kind::DeviceAttributes || deviceAttributes_) return false;
  deviceAttributes_ = report.values;
  // An answer after the wait still counts: half blocks give way to sixels.
  return mode_ == GraphicsMode::HalfBlock && ChooseMode();
}

bool TerminalPictures::ChooseMode() {
  std::optional<std::span<const int>> attributes;
  if (deviceAttributes_) attributes = *deviceAttributes_;
  const GraphicsMode mode = ChooseGraphics(choice_, environment_, attributes, ImagesBuilt());
  if (mode == mode_) return false;
  mode_ = mode;
  trace_.Graphics(GraphicsModeName(mode));
  return true;
}

double TerminalPictures::CellAspect(const TerminalSize& size) const {
  if (size.cellWidth > 0 && size.cellHeight > 0) return size.cellAspect;
  if (reportedCell_.width > 0) {
    return std::clamp(static_cast<double>(reportedCell_.height) / reportedCell_.width, 1.0, 3.0);
  }
  return size.cellAspect;
}

CellPixels TerminalPictures::ImageCell(const TerminalSize& size) const {
  if (size.cellWidth > 0 && size.cellHeight > 0) return {size.cellWidth, size.cellHeight};
  if (reportedCell_.width > 0) return reportedCell_;
  return kDefaultCell;
}

PictureArea TerminalPictures::ShownArea(const TerminalSize& size) const {
  return ImageArea(mode_, size.width, size.height, CellAspect(size));
}

std::string TerminalPictures::ImageUpdate(const platform::Pc& pc, const TerminalSize& size,
                                          ScreenWriter& writer) {
  std::vector<std::uint8_t> rgb = PictureRgb(pc.GraphicsMemory(), pc.Dac());
  const PictureArea area = ShownArea(size);
  const CellPixels cell = ImageCell(size);
  if (imageShown_ && rgb == imageRgb_ && area == imageArea_ && cell == imageCell_) return {};
  const std::string image = EncodeImage(mode_, rgb, area.width, area.rows, cell);
  if (image.empty()) return {};
  std::string out;
  if (mode_ == GraphicsMode::Kitty) out += kKittyDeleteImages;  // the last one goes
  writer.MoveTo(area.left, area.top, out);
  out += image;
  writer.Forget();  // the terminal may leave the cursor anywhere after an image
  imageShown_ = true;
  imageRgb_ = std::move(rgb);
  imageArea_ = area;
  imageCell_ = cell;
  return out;
}

std::string TerminalPictures::LeaveImage() {
  const bool kitty = imageShown_ && mode_ == GraphicsMode::Kitty;
  imageShown_ = false;
  return kitty ? std::string(kKittyDeleteImages) : std::string();
}

}  // namespace terminal
