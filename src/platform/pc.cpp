// The emulated PC's machine state: video, console, keyboard, mouse, ports, clock and exit.
#include "platform/pc.h"

#include <unistd.h>

#include <algorithm>

#include "platform/adapter_font.h"
#include "platform/halt.h"
#include "platform/key_codes.h"
#include "platform/page_sizes.h"
#include "platform/vga_palette.h"

namespace platform {

namespace {
// Real-mode addressing: 0xB800:0x0010 becomes 0xB8010. The sum is 32 bits wide and does not wrap
// at 1 MB, and different segment and offset pairs can name the same byte.
constexpr std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::uint32_t>(segment) * 16 + offset;
}
}  // namespace

// start_ is the zero point of Tick and GetTime. saves_ and printer_ are built from config_, not
// from the moved-out parameter, so config_ has to be initialised before them.
Pc::Pc(Host& host, PcConfig config)
    : host_(host),
      config_(std::move(config)),
      start_(host.Now()),
      saves_(config_.directory),
      printer_(config_.printer, config_.directory, &saves_) {
  SetVideoMode(config_.adapter == Adapter::Mono ? kMonoTextMode : kColourTextMode);
}

// Handles the program left open, for instance when a Halt cut a read short, are closed here.
Pc::~Pc() {
  for (auto& [handle, entry] : files_) ::close(entry.fd);
}

// ---------------------------------------------------------------- video memory

std::uint8_t* Pc::Memory(std::uint16_t segment, std::uint16_t offset) {
  // Each adapter answers only in its own windows: VGA at A0000 and B8000, monochrome at B0000.
  // Everywhere else the result is null, which Poke drops and Peek reads as 0xFF.
  const std::uint32_t address = Linear(segment, offset);
  const bool vga = config_.adapter == Adapter::Vga;
  if (vga && address >= 0xA0000 && address < 0xB0000) return &graphics_[address - 0xA0000];
  if (!vga && address >= 0xB0000 && address < 0xB8000) return &monoText_[address - 0xB0000];
  if (vga && address >= 0xB8000 && address < 0xC0000) return &colourText_[address - 0xB8000];
  return nullptr;
}

void Pc::Poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  const std::uint32_t address = Linear(segment, offset);
  // The count covers stores outside the visible pages, whichever adapter is fitted. Offset 4000 at
  // B800 is counted, yet on VGA it is still stored, since the window behind the page is larger
  // than the page.
  const bool onPage = (address >= 0xB8000 && address < 0xB8000 + kTextPageBytes) ||
                      (address >= 0xB0000 && address < 0xB0000 + kTextPageBytes) ||
                      (address >= 0xA0000 && address < 0xA0000 + kGraphicsBytes);
  if (!onPage) ++outOfPageStores_;
  if (std::uint8_t* cell = Memory(segment, offset)) {
    // Rewriting a cell with the byte it already holds causes no Touch.
    if (*cell != value) {
      *cell = value;
      Touch();
    }
  }
}

std::uint8_t Pc::Peek(std::uint16_t segment, std::uint16_t offset) const {
  // The cast lets Peek share Memory with Poke; the byte is only read.
  const std::uint8_t* cell = const_cast<Pc*>(this)->Memory(segment, offset);
  return cell ? *cell : 0xFF;
}

std::uint16_t Pc::LiveTextSegment() const {
  return videoMode_ == kMonoTextMode ? kMonoTextSegment : kColourTextSegment;
}

// The span views the live memory, so later Pokes show through it.
std::span<const std::uint8_t> Pc::TextPage() const {
  if (videoMode_ == kMonoTextMode) return {monoText_.data(), kTextPageBytes};
  return {colourText_.data(), kTextPageBytes};
}

// ---------------------------------------------------------------- BIOS video

void Pc::SetVideoMode(std::uint8_t mode) {
  // Any request is reduced to a mode the adapter has; on VGA everything but the graphics mode
  // becomes colour text.
  if (config_.adapter == Adapter::Mono) {
    mode = kMonoTextMode;  // a monochrome adapter knows no other mode
  } else if (mode != kGraphicsMode) {
    mode = kColourTextMode;
  }
  videoMode_ = mode;
  if (mode == kGraphicsMode) {
    graphics_.fill(0);
  } else {
    auto& text = mode == kMonoTextMode ? monoText_ : colourText_;
    // Even bytes are characters and odd bytes attributes: spaces in light grey on black, through
    // the whole window and not just the visible 4000 bytes.
    for (std::size_t i = 0; i < text.size(); i += 2) {
      text[i] = 0x20;
      text[i + 1] = 0x07;
    }
  }
  // A mode set discards a font from LoadUserFont and all DAC changes, so both must be loaded after
  // it. The console's textAttr_ survives.
  font_ = AdapterFont;
  dac_ = kDefaultVgaPalette;
  cursorShape_ = mode == kMonoTextMode ? 0x0B0C : 0x0607;
  cursorColumn_ = 1;
  cursorRow_ = 1;
  Touch();
}

void Pc::SelectPage(std::uint8_t) {}  // only page 0 is ever shown

void Pc::SetCursorShape(std::uint16_t cx) {
  cursorShape_ = cx;
  Touch();
}

void Pc::LoadUserFont(std::span<const std::uint8_t> glyphs) {
  if (config_.adapter == Adapter::Mono) return;  // a monochrome adapter has its font in ROM
  // A short span replaces only the first glyphs; bytes beyond the font's size are ignored.
  std::copy_n(glyphs.begin(), std::min(glyphs.size(), font_.size()), font_.begin());
  Touch();
}

bool Pc::CursorVisible() const {
  if (IsGraphicsMode()) return false;
  const std::uint8_t start = cursorShape_ >> 8;
  // Bit 5 of the start line hides the cursor, so a shape of 0x2000 makes it invisible.
  return (start & 0x20) == 0;
}

// ---------------------------------------------------------------- console

void Pc::SetTextColour(std::uint8_t colour) {
  // Bit 4 of the colour turns into the blink bit, and the background stays: attribute 0x17 with
  // colour 0x1E gives 0x9E.
  textAttr_ = static_cast<std::uint8_t>((textAttr_ & 0x70) | (colour & 0x0F) |
                                        ((colour & 0x10) ? 0x80 : 0));
}

void Pc::SetTextBackground(std::uint8_t colour) {
  // Only three bits fit, so colour 9 acts as 1; the foreground and blink bits are kept.
  textAttr_ = static_cast<std::uint8_t>((textAttr_ & 0x8F) | ((colour & 0x07) << 4));
}

void Pc::ClearScreen() {
  if (!IsGraphicsMode()) {
    const std::uint16_t segment = LiveTextSegment();
    for (std::uint16_t offset = 0; offset < kTextPageBytes; offset += kCellBytes) {
      Poke(segment, offset, 0x20);
      Poke(segment, offset + 1, textAttr_);
    }
  }
  GotoXY(1, 1);
}

void Pc::GotoXY(int column, int row) {
  // A place off the page is ignored and the cursor stays where it was.
  if (column < 1 || column > kPageColumns || row < 1 || row > kPageRows) return;
  cursorColumn_ = column;
  cursorRow_ = row;
  Touch();
}

void Pc::ScrollUp() {
  const std::uint16_t segment = LiveTextSegment();
  constexpr int kLastRow = kTextPageBytes - kPageRowBytes;
  // Copying upward in memory is what keeps this correct: each source byte lies 160 bytes ahead and
  // is read before it is overwritten.
  for (std::uint16_t offset = 0; offset < kLastRow; ++offset) {
    Poke(segment, offset, Peek(segment, offset + kPageRowBytes));
  }
  for (std::uint16_t offset = kLastRow; offset < kTextPageBytes; offset += kCellBytes) {
    Poke(segment, offset, 0x20);
    Poke(segment, offset + 1, textAttr_);
  }
}

void Pc::WriteChar(std::uint8_t ch) {
  switch (ch) {
    case 7:
      ++beeps_;
      Touch();
      return;
    case 8:
      // Backspace only moves the cursor; it neither erases nor goes back to the previous row.
      if (cursorColumn_ > 1) --cursorColumn_;
      break;
    case 10:
      if (cursorRow_ == kPageRows) {
        ScrollUp();
      } else {
        ++cursorRow_;
      }
      break;
    case 13:
      cursorColumn_ = 1;
      break;
    default:
      if (!IsGraphicsMode()) {
        const std::uint16_t segment = LiveTextSegment();
        const auto offset = static_cast<std::uint16_t>(CellOffset(cursorColumn_, cursorRow_));
        Poke(segment, offset, ch);
        Poke(segment, offset + 1, textAttr_);
      }
      // The wrap happens at once, so a character written at column 80 of row 25 scrolls the page.
      if (++cursorColumn_ > kPageColumns) {
        cursorColumn_ = 1;
        if (cursorRow_ == kPageRows) {
          ScrollUp();
        } else {
          ++cursorRow_;
        }
      }
      break;
  }
  Touch();
}

void Pc::Write(std::span<const std::uint8_t> text) {
  for (std::uint8_t ch : text) WriteChar(ch);
}

// ---------------------------------------------------------------- the suspension point

std::int64_t Pc::Tick() const {
  const auto elapsed = host_.Now() - start_;
  return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kTicksPerSecond /
         1'000'000;
}

// Rounded up so that Tick() at this instant already gives `tick`. At 70 ticks a second, tick 1
// starts at 14286 microseconds; 14285 would still count as tick 0 and the wait would end early.
Clock::time_point Pc::TickStart(std::int64_t tick) const {
  return start_ +
         std::chrono::microseconds((tick * 1'000'000 + kTicksPerSecond - 1) / kTicksPerSecond);
}

// Every poll that found nothing new comes here. The screen is presented, and once the reader
// has polled a few times within the current tick, the host waits for the next tick or event.
void Pc::IdlePoll(WaitKind kind) {
  if (closeRequested_) throw Halt{HaltKind::Close, 0};
  EndPrintout();
  const std::int64_t tick = Tick();
  if (tick != pollTick_) {
    pollTick_ = tick;
    pollsThisTick_ = 0;
  }
  host_.Present(*this);
  // The count is not cleared after a wait, so if an event ends the wait early, further polls in
  // the same tick wait again at once.
  if (++pollsThisTick_ < kPollsPerTick) return;
  currentWait_ = kind;
  host_.WaitForInput(*this, TickStart(tick + 1));
  currentWait_ = WaitKind::None;
  // Checked again because the wait itself can feed in the Ctrl-C that asks for the close.
  if (closeRequested_) throw Halt{HaltKind::Close, 0};
}

void Pc::WaitForRetraceStart() {
  if (closeRequested_) throw Halt{HaltKind::Close, 0};
  host_.Present(*this);
  const std::int64_t target = Tick() + 1;
  // WaitForInput may return early on an event, so it is repeated until the tick really changes;
  // keys that arrive meanwhile stay queued.
  while (Tick() < target) {
    currentWait_ = WaitKind::None;
    host_.WaitForInput(*this, TickStart(target));
    if (closeRequested_) throw Halt{HaltKind::Close, 0};
  }
  pollTick_ = target;
  pollsThisTick_ = 0;
}

// ---------------------------------------------------------------- keyboard

bool Pc::PushKey(Key key) {
  // This Ctrl-C never enters the buffer, so it works even when the buffer is full; the Halt is
  // thrown at the next poll or wait.
  if (ctrlCEnds_ && key.character == kCtrlC) {
    closeRequested_ = true;
    return true;
  }
  if (keys_.size() >= kKeyBufferSize) return false;
  keys_.push_back(key);
  return true;
}

bool Pc::KeyPressed() {
  if (KeyWaiting()) return true;
  IdlePoll(WaitKind::Poll);
  // Asked again, since the idle poll may have brought a key.
  return KeyWaiting();
}

std::uint8_t Pc::ReadKey() {
  // The second half of an extended key goes out before any queued key. F1 thus reads as 0 and then
  // 59, the pair the picture's help test relies on.
  if (pendingScan_) {
    const std::uint8_t scan = *pendingScan_;
    pendingScan_.reset();
    return scan;
  }
  while (keys_.empty()) IdlePoll(WaitKind::BlockingKeyRead);
  const Key key = keys_.front();
  keys_.pop_front();
  if (key.character == 0) pendingScan_ = key.scan;
  return key.character;
}

// ---------------------------------------------------------------- mouse driver

void Pc::MoveMouse(int x, int y, bool reveal) {
  if (reveal && !pointerRevealed_) {
    pointerRevealed_ = true;
    Touch();
  }
  const MousePoint place = ClampToMouseSpace(x, y);
  mouseX_ = place.x;
  mouseY_ = place.y;
  // A hidden pointer can move without causing a Touch.
  if (MousePointerShown()) Touch();
}

void Pc::SetMouseButton(MouseButton button, bool down, bool reveal) {
  if (reveal && !pointerRevealed_) {
    pointerRevealed_ = true;
    Touch();
  }
  const auto bit = static_cast<std::uint8_t>(button);
  const std::uint8_t before = mouseButtons_;
  mouseButtons_ = down ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
  // Only a real change of state is marked, which lets function 3 answer the next call without
  // idling.
  if (mouseButtons_ != before) mouseChangeUnseen_ = true;
}

void Pc::MouseInterrupt(Registers& regs) {
  if (!config_.mousePresent) return;  // no driver: the registers come back as they went in
  switch (regs.ax) {
    case 0:
      regs.ax = 0xFFFF;
      regs.bx = 2;
      // The pointer starts hidden at -1 and shows at 0. Hides nest but shows stop at 0: after two
      // hides from 0, two shows are needed.
      mouseCounter_ = -1;
      mouseX_ = kMouseSpaceWidth / 2;  // a reset centres the pointer
      mouseY_ = kMouseSpaceHeight / 2;
      Touch();
      break;
    case 1:
      if (mouseCounter_ < 0) ++mouseCounter_;
      Touch();
      break;
    case 2:
      --mouseCounter_;
      Touch();
      break;
    case 3:
      // A call that finds no button change is an idle poll. A change that arrives during that
      // very call's wait still counts as unseen, so the next call reports it again before the
      // host may undo it: the caller of this call may have been asking for the other button.
      if (!mouseChangeUnseen_) {
        IdlePoll(WaitKind::Poll);
      } else {
        mouseChangeUnseen_ = false;
      }
      regs.bx = mouseButtons_;
      regs.cx = static_cast<std::uint16_t>(mouseX_);
      regs.dx = static_cast<std::uint16_t>(mouseY_);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- VGA ports

void Pc::OutPort(std::uint16_t port, std::uint8_t value) {
  if (config_.adapter != Adapter::Vga) return;  // no DAC on a monochrome adapter
  if (port == 0x3C8) {
    // Choosing an entry also restarts at red. Three writes to 0x3C9 then fill red, green and blue
    // and step on to the next entry.
    dacIndex_ = value;
    dacComponent_ = 0;
  } else if (port == 0x3C9) {
    // DAC components have six bits, so 64 would wrap to 0.
    dac_[dacIndex_ * 3 + dacComponent_] = value & 0x3F;
    if (++dacComponent_ == 3) {
      dacComponent_ = 0;
      ++dacIndex_;
    }
    Touch();
  }
}

std::uint8_t Pc::InPort(std::uint16_t port) {
  if (port != 0x3DA) return 0xFF;
  // Idling here keeps a loop that polls the retrace bit from spinning without the host.
  IdlePoll(WaitKind::None);
  // The retrace is the first tenth of each tick.
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::microseconds>(host_.Now() - start_).count();
  // The position within the tick in millionths: at 70 ticks a second, 15000 microseconds give
  // 50000, which is inside the retrace.
  const std::int64_t phase = (elapsed * kTicksPerSecond) % 1'000'000;
  return phase < 100'000 ? 0x08 : 0x00;
}

// ---------------------------------------------------------------- clock and exit

TimeOfDay Pc::GetTime() const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(host_.Now() - start_);
  // The clock wraps at midnight and carries no date.
  const std::int64_t ms = (config_.timeOfDayAtStart + elapsed).count() % (24 * 3600 * 1000);
  // For example, 3723456 ms gives 1:02:03 and 45 hundredths.
  return TimeOfDay{
      static_cast<std::uint8_t>(ms / 3'600'000), static_cast<std::uint8_t>(ms / 60'000 % 60),
      static_cast<std::uint8_t>(ms / 1000 % 60), static_cast<std::uint8_t>(ms / 10 % 100)};
}

// Does not return; callers such as ShowPicture go on as if the failed case were gone.
void Pc::Exit(int code) {
  EndPrintout();
  throw Halt{HaltKind::Exit, code};
}

// Also leaves by throwing, so nothing after a failed file call runs.
void Pc::RuntimeError(int number) {
  EndPrintout();
  throw Halt{HaltKind::RuntimeError, number};
}

}  // namespace platform
