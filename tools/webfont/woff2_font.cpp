// WOFF2 compression through libwoff2enc; without it the site serves the TrueType font alone.
#include "woff2_font.h"

#ifdef VX11_HAVE_WOFF2
#include <fcntl.h>
#include <unistd.h>
#include <woff2/encode.h>

#include <cstdio>
#endif

namespace webfont {

std::optional<FontBytes> CompressWoff2(const FontBytes& trueType) {
#ifdef VX11_HAVE_WOFF2
  std::size_t length = woff2::MaxWOFF2CompressedSize(trueType.data(), trueType.size());
  FontBytes out(length);
  // The encoder prints a line of figures on standard error, which belongs to the caller:
  // it writes to /dev/null for the time of the call.
  std::fflush(stderr);
  const int savedErr = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (savedErr >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  const bool converted =
      woff2::ConvertTTFToWOFF2(trueType.data(), trueType.size(), out.data(), &length);
  std::fflush(stderr);
  if (savedErr >= 0 && nowhere >= 0) dup2(savedErr, STDERR_FILENO);
  if (nowhere >= 0) close(nowhere);
  if (savedErr >= 0) close(savedErr);
  if (!converted) return std::nullopt;
  out.resize(length);
  return out;
#else
  (void)trueType;
  return std::nullopt;
#endif
}

}  // namespace webfont
