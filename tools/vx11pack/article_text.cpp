// Encoding article text for the archive and decoding it back.
#include "article_text.h"

#include <cstdio>

#include "text/code_page.h"

namespace vx11pack {

namespace {

// Converts article text between UTF-8 and the archive's stored lines. EncodeArticle splits at LF,
// has EncodeLine turn each line into code-page bytes, warns about length, then scrambles the line
// and adds a plain CR LF if the source line had an end. DecodeArticle goes the other way, cutting
// at CR before it unscrambles, so codes 0Dh and 0Ah carry meaning in the stored form and
// EncodeLine rejects characters that would be mistaken for a break.
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr char32_t kBadUtf8 = 0xFFFFFFFF;

std::string CodePoint(char32_t ch) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(ch));
  return buffer;
}

std::string Quoted(char32_t ch) {
  std::string out = "'";
  text::AppendUtf8(out, ch);
  return out + "' (" + CodePoint(ch) + ")";
}

// One line of the text (without its line end) to code-page bytes; false when it has an error.
bool EncodeLine(std::string_view line, std::size_t lineNo, const std::string& file,
                Diagnostics& diagnostics, Bytes& out) {
  bool ok = true;
  std::size_t pos = 0;
  std::size_t column = 0;
  while (pos < line.size()) {
    // Taken before decoding, because DecodeUtf8 moves pos on to the next character.
    const bool firstOfText = lineNo == 1 && pos == 0;
    const char32_t ch = text::DecodeUtf8(line, pos);
    ++column;
    // Only a byte order mark that opens the text is one; a second is an ordinary character.
    if (ch == 0xFEFF && firstOfText) {
      diagnostics.Warning(file, lineNo, column, "byte order mark ignored");
      // The mark takes up no column, so the first real character is still reported as column 1.
      --column;
      continue;
    }
    std::optional<std::uint8_t> byte;
    std::string problem;
    if (ch == kBadUtf8) {
      problem = "invalid UTF-8";
    } else if (ch == U'\t') {
      // Tab and carriage return are tested ahead of the code-page lookup so that they get messages
      // of their own.
      problem = "tab character: the code page has no tab; use spaces";
    } else if (ch == U'\r') {
      problem = "carriage return inside a line";
    } else if (!(byte = text::FromUnicode(ch))) {
      problem = "character " + Quoted(ch) + " is not in the code page";
    } else if (*byte == kCr) {
      problem = "character " + Quoted(ch) + " is code 0Dh, the archive's line break";
    }
    if (problem.empty()) {
      out.push_back(*byte);
    } else {
      diagnostics.Error(file, lineNo, column, problem);
      // The loop goes on after an error, so one run reports each bad character of the line. The
      // bytes gathered in `out` are then incomplete, and the caller drops them.
      ok = false;
    }
  }
  // Stored backwards, a line's last character comes right after the previous line break, where
  // the reader skips every code 0Ah as part of that break.
  if (ok && !out.empty() && out.back() == kLf) {
    diagnostics.Error(file, lineNo, column,
                      "character " + Quoted(text::ToUnicode(kLf)) +
                          " is code 0Ah and cannot end a line: the reader skips it as part of "
                          "the line break");
    ok = false;
  }
  return ok;
}

void WarnLength(std::size_t length, std::size_t lineNo, const std::string& file,
                Diagnostics& diagnostics) {
  if (length > kKeptStoredBytes) {
    // Stored backwards, the kept 255 bytes are the line's last 255 characters.
    const std::size_t first = length - kKeptStoredBytes + 1;
    diagnostics.Warning(file, lineNo, kShownCharacters + 1,
                        "line is " + std::to_string(length) +
                            " characters long; the reader keeps its last 255 and shows "
                            "characters " +
                            std::to_string(first) + " to " +
                            std::to_string(first + kShownCharacters - 1));
  } else if (length > kShownCharacters) {
    diagnostics.Warning(
        file, lineNo, kShownCharacters + 1,
        "line is " + std::to_string(length) + " characters long; the reader shows the first 80");
  }
}

}  // namespace

Bytes EncodeArticle(std::string_view utf8, const std::string& file, Diagnostics& diagnostics) {
  Bytes stored;
  std::size_t lineNo = 0;
  std::size_t start = 0;
  while (start < utf8.size()) {
    ++lineNo;
    const std::size_t end = utf8.find('\n', start);
    const bool ended = end != std::string_view::npos;
    std::string_view line = utf8.substr(start, ended ? end - start : std::string_view::npos);
    if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF text
    // After a final LF, start equals the size and the loop ends, so "a\n" counts as one line and
    // not as one plus an empty one.
    start = ended ? end + 1 : utf8.size();

    Bytes bytes;
    // A faulty line is left out and the next ones are still checked. The result is therefore
    // usable only if no error was added to the diagnostics.
    if (!EncodeLine(line, lineNo, file, diagnostics, bytes)) continue;
    WarnLength(bytes.size(), lineNo, file, diagnostics);
    const Bytes scrambled = Scramble(bytes);
    stored.insert(stored.end(), scrambled.begin(), scrambled.end());
    if (ended) {
      stored.push_back(kCr);
      stored.push_back(kLf);
    }
  }
  if (lineNo > kMaxLines) {
    diagnostics.Warning(
        file, kMaxLines + 1, 0,
        "the article has " + std::to_string(lineNo) + " lines; the reader shows the first 32767");
  }
  return stored;
}

DecodedArticle DecodeArticle(std::span<const std::uint8_t> stored) {
  DecodedArticle result;
  Bytes line;
  bool lineOpen = false;
  bool afterBreak = false;
  const auto flush = [&](bool ended) {
    const Bytes plain = Unscramble(line);
    // Zero codes are counted before the conversion, on the unscrambled bytes.
    for (const std::uint8_t b : plain) result.zeroCodes += b == 0;
    result.text += text::BytesToUtf8(plain, /*zeroAsSpace=*/false);
    if (ended) result.text += '\n';
    ++result.lines;
    line.clear();
    lineOpen = false;
  };
  for (const std::uint8_t byte : stored) {
    // Any run of 0Ah right after a CR belongs to the break; elsewhere 0Ah is an ordinary character
    // of the line.
    if (afterBreak && byte == kLf) continue;
    afterBreak = false;
    if (byte == kCr) {
      // A CR closes the line even when it is empty, so two breaks in a row keep the blank line
      // between them.
      flush(true);
      afterBreak = true;
    } else {
      line.push_back(byte);
      lineOpen = true;
    }
  }
  // Only bytes left after the last break form a line without an end; data that ends with a break
  // adds nothing here.
  if (lineOpen) flush(false);
  return result;
}

}  // namespace vx11pack
