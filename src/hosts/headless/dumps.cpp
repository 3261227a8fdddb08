// The dump formats: text and attribute grids, mode 13h memory with the DAC, and a PNG.
#include <cstdint>
#include <string>

#include "hosts/common/display.h"
#include "hosts/common/page_text.h"
#include "hosts/common/png_file.h"
#include "hosts/headless/headless_host.h"
#include "platform/page_sizes.h"
#include "platform/safe_create.h"
#include "text/code_page.h"

namespace headless {

namespace {

// A dump replaces what is at its path whole, never writing through a link there.
bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return platform::ReplaceWholeFile(path, {data, bytes.size()}, 0666) == 0;
}

}  // namespace

bool WriteDump(const platform::Pc& pc, DumpKind kind, const std::string& path) {
  const auto page = pc.TextPage();
  std::string out;
  switch (kind) {
    case DumpKind::Text:
      return WriteFileBytes(path, hosts::PageText(page));
    case DumpKind::Attr: {
      static constexpr char kHex[] = "0123456789ABCDEF";
      for (int row = 1; row <= platform::kPageRows; ++row) {
        for (int col = 1; col <= platform::kPageColumns; ++col) {
          // The attribute is the byte after the character; 0x1F comes out as "1F", so a row is 160
          // digits and a line feed.
          const std::uint8_t attr = page[platform::CellOffset(col, row) + 1];
          out.push_back(kHex[attr >> 4]);
          out.push_back(kHex[attr & 15]);
        }
        out.push_back('\n');
      }
      return WriteFileBytes(path, out);
    }
    case DumpKind::Vga: {
      const auto pixels = pc.GraphicsMemory();
      out.assign(pixels.begin(), pixels.end());
      // The DAC follows the pixels with no header between them, so a consumer has to split the
      // file by size.
      out.append(pc.Dac().begin(), pc.Dac().end());
      return WriteFileBytes(path, out);
    }
    case DumpKind::Png:
      return render::WritePng(render::RenderDisplay(pc, render::kStillFrame), path);
  }
  return false;
}

}  // namespace headless
