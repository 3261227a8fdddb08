// What the browser host asks of the page (library_vx11.js): the sleeps (for input, for the
// archive's bytes), drawing, the browser's storage, downloads, and the end of the run.
#pragma once

#include <cstdint>

extern "C" {

// What ends a sleep besides input.
enum Vx11WakeAlso : int {
  kWakeOnInputOnly = 0,
  kWakeAtDeadline = 1,    // the Pc's next tick: the reader polls or waits for the retrace
  kWakeAtBlinkPhase = 2,  // the next blink phase of the picture, for a reader idle until input
};

// The reader's one suspension point in the browser. Returns once the page has fed input or,
// unless `wakeAlso` is kWakeOnInputOnly, at the first animation frame `delayMs` after the call.
// Nothing wakes it while the page is hidden, as animation frames stop there.
void vx11_wait(double delayMs, int wakeAlso);

// Returns once the page has the `size` bytes at `offset` of the archive, fetching them
// if they have not arrived yet (the reader sleeps meanwhile, as in vx11_wait).
void vx11_fetch(double offset, double size);

// Shows a frame of width x height RGBA pixels, of which only the region at (x, y), w x h
// differs from the frame shown before (the whole frame when its size changed).
void vx11_draw(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h);

// Keeps a file's bytes in the browser's storage, to be put back at the next start.
void vx11_store_file(const char* name, const std::uint8_t* data, int size);

// Offers a finished printout (UTF-8 text) as a download.
void vx11_offer_printout(const std::uint8_t* data, int size);

// The bell rang (character 7 on the console): the page gives its sign, a short tone and a
// brief flash, or the flash alone where sound is off.
void vx11_bell();

// The run is over, with this exit code; its report line, if any, went to standard output.
void vx11_ended(int exitCode);
}
