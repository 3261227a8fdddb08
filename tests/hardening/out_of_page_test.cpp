// The Pc's count of stores outside the screen's pages, which the damaged-input runs check: the
// 4000 bytes of each text page and the 64000 of mode 13h are in, everything else is out.
#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace hardening {
namespace {

struct Store {
  const char* what;
  std::uint16_t segment, offset;
  int counted;
};

TEST(OutOfPageStores, CountsEveryStoreOutsideThePages) {
  const Store stores[] = {
      {"the colour page's first byte", 0xB800, 0, 0},
      {"the colour page's last byte", 0xB800, 3999, 0},
      {"just past the colour page", 0xB800, 4000, 1},
      {"a row below the page", 0xB800, 25 * 160, 1},
      {"a row above the page, wrapped", 0xB800, static_cast<std::uint16_t>(-160), 1},
      {"the mono page, absent on a colour adapter", 0xB000, 100, 0},
      {"past the mono page", 0xB000, 4000, 1},
      {"the last pixel", 0xA000, 63999, 0},
      {"past the last pixel", 0xA000, 64000, 1},
      {"low memory", 0x0000, 0x0400, 1},
  };
  for (const Store& s : stores) {
    SCOPED_TRACE(s.what);
    testsupport::TestMachine m;
    m.pc.Poke(s.segment, s.offset, 0x41);
    EXPECT_EQ(m.pc.OutOfPageStores(), static_cast<std::uint64_t>(s.counted));
  }
}

}  // namespace
}  // namespace hardening
