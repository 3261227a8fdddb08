// The terminal's input byte stream into PC keys, mouse reports and the terminal's answers:
// escape sequences, Alt as an ESC prefix, control bytes and UTF-8 through the code page.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/input_event.h"

namespace terminal {

// A sequence the terminal's description names for a key, with the key it stands for.
struct KeyBinding {
  std::string sequence;
  platform::Key key;
};

class InputDecoder {
 public:
  explicit InputDecoder(const std::vector<KeyBinding>& bindings = {});

  // Decodes what arrived; complete events are appended, an unfinished sequence is kept.
  void Feed(std::string_view bytes, std::vector<InputEvent>& out);
  // True while the start of an escape sequence or of a UTF-8 character waits for more bytes.
  bool HasPartial() const { return !pending_.empty(); }
  // The escape delay has run out: what waits counts as typed (a lone ESC is the Esc key).
  void Expire(std::vector<InputEvent>& out);

 private:
  // Decodes one event at the start of `bytes`; returns the bytes used, 0 while it is unfinished.
  std::size_t DecodeOne(std::string_view bytes, bool expired, std::vector<InputEvent>& out) const;
  std::size_t DecodeSequence(std::string_view bytes, bool expired,
                             std::vector<InputEvent>& out) const;
  void Run(bool expired, std::vector<InputEvent>& out);

  std::map<std::string, platform::Key, std::less<>> bindings_;
  std::string pending_;
};

}  // namespace terminal
