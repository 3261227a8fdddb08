// Splitting the input stream into keys, mouse reports and the terminal's answers.
#include "hosts/terminal/input_decoder.h"

#include <algorithm>
#include <optional>

#include "hosts/terminal/escape_keys.h"
#include "hosts/terminal/sgr_mouse.h"
#include "platform/pc_keys.h"
#include "text/code_page.h"

namespace terminal {

namespace {

using platform::Key;
using platform::Modifiers;
using platform::NamedKey;

constexpr char kEsc = '\x1b';

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;  // a stray continuation byte or an invalid lead
}

// Alt+0 .. Alt+9 from a terminal that sends Alt as the eighth bit (xterm's default): the digit
// with 80h added, as that character in UTF-8 ("±" for Alt+1) or as the raw byte. The digit and
// the bytes used; none for anything else. The reader asks for none of "°±²³´µ¶·¸¹" as text.
std::optional<std::pair<std::uint8_t, std::size_t>> EighthBitDigit(std::string_view bytes) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first >= 0xB0 && first <= 0xB9) return std::make_pair(first - 0x80, std::size_t{1});
  if (first == 0xC2 && bytes.size() >= 2) {
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second >= 0xB0 && second <= 0xB9) return std::make_pair(second - 0x80, std::size_t{2});
  }
  return std::nullopt;
}

// The key a single byte below 80h types, with Alt when it came after an ESC.
std::optional<Key> KeyFromByte(unsigned char byte, bool alt) {
  const Modifiers plain{.alt = alt};
  switch (byte) {
    case 0x0D:
      return platform::PcKey(NamedKey::Enter, plain);
    case 0x0A:  // Ctrl+Enter sends a line feed
      return platform::PcKey(NamedKey::Enter, {.ctrl = true, .alt = alt});
    case 0x09:
      return platform::PcKey(NamedKey::Tab, plain);
    case 0x08:
    case 0x7F:
      return platform::PcKey(NamedKey::Backspace, plain);
    case 0x00:
      return Key{0, 3};  // Ctrl+Space and Ctrl+2 give the PC's Ctrl+2
    case 0x1C:
      return Key{0x1C, 43};  // Ctrl+backslash
    case 0x1D:
      return Key{0x1D, 27};  // Ctrl+]
    case 0x1E:
      return Key{0x1E, 7};  // Ctrl+6
    case 0x1F:
      return Key{0x1F, 12};  // Ctrl+-
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A) {
    return platform::CharacterKey(static_cast<std::uint8_t>('a' + byte - 1),
                                  {.ctrl = true, .alt = alt});
  }
  if (byte >= 0x20 && byte < 0x7F) return platform::CharacterKey(byte, plain);
  return std::nullopt;
}

// The parameters of a CSI sequence (ESC [ then `prefix`, digits and semicolons, then `final`);
// none when the sequence is not of that form.
std::optional<std::vector<int>> CsiParameters(std::string_view sequence, std::string_view prefix,
                                              char final) {
  const std::size_t start = 2 + prefix.size();
  if (sequence.size() < start + 1 || sequence.substr(2, prefix.size()) != prefix ||
      sequence.back() != final) {
    return std::nullopt;
  }
  std::vector<int> values;
  int value = 0;
  bool digits = false;
  for (std::size_t i = start; i + 1 < sequence.size(); ++i) {
    const char c = sequence[i];
    if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), 1'000'000);
      digits = true;
    } else if (c == ';') {
      values.push_back(value);
      value = 0;
      digits = false;
    } else {
      return std::nullopt;
    }
  }
  if (digits || !values.empty()) values.push_back(value);
  return values;
}

// The terminal's answer to a device attributes or cell size question.
std::optional<TerminalReport> ReportFromSequence(std::string_view sequence) {
  if (auto values = CsiParameters(sequence, "?", 'c')) {
    return TerminalReport{TerminalReport::Kind::DeviceAttributes, std::move(*values)};
  }
  if (auto values = CsiParameters(sequence, "", 't');
      values && values->size() == 3 && (*values)[0] == 6) {
    return TerminalReport{TerminalReport::Kind::CellSize, {(*values)[1], (*values)[2]}};
  }
  return std::nullopt;
}

// Hex pairs to bytes, as XTGETTCAP writes names and values; none when they are not hex pairs.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

// The terminal's answer in a device control string (its body, between ESC P and ST).
std::optional<TerminalReport> ReportFromDcs(std::string_view body) {
  TerminalReport report;
  if (body.substr(0, 2) == ">|") {
    report.kind = TerminalReport::Kind::Version;
    report.text = std::string(body.substr(2));
    return report;
  }
  if (body.substr(0, 3) != "1+r") return std::nullopt;  // 0+r: the terminal lacks it
  const std::string_view pair = body.substr(3);
  const std::size_t equals = pair.find('=');
  const auto name = FromHex(pair.substr(0, equals));
  const auto value =
      equals == std::string_view::npos ? std::string() : FromHex(pair.substr(equals + 1));
  if (!name || !value) return std::nullopt;
  report.kind = TerminalReport::Kind::Capability;
  report.name = *name;
  report.text = *value;
  return report;
}

// The answers to XTGETTCAP and XTVERSION start so: ESC P, then 0, 1 or >.
bool StartsAnswerString(std::string_view bytes) {
  return bytes.size() >= 3 && bytes[1] == 'P' &&
         (bytes[2] == '0' || bytes[2] == '1' || bytes[2] == '>');
}

// Longer strings are no answer of the terminal's: dropped.
constexpr std::size_t kLongestAnswer = 512;

}  // namespace

InputDecoder::InputDecoder(const std::vector<KeyBinding>& bindings) {
  for (const KeyBinding& binding : bindings) {
    // Only escape sequences: single control bytes are decoded the same way everywhere.
    if (binding.sequence.size() >= 2 && binding.sequence[0] == kEsc) {
      bindings_.emplace(binding.sequence, binding.key);
    }
  }
}

void InputDecoder::Feed(std::string_view bytes, std::vector<InputEvent>& out) {
  pending_.append(bytes);
  Run(false, out);
}

void InputDecoder::Expire(std::vector<InputEvent>& out) { Run(true, out); }

void InputDecoder::Run(bool expired, std::vector<InputEvent>& out) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    const std::size_t used = DecodeOne(std::string_view(pending_).substr(at), expired, out);
    if (used == 0) break;
    at += used;
  }
  pending_.erase(0, at);
}

std::size_t InputDecoder::DecodeSequence(std::string_view bytes, bool expired,
                                         std::vector<InputEvent>& out) const {
  const std::size_t length = EscapeSequenceLength(bytes);
  if (length == 0) {
    if (!expired) return 0;
    if (bytes.size() > 2) return bytes.size();  // a sequence cut short is dropped
    // ESC [ or ESC O with nothing after it in time: Alt with that key.
    if (const auto key = KeyFromByte(static_cast<unsigned char>(bytes[1]), true)) {
      out.emplace_back(*key);
    }
    return 2;
  }
  const std::string_view sequence = bytes.substr(0, length);
  if (const auto found = bindings_.find(sequence); found != bindings_.end()) {
    out.emplace_back(found->second);
  } else if (auto report = ReportFromSequence(sequence)) {
    out.emplace_back(std::move(*report));
  } else if (const auto mouse = MouseFromSgr(sequence)) {
    out.emplace_back(*mouse);
  } else if (const auto old = MouseFromX10(sequence)) {
    out.emplace_back(*old);
  } else if (const auto key = KeyFromEscapeSequence(sequence)) {
    out.emplace_back(*key);
  }
  return length;  // an unknown sequence is dropped whole
}

std::size_t InputDecoder::DecodeOne(std::string_view bytes, bool expired,
                                    std::vector<InputEvent>& out) const {
  bool alt = false;
  std::size_t prefix = 0;
  if (bytes[0] == kEsc) {
    if (bytes.size() == 1) {
      if (!expired) return 0;
      out.emplace_back(platform::PcKey(NamedKey::Esc, {}));
      return 1;
    }
    if (bytes[1] == '[' || bytes[1] == 'O') return DecodeSequence(bytes, expired, out);
    if (StartsAnswerString(bytes)) {
      const std::size_t end = bytes.find("\x1b\\", 2);
      if (end != std::string_view::npos) {
        if (auto report = ReportFromDcs(bytes.substr(2, end - 2))) out.emplace_back(*report);
        return end + 2;
      }
      if (bytes.size() > kLongestAnswer) return bytes.size();
      if (!expired) return 0;  // the rest of the answer is on its way
    }
    if (bytes[1] == kEsc && bytes.size() == 2 && !expired) return 0;  // what follows decides
    if (bytes[1] == kEsc && bytes.size() > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
      // An ESC before a key's sequence is Alt, as rxvt sends Alt+F1 (ESC ESC [ 1 1 ~).
      std::vector<InputEvent> inner;
      const std::size_t used = DecodeSequence(bytes.substr(1), expired, inner);
      if (used == 0) return 0;
      for (InputEvent& event : inner) {
        if (auto* key = std::get_if<Key>(&event)) {
          if (const auto alt = WithAlt(*key)) *key = *alt;
        }
        out.push_back(std::move(event));
      }
      return used + 1;
    }
    if (bytes[1] == kEsc) {  // Esc pressed twice: the first stands alone
      out.emplace_back(platform::PcKey(NamedKey::Esc, {}));
      return 1;
    }
    alt = true;
    prefix = 1;
  }
  const auto lead = static_cast<unsigned char>(bytes[prefix]);
  if (lead < 0x80) {
    if (const auto key = KeyFromByte(lead, alt)) out.emplace_back(*key);
    return prefix + 1;
  }
  if (const auto digit = EighthBitDigit(bytes.substr(prefix))) {
    out.emplace_back(platform::CharacterKey(digit->first, {.alt = true}));
    return prefix + digit->second;
  }
  const std::size_t length = Utf8Length(lead);
  if (bytes.size() - prefix < length) {
    return expired ? bytes.size() : 0;  // a character cut short is dropped
  }
  std::size_t pos = 0;
  const std::string_view character = bytes.substr(prefix, length);
  const char32_t cp = text::DecodeUtf8(character, pos);
  if (cp != 0xFFFFFFFF && pos == length) {
    if (const auto byte = text::FromUnicode(cp)) {
      out.emplace_back(platform::CharacterKey(*byte, {.alt = alt}));
    }
    return prefix + length;
  }
  return prefix + (pos == 0 ? 1 : pos);  // malformed: skip what was read
}

}  // namespace terminal
