// Fuzz target: the table of contents stored in an archive entry. Whatever the bytes, reading
// them gives a table or a reason; a table read is sound and is written back as the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "archive/contents_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const archive::ContentsReading reading = archive::ParseContentsEntry(bytes);
  if (!reading.contents) {
    if (reading.problem.empty()) std::abort();
    return 0;
  }
  if (!archive::StructureProblem(*reading.contents).empty()) std::abort();
  const auto again = archive::EncodeContentsEntry(*reading.contents);
  if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
  for (int n = 1; n <= 100; ++n) {
    if (archive::LogoForNumber(*reading.contents, n).empty()) std::abort();
  }
  return 0;
}
