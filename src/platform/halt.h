// How a run ends early: thrown by the Pc, caught only by the program's entry.
#pragma once

namespace platform {

enum class HaltKind {
  Exit,             // the program ended with an exit code (the silent ends among them)
  RuntimeError,     // "Runtime error NNN at XXXX:YYYY." is to be written; the code is NNN
  ScriptExhausted,  // the headless script ran out while the program wanted input
  Close,            // the host was asked to end (window closed, SIGTERM): end as "LOGOUT" does
};

struct Halt {
  HaltKind kind;
  int code;
};

}  // namespace platform
