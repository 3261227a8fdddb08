// Decoding the key sequences of xterm-style terminals, rxvt and the Linux console.
#include "hosts/terminal/escape_keys.h"

#include <vector>

#include "text/code_page.h"

namespace terminal {

namespace {

using platform::Key;
using platform::Modifiers;
using platform::NamedKey;

constexpr char kEsc = '\x1b';

// Bytes from 80h up fall in none of these three classes, whether char is signed (they are
// negative) or unsigned (they are above 7Eh), so they break a sequence off.
bool IsParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// Parameters separated by ';'; an empty one is 0 (the default), sub-parameters after ':' are
// left out.
std::vector<int> SplitParameters(std::string_view text) {
  // The result has at least one element, even for empty text, so callers may use params[0] and
  // back() unchecked. "97:65;5" gives {97, 5}. Characters other than digits and separators are
  // skipped, so callers must reject the forms that carry them.
  std::vector<int> values;
  int value = 0;
  bool inSubParameter = false;
  for (char c : text) {
    if (c == ';') {
      values.push_back(value);
      value = 0;
      inSubParameter = false;
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c >= '0' && c <= '9' && !inSubParameter) {
      value = value * 10 + (c - '0');
      // Capping after each digit keeps the next multiplication within int, however many digits
      // arrive.
      if (value > 100000) value = 100000;
    }
  }
  values.push_back(value);
  return values;
}

std::optional<NamedKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return NamedKey::Home;
    case 2:
      return NamedKey::Insert;
    case 3:
      return NamedKey::Delete;
    case 4:
    case 8:
      return NamedKey::End;
    case 5:
      return NamedKey::PgUp;
    case 6:
      return NamedKey::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // Needs F1 to F5 to be consecutive in NamedKey: 15 gives F1 + 4, which is F5. The numbering
      // skips 16 and 22, hence the separate groups for F6 to F10 and for F11 and F12.
      return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<NamedKey>(static_cast<int>(NamedKey::F6) + number - 17);
    case 23:
      return NamedKey::F11;
    case 24:
      return NamedKey::F12;
    default:
      return std::nullopt;
  }
}

// Shared by the SS3 and CSI forms, which use the same final letters for these keys.
std::optional<NamedKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return NamedKey::Up;
    case 'B':
      return NamedKey::Down;
    case 'C':
      return NamedKey::Right;
    case 'D':
      return NamedKey::Left;
    case 'H':
      return NamedKey::Home;
    case 'F':
      return NamedKey::End;
    case 'P':
      return NamedKey::F1;
    case 'Q':
      return NamedKey::F2;
    case 'R':
      return NamedKey::F3;
    case 'S':
      return NamedKey::F4;
    default:
      return std::nullopt;
  }
}

Modifiers Combine(Modifiers a, Modifiers b) {
  return {a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt};
}

// The keypad in application mode (SS3 j..y, X): the characters its keys type.
std::optional<char> KeypadCharacter(char final) {
  // The two strings are paired by position and must stay equally long: 'p' is at index 6, where
  // the other has '0'.
  constexpr std::string_view kFinals = "jklmnopqrstuvwxyX";
  constexpr std::string_view kCharacters = "*+,-./0123456789=";
  const std::size_t at = kFinals.find(final);
  if (at == std::string_view::npos) return std::nullopt;
  return kCharacters[at];
}

}  // namespace

Modifiers ModifiersFromParameter(int parameter) {
  if (parameter < 2) return {};
  // Taking off the 1 leaves the bit mask: 6 becomes 5, which is Shift (1) and Ctrl (4). 0 and 1
  // both mean no modifier.
  const int bits = parameter - 1;
  return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0 || (bits & 8) != 0};
}

// Also 0 for bytes that start neither form, so the caller has to check for ESC [ or ESC O before
// taking 0 to mean that more is to come.
std::size_t EscapeSequenceLength(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != kEsc) return 0;
  if (bytes[1] == 'O') {
    for (std::size_t i = 2; i < bytes.size(); ++i) {
      if (IsParameterByte(bytes[i])) continue;
      // "ESC O 5 P" gives 4. In "ESC O ESC" the second ESC isn't part of the sequence, so the
      // length is 2 and decoding resumes at that ESC.
      return IsFinalByte(bytes[i]) ? i + 1 : i;
    }
    return 0;
  }
  if (bytes[1] != '[') return 0;
  if (bytes.size() < 3) return 0;
  // This and the mouse case must come before the loop: '[' and 'M' are final bytes themselves, so
  // the loop would stop after three bytes and the rest would be decoded as typed keys.
  if (bytes[2] == '[') return bytes.size() >= 4 ? 4 : 0;  // the Linux console's F1..F5
  if (bytes[2] == 'M') return bytes.size() >= 6 ? 6 : 0;  // an old-style mouse report
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // rxvt ends Shift-modified keys with '$', which is otherwise an intermediate byte.
    if (c == '$' || IsFinalByte(c)) return i + 1;
    if (IsParameterByte(c) || IsIntermediateByte(c)) continue;
    return i;
  }
  return 0;
}

// A Key holds only a character and a scan code, so the named key is found by trying each one with
// the Shift and Ctrl combinations until PcKey gives the same pair. Ctrl+F1 is found that way and
// built again as Ctrl+Alt+F1. Keys outside the range Enter to F12 are not tried.
std::optional<Key> WithAlt(Key key) {
  for (int named = static_cast<int>(NamedKey::Enter); named <= static_cast<int>(NamedKey::F12);
       ++named) {
    for (const Modifiers mods : {Modifiers{}, Modifiers{.shift = true}, Modifiers{.ctrl = true},
                                 Modifiers{.shift = true, .ctrl = true}}) {
      const Key found = platform::PcKey(static_cast<NamedKey>(named), mods);
      if (found.character != key.character || found.scan != key.scan) continue;
      return platform::PcKey(static_cast<NamedKey>(named),
                             {.shift = mods.shift, .ctrl = mods.ctrl, .alt = true});
    }
  }
  return std::nullopt;
}

std::optional<Key> KeyFromCharacterCode(int code, Modifiers mods) {
  switch (code) {
    case 13:
      return platform::PcKey(NamedKey::Enter, mods);
    case 9:
      return platform::PcKey(NamedKey::Tab, mods);
    case 27:
      return platform::PcKey(NamedKey::Esc, mods);
    case 8:
    case 127:
      return platform::PcKey(NamedKey::Backspace, mods);
    default:
      break;
  }
  // 127 has already been taken as Backspace. Codes from 128 up are Unicode and give a key only if
  // the code page has the character; the remaining control codes give none.
  if (code >= 32 && code < 127) {
    return platform::CharacterKey(static_cast<std::uint8_t>(code), mods);
  }
  if (code >= 128) {
    if (const auto byte = text::FromUnicode(static_cast<char32_t>(code))) {
      return platform::CharacterKey(*byte, mods);
    }
  }
  return std::nullopt;
}

std::optional<Key> KeyFromEscapeSequence(std::string_view sequence) {
  // Three bytes are the least a key needs, and the check also keeps size() - 3 below from wrapping
  // around.
  if (sequence.size() < 3 || sequence[0] != kEsc) return std::nullopt;
  const bool ss3 = sequence[1] == 'O';
  if (!ss3 && sequence[1] != '[') return std::nullopt;
  const char final = sequence.back();
  const std::string_view parameterText = sequence.substr(2, sequence.size() - 3);

  if (ss3) {
    // Some terminals put the modifier parameter straight after SS3 ("ESC O 5 P").
    const std::vector<int> params = SplitParameters(parameterText);
    // The last parameter is the modifier, so "ESC O 5 P" and "ESC O 1 ; 5 P" are both Ctrl+F1.
    const Modifiers mods =
        parameterText.empty() ? Modifiers{} : ModifiersFromParameter(params.back());
    if (const auto key = LetterKey(final)) return platform::PcKey(*key, mods);
    if (final == 'M') return platform::PcKey(NamedKey::Enter, mods);
    if (const auto ch = KeypadCharacter(final)) {
      return platform::CharacterKey(static_cast<std::uint8_t>(*ch), mods);
    }
    return std::nullopt;
  }

  // Has to precede the parameter check, which would refuse the second '['. "ESC [ [ C" is F1 + 2,
  // so F3.
  if (sequence.size() == 4 && sequence[2] == '[') {  // the Linux console: ESC [ [ A..E
    if (final >= 'A' && final <= 'E') {
      return platform::PcKey(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + final - 'A'),
                             {});
    }
    return std::nullopt;
  }
  // These marks count as parameter bytes and SplitParameters skips them, so without this test "ESC
  // [ > 3 ~" would be read as Delete.
  if (!parameterText.empty() && (parameterText[0] == '<' || parameterText[0] == '>' ||
                                 parameterText[0] == '?' || parameterText[0] == '=')) {
    return std::nullopt;  // private forms: mouse and terminal reports
  }
  for (char c : parameterText) {
    if (!IsParameterByte(c)) return std::nullopt;  // intermediates belong to no key
  }
  const std::vector<int> params = SplitParameters(parameterText);
  // The modifier is the second parameter: "ESC [ 1 ; 5 A" is Ctrl+Up.
  const Modifiers mods = params.size() >= 2 ? ModifiersFromParameter(params[1]) : Modifiers{};

  switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': {
      // "ESC [ 27 ; 5 ; 13 ~" is Ctrl+Enter: the modifier stands second and the character code
      // third. With fewer parameters, 27 goes on to TildeKey, which has no key for it.
      if (final == '~' && params[0] == 27 && params.size() >= 3) {
        return KeyFromCharacterCode(params[2], mods);  // xterm's modifyOtherKeys
      }
      const auto key = TildeKey(params[0]);
      if (!key) return std::nullopt;
      Modifiers rxvt;
      // rxvt puts the modifier in the final byte: "ESC [ 3 ^" is Ctrl+Delete, and '@' means Shift
      // and Ctrl together.
      rxvt.shift = final == '$' || final == '@';
      rxvt.ctrl = final == '^' || final == '@';
      return platform::PcKey(*key, Combine(mods, rxvt));
    }
    case 'u':
      return KeyFromCharacterCode(params[0], mods);
    case 'Z':
      // The final Z itself means Shift+Tab, so Shift is added even when no modifier parameter was
      // sent.
      return platform::PcKey(NamedKey::Tab, Combine(mods, Modifiers{.shift = true}));
    default:
      break;
  }
  if (const auto key = LetterKey(final)) return platform::PcKey(*key, mods);
  return std::nullopt;
}

}  // namespace terminal
