// The page's side of the browser host's calls (page_calls.h), linked into vx11.js. The work is
// done by the page (page/*.js), which hands itself over as Module.vx11Page.
mergeInto(LibraryManager.library, {
  // The one import that sleeps: Asyncify unwinds the reader here and the page's wake-up
  // rewinds it.
  vx11_wait__deps: ['$Asyncify'],
  vx11_wait: function(delayMs, wakeAlso) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.vx11Page.sleep(delayMs, wakeAlso, wakeUp);
    });
  },

  // A read of the archive: at once when its bytes are there, else the reader sleeps until the
  // page has them. On the rewind after a sleep the call comes again and ends the sleep.
  vx11_fetch__deps: ['$Asyncify'],
  vx11_fetch: function(offset, size) {
    if (Asyncify.state === Asyncify.State.Normal && Module.vx11Page.hasBytes(offset, size)) return;
    return Asyncify.handleSleep(function(wakeUp) {
      Module.vx11Page.fetchBytes(offset, size, wakeUp);
    });
  },

  vx11_draw: function(rgba, width, height, x, y, w, h) {
    Module.vx11Page.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                         {x: x, y: y, w: w, h: h});
  },

  vx11_store_file: function(name, data, size) {
    Module.vx11Page.storeFile(UTF8ToString(name), HEAPU8.slice(data, data + size));
  },

  vx11_offer_printout: function(data, size) {
    Module.vx11Page.offerPrintout(HEAPU8.slice(data, data + size));
  },

  // The page listens for 'vx11-bell' on its document (or offers page.bell) to sound and flash.
  vx11_bell: function() {
    if (Module.vx11Page.bell) Module.vx11Page.bell();
    document.dispatchEvent(new CustomEvent('vx11-bell'));
  },

  vx11_ended: function(exitCode) {
    Module.vx11Page.ended(exitCode);
  },
});
