// Parsing the headless script: commands, key names with modifiers, UTF-8 text through the code
// page.
#include "hosts/headless/script.h"

// GCC 12 at -O2 takes the string of an inactive alternative of Command for uninitialised when a
// command is appended (a known false positive of std::variant with std::string members).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "platform/page_sizes.h"
#include "platform/pc_keys.h"
#include "text/code_page.h"

namespace headless {

namespace {

// Turns script text into the list of commands that the headless host plays. ReadScript takes in
// the stream under the line limit, then ParseScript cuts the text into lines, splits off the verb
// and checks its arguments, with ParseKeyName for key names. Both stop at the first error and give
// its line, counted from 1, so a bad script yields no commands at all. The helpers pass views into
// the script text, while a finished command holds its own data and can outlive that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // The casts matter: tolower is undefined for a negative char, which a UTF-8 byte can be.
    if (std::tolower(static_cast<unsigned char>(s[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// The whole word must be a number that fits an int: "12x", "+5" and an empty word give none. "-5"
// does parse, so callers check the range themselves.
std::optional<int> ParseInt(std::string_view s) {
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Splits at runs of spaces and tabs, so no word is empty. The words are views into `s` and last
// only as long as its text.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  while (true) {
    s = Trim(s);
    if (s.empty()) break;
    const std::size_t end = s.find_first_of(" \t");
    // For the last word `end` is npos, and substr then takes all that is left.
    words.push_back(s.substr(0, end));
    if (end == std::string_view::npos) break;
    s.remove_prefix(end);
  }
  return words;
}

// Exact lower case only, unlike the modifier prefixes of a key name.
std::optional<platform::MouseButton> ParseButton(std::string_view s) {
  if (s == "left") return platform::MouseButton::Left;
  if (s == "right") return platform::MouseButton::Right;
  return std::nullopt;
}

// A single code-page character written in UTF-8.
std::optional<std::uint8_t> SingleCharacter(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::size_t pos = 0;
  const char32_t ch = text::DecodeUtf8(s, pos);
  // Bytes left over mean more than one character, so "ab" is refused.
  if (pos != s.size()) return std::nullopt;
  return text::FromUnicode(ch);
}

ParseError LineTooLong(int lineNo) {
  return {lineNo, "the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes"};
}

// The length of a line without its line end (LF, or CR LF).
std::size_t LineLength(std::string_view line) {
  return !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
}

}  // namespace

std::optional<platform::Key> ParseKeyName(std::string_view name) {
  platform::Modifiers mods;
  // Prefixes may come in any order and case. The loop stops at one character, so "Ctrl++" loses
  // "Ctrl+" and leaves "+" as the key itself.
  while (name.size() > 1) {
    if (StartsWithNoCase(name, "Ctrl+")) {
      mods.ctrl = true;
      name.remove_prefix(5);
    } else if (StartsWithNoCase(name, "Alt+")) {
      mods.alt = true;
      name.remove_prefix(4);
    } else if (StartsWithNoCase(name, "Shift+")) {
      mods.shift = true;
      name.remove_prefix(6);
    } else {
      break;
    }
  }
  // What is left is tried as a key name first and then as one character, with the same modifiers
  // for both.
  if (const auto named = platform::NamedKeyFromName(name)) return platform::PcKey(*named, mods);
  if (const auto byte = SingleCharacter(name)) return platform::CharacterKey(*byte, mods);
  return std::nullopt;
}

std::variant<std::string, ParseError> ReadScript(std::istream& in) {
  std::string script;
  std::array<char, 16384> chunk;
  int lineNo = 1;
  std::size_t lineStart = 0;
  while (in) {
    in.read(chunk.data(), chunk.size());
    // The last read usually comes up short and sets the stream's fail state, yet its bytes count;
    // gcount tells how many there are.
    const auto got = static_cast<std::size_t>(in.gcount());
    for (std::size_t i = 0; i < got; ++i) {
      script.push_back(chunk[i]);
      // The view is made anew for each byte because push_back may move the string's storage.
      const std::string_view line(script.data() + lineStart, script.size() - lineStart);
      if (chunk[i] == '\n') {
        if (LineLength(line.substr(0, line.size() - 1)) > kMaxScriptLineBytes) {
          return LineTooLong(lineNo);
        }
        ++lineNo;
        // The next line starts after the line feed just stored, so the limit applies to each line
        // and not to the whole script.
        lineStart = script.size();
      } else if (line.size() > kMaxScriptLineBytes + 1 ||
                 (line.size() == kMaxScriptLineBytes + 1 && line.back() != '\r')) {
        // One byte past the limit may still be the CR of a CR LF.
        return LineTooLong(lineNo);
      }
    }
  }
  if (LineLength(std::string_view(script).substr(lineStart)) > kMaxScriptLineBytes) {
    return LineTooLong(lineNo);
  }
  return script;
}

std::variant<std::vector<Command>, ParseError> ParseScript(std::string_view script) {
  std::vector<Command> commands;
  int lineNo = 0;
  while (!script.empty()) {
    // Counted before blank lines and comments are skipped, so that errors name the line as an
    // editor shows it.
    ++lineNo;
    const std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    // The line feed goes with its line. A last line without one is still parsed, and a final line
    // feed adds no empty line.
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    if (line.size() > kMaxScriptLineBytes && LineLength(line) > kMaxScriptLineBytes) {
      return LineTooLong(lineNo);
    }
    // `type` reads from `line` rather than `trimmed`, so the CR of a CR LF must go here or it
    // would count as part of the text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;

    const std::size_t space = trimmed.find_first_of(" \t");
    const std::string_view verb = trimmed.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : trimmed.substr(space + 1);
    const auto args = Words(rest);
    // Captures `lineNo` by reference, so the error carries the number of the current line.
    const auto fail = [&](std::string message) -> ParseError {
      return {lineNo, std::move(message)};
    };

    if (verb == "key") {
      if (args.size() != 1) return fail("key takes one key name");
      const auto key = ParseKeyName(args[0]);
      if (!key) return fail("unknown key '" + std::string(args[0]) + "'");
      commands.push_back(KeyCommand{*key});
    } else if (verb == "type") {
      // The text is everything after one separating space, spaces included.
      std::string_view textPart = line.substr(line.find(verb) + verb.size());
      // A bare `type` has nothing to remove and adds no command. With two spaces before "hi" the
      // keys are a space, h and i; trailing spaces are typed too.
      if (!textPart.empty()) textPart.remove_prefix(1);
      std::size_t pos = 0;
      while (pos < textPart.size()) {
        const char32_t ch = text::DecodeUtf8(textPart, pos);
        const auto byte = text::FromUnicode(ch);
        // A script fails here, where TranslateText would drop the character.
        if (!byte) return fail("a character of the text is not in the code page");
        commands.push_back(KeyCommand{platform::CharacterKey(*byte)});
      }
    } else if (verb == "move" || verb == "click") {
      // Only `click` may have a third word, the button; without it the left one is used.
      if (args.size() < 2 || args.size() > (verb == "click" ? 3u : 2u)) {
        return fail(std::string(verb) + " takes a column and a row");
      }
      const auto column = ParseInt(args[0]);
      const auto row = ParseInt(args[1]);
      // The null checks come before the dereferences. Cells count from 1, and the host turns them
      // into mouse units as (column - 1) * 8, so column 80 becomes 632.
      if (!column || !row || *column < 1 || *column > platform::kPageColumns || *row < 1 ||
          *row > platform::kPageRows) {
        return fail("the column must be 1..80 and the row 1..25");
      }
      if (verb == "move") {
        commands.push_back(MoveCommand{*column, *row});
      } else {
        auto button = platform::MouseButton::Left;
        if (args.size() == 3) {
          const auto b = ParseButton(args[2]);
          if (!b) return fail("the button is left or right");
          button = *b;
        }
        commands.push_back(ClickCommand{*column, *row, button});
      }
    } else if (verb == "press" || verb == "release") {
      if (args.size() != 1) return fail(std::string(verb) + " takes left or right");
      const auto b = ParseButton(args[0]);
      if (!b) return fail("the button is left or right");
      commands.push_back(ButtonCommand{*b, verb == "press"});
    } else if (verb == "wait") {
      // A wrong number of words becomes "no number", so one message serves both mistakes. Zero is
      // accepted.
      const auto ms = args.size() == 1 ? ParseInt(args[0]) : std::nullopt;
      if (!ms || *ms < 0) return fail("wait takes a number of milliseconds");
      commands.push_back(WaitCommand{*ms});
    } else if (verb == "text" || verb == "attr" || verb == "vga" || verb == "png") {
      if (rest.empty()) return fail(std::string(verb) + " takes a file name");
      // The path is later opened as a C string, which would end at the NUL and name another file.
      if (rest.find('\0') != std::string_view::npos) return fail("a file name cannot hold a NUL");
      const DumpKind kind = verb == "text"   ? DumpKind::Text
                            : verb == "attr" ? DumpKind::Attr
                            : verb == "vga"  ? DumpKind::Vga
                                             : DumpKind::Png;
      // The name comes from `rest` and not from `args`, so it may hold spaces inside; those around
      // it are trimmed.
      commands.push_back(DumpCommand{kind, std::string(Trim(rest))});
    } else {
      return fail("unknown command '" + std::string(verb) + "'");
    }
  }
  return commands;
}

}  // namespace headless
