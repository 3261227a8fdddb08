// The emulated PC: video memory, BIOS video, console, keyboard, mouse driver, DOS files, LPT1,
// VGA DAC and retrace, clock and exit, at the level the reader uses them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/mouse_space.h"
#include "platform/page_sizes.h"
#include "platform/printer.h"
#include "platform/save_folders.h"
#include "platform/video_modes.h"

namespace platform {

enum class Adapter : std::uint8_t { Vga, Mono };

struct PcConfig {
  Adapter adapter = Adapter::Vga;
  bool mousePresent = true;
  std::filesystem::path directory = ".";  // the issue folder; DOS file names are relative to it
  PrinterConfig printer;
  std::vector<std::string> parameters;           // the program's command-line parameters
  std::chrono::milliseconds timeOfDayAtStart{};  // the clock's reading when the run starts
  bool askAgain = false;  // --ask: the first-start questions are asked, remembered answers aside
  // The archive may be rebuilt while the reader runs (an author's preview): the reader looks
  // for a new one at each screen and shows it.
  bool reloadArchive = false;
};

// The general register set handed to a software interrupt.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;
};

struct Key {
  std::uint8_t character = 0;  // 0 for an extended key
  std::uint8_t scan = 0;
};

struct TimeOfDay {
  std::uint8_t hour, minute, second, hundredths;
};

enum class MouseButton : std::uint8_t { Left = 1, Right = 2 };

// What the reader is waiting for while the host has control.
enum class WaitKind : std::uint8_t {
  None,             // a retrace or tick wait: no input is taken
  Poll,             // a key poll or a mouse status call found nothing new
  BlockingKeyRead,  // a key read with an empty keyboard buffer
};

using FileHandle = int;

struct FileResult {
  std::uint16_t error = 0;  // 0, a DOS error code, 100/101 for short transfers, 150+ critical
  std::uint32_t count = 0;  // bytes moved
};

enum class OpenMode : std::uint8_t { ReadOnly = 0, WriteOnly = 1, ReadWrite = 2 };

inline constexpr std::uint16_t kColourTextSegment = 0xB800;
inline constexpr std::uint16_t kMonoTextSegment = 0xB000;
inline constexpr std::uint16_t kGraphicsSegment = 0xA000;
inline constexpr int kTicksPerSecond = 70;
// How many idle polls the reader may make within one tick before the host gets to wait.
inline constexpr int kPollsPerTick = 4;
inline constexpr int kKeyBufferSize = 15;  // keys the BIOS buffer holds

class Pc {
 public:
  Pc(Host& host, PcConfig config);
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  const PcConfig& Config() const { return config_; }

  // --- Video memory. A store to absent memory is lost; a load from it gives FFh.
  void Poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  std::uint8_t Peek(std::uint16_t segment, std::uint16_t offset) const;
  // Stores that fell outside the text pages and mode 13h's memory: the
  // reader never makes one, so any count is a drawing fault (the headless host reports it).
  std::uint64_t OutOfPageStores() const { return outOfPageStores_; }

  // --- BIOS video (INT 10h).
  void SetVideoMode(std::uint8_t mode);  // 3, 13h (and 7 on the mono adapter, which keeps 7)
  std::uint8_t VideoMode() const { return videoMode_; }
  void SelectPage(std::uint8_t page);
  // Function 03h: CH = start scan line (bit 5 hides), CL = end scan line.
  std::uint16_t ReadCursorShape() const { return cursorShape_; }
  void SetCursorShape(std::uint16_t cx);                    // function 01h
  void LoadUserFont(std::span<const std::uint8_t> glyphs);  // AX=1110h, 256 x 16 bytes

  // --- Console (the screen library): writes go to the live text memory.
  void SetTextColour(std::uint8_t colour);      // low nibble, plus blink for 16..31
  void SetTextBackground(std::uint8_t colour);  // bits 4-6
  std::uint8_t TextAttribute() const { return textAttr_; }
  void ClearScreen();
  void GotoXY(int column, int row);  // 1-based
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  void WriteChar(std::uint8_t ch);  // TTY: CR, LF, BS, bell (7), wrap and scroll
  void Write(std::span<const std::uint8_t> text);

  // --- Keyboard (INT 16h through the console read).
  bool KeyPressed();
  std::uint8_t ReadKey();  // an extended key reads as 0, then its scan code

  // --- Mouse driver (INT 33h, functions 0..3).
  void MouseInterrupt(Registers& regs);

  // --- DOS files, relative to the issue folder.
  std::uint16_t OpenFile(std::string_view name, OpenMode mode, FileHandle& handle);
  std::uint16_t CreateFile(std::string_view name, FileHandle& handle);  // create or empty
  FileResult ReadFile(FileHandle handle,
                      std::span<std::uint8_t> buffer);  // short at the end: no error
  // A typed read: delivering fewer bytes than asked is I/O error 100.
  FileResult ReadExact(FileHandle handle, std::span<std::uint8_t> buffer);
  FileResult WriteFile(FileHandle handle, std::span<const std::uint8_t> data);  // short: 101
  std::uint16_t SeekFile(FileHandle handle, std::uint32_t position);
  FileResult FileSize(FileHandle handle);
  std::uint16_t CloseFile(FileHandle handle);
  // While the run looks for a rebuilt archive (PcConfig::reloadArchive): the version of the
  // file `name` is noted, and later asked whether a noted file is another one now (one that
  // has gone counts only when it may: `mayGo`). Without that setting nothing is noted and no
  // file has changed.
  void NoteFileVersion(std::string_view name, bool mayGo = false);
  bool FileReplaced();
  // Names match in any letter case; only plain files open (anything else is a missing file).
  // A file this user may read but not write opens as a file on a write-protected disk (its
  // writes fail with 150); one marked read-only (no write bit) does not open for writing (5).
  // While the issue folder cannot take a file, the user's state folder's copy is the file.
  // Writes a whole file so that a failure never destroys the previous one (a temporary file
  // beside it, flushed, then renamed over it), in the issue folder whenever it takes plain
  // files, otherwise in the user's state folder. A failure in every place leaves a notice.
  std::uint16_t ReplaceFile(std::string_view name, std::span<const std::uint8_t> data);
  // The folder a file that ReplaceFile saved lives in: the state folder while the issue folder
  // cannot take it and a copy is there, otherwise the issue folder.
  std::filesystem::path SavedFolder(std::string_view name);
  // How much of the archive the reader can read, from its directory: the key covers
  // that part only.
  void SetArchiveExtent(std::uint64_t bytes) { saves_.SetArchiveExtent(bytes); }
  // The reader's own small files kept for the user in the state folder (never in the issue
  // folder): none when there is none; a write is whole or not at all.
  std::optional<std::vector<std::uint8_t>> ReadStateFile(std::string_view name) {
    return saves_.ReadStateFile(name);
  }
  bool WriteStateFile(std::string_view name, std::span<const std::uint8_t> data) {
    return saves_.WriteStateFile(name, data);
  }

  // --- Notices: lines for standard error once the host has given the terminal back.
  void AddNotice(std::string notice);  // a line already there is not added again
  const std::vector<std::string>& Notices() const { return notices_; }

  // --- LPT1.
  std::uint16_t OpenPrinter();
  std::uint16_t PrinterDeviceInfo() const { return printerInfo_; }        // IOCTL 4400h
  void SetPrinterDeviceInfo(std::uint16_t info) { printerInfo_ = info; }  // IOCTL 4401h
  std::uint16_t PrinterWrite(std::span<const std::uint8_t> data);

  // --- VGA ports and retrace.
  void OutPort(std::uint16_t port, std::uint8_t value);  // 3C8h, 3C9h
  std::uint8_t InPort(std::uint16_t port);               // 3DAh: bit 3 during the retrace
  void DisableInterrupts() {}
  void EnableInterrupts() {}
  // Presents the frame and returns at the start of the next 70 Hz tick.
  void WaitForRetraceStart();

  // --- Clock and exit.
  TimeOfDay GetTime() const;
  [[noreturn]] void Exit(int code);
  [[noreturn]] void RuntimeError(int number);

  // --- What hosts feed in.
  // Into the 15-key BIOS buffer; false when it is full and the key was not taken.
  bool PushKey(Key key);
  int KeyBufferRoom() const { return kKeyBufferSize - static_cast<int>(keys_.size()); }
  // Driver units: 0..639, 0..199. A move or button from the user shows the pointer from then on
  // (`reveal`); a touch screen's taps leave it hidden.
  // A place in the driver's 640 x 200 space (mouse_space.h), clamped to it.
  void MoveMouse(int x, int y, bool reveal = true);
  void SetMouseButton(MouseButton button, bool down, bool reveal = true);
  void RequestClose() { closeRequested_ = true; }
  // Something on the screen is timed (a notice that goes after a moment): until `tick` the host
  // keeps waking at every tick, also once the reader only waits for input.
  void KeepTickingUntil(std::int64_t tick) { tickingUntil_ = tick; }
  bool Ticking() const { return Tick() < tickingUntil_; }
  // Once set, a Ctrl+C key (character 3) fed in asks the run to end, wherever the reader is.
  void SetCtrlCEnds(bool ends) { ctrlCEnds_ = ends; }

  // --- What hosts read.
  WaitKind CurrentWait() const { return currentWait_; }
  bool MouseChangeUnseen() const { return mouseChangeUnseen_; }
  bool KeyWaiting() const { return pendingScan_.has_value() || !keys_.empty(); }
  std::uint64_t Version() const { return version_; }     // changes whenever the display may differ
  std::int64_t Tick() const;                             // 70 Hz ticks since the run started
  Clock::time_point TickStart(std::int64_t tick) const;  // when that tick begins
  bool IsGraphicsMode() const { return videoMode_ == kGraphicsMode; }
  std::span<const std::uint8_t> TextPage() const;  // the 4000 bytes the display shows
  std::span<const std::uint8_t> GraphicsMemory() const {
    return {graphics_.data(), kGraphicsBytes};
  }
  const std::array<std::uint8_t, kFontBytes>& Font() const { return font_; }
  const std::array<std::uint8_t, kDacBytes>& Dac() const { return dac_; }
  bool CursorVisible() const;
  bool MousePresent() const { return config_.mousePresent; }
  bool MousePointerVisible() const { return config_.mousePresent && mouseCounter_ == 0; }
  // What a host draws: the driver's pointer, once the user has moved the mouse or clicked.
  bool MousePointerShown() const { return MousePointerVisible() && pointerRevealed_; }
  int MouseX() const { return mouseX_; }
  int MouseY() const { return mouseY_; }
  int Beeps() const { return beeps_; }
  Host& GetHost() { return host_; }

 private:
  std::uint8_t* Memory(std::uint16_t segment, std::uint16_t offset);
  std::uint16_t LiveTextSegment() const;
  void IdlePoll(WaitKind kind);
  void Touch() { ++version_; }
  void ScrollUp();
  void EndPrintout();
  void ReportLostPrintout();

  Host& host_;
  PcConfig config_;
  Clock::time_point start_;
  std::uint64_t version_ = 1;
  std::uint64_t outOfPageStores_ = 0;

  std::array<std::uint8_t, 0x10000> graphics_{};
  std::array<std::uint8_t, 0x8000> colourText_{};
  std::array<std::uint8_t, 0x8000> monoText_{};
  std::uint8_t videoMode_ = kColourTextMode;
  std::uint16_t cursorShape_ = 0x0607;
  std::array<std::uint8_t, kFontBytes> font_{};
  std::array<std::uint8_t, kDacBytes> dac_{};
  std::uint8_t dacIndex_ = 0;
  std::uint8_t dacComponent_ = 0;

  std::uint8_t textAttr_ = 0x07;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  int beeps_ = 0;

  std::deque<Key> keys_;
  std::optional<std::uint8_t> pendingScan_;

  int mouseCounter_ = -1;
  int mouseX_ = kMouseSpaceWidth / 2;
  int mouseY_ = kMouseSpaceHeight / 2;
  std::uint8_t mouseButtons_ = 0;
  bool mouseChangeUnseen_ = false;
  bool pointerRevealed_ = false;

  WaitKind currentWait_ = WaitKind::None;
  std::int64_t pollTick_ = -1;
  int pollsThisTick_ = 0;
  bool closeRequested_ = false;
  bool ctrlCEnds_ = false;
  std::int64_t tickingUntil_ = -1;

  struct OpenFileEntry {
    int fd;
    bool readable;
    bool writable;
    bool writeProtected;  // opened for writing, but only reading was allowed
    std::string name;     // as the reader opened it
  };
  std::map<std::string, std::uint64_t> watched_;  // noted versions by name; 0: no such file
  std::set<std::string> mayGo_;
  std::map<FileHandle, OpenFileEntry> files_;
  FileHandle nextHandle_ = 5;

  SaveFolders saves_;
  std::vector<std::string> notices_;
  Printer printer_;
  bool printerOpen_ = false;
  std::uint16_t printerInfo_ = 0x80;
};

}  // namespace platform
