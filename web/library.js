// The program's calls into the page (--js-library): putting pixels on the
// canvas, waiting for input at rest, and keeping what a save wrote in the
// browser's store (web/storage.js). Kept out of the C++ sources, where JavaScript would break cppcheck.
mergeInto(LibraryManager.library, {
  $TorqPage: {
    context: null,
    wake: null,
    timer: null,
    listening: false,
    // Resumes a loop that waits for input; the page calls it too, after
    // calling into the program.
    wakeUp: function() {
      var resume = TorqPage.wake;
      if (!resume) return;
      TorqPage.wake = null;
      clearTimeout(TorqPage.timer);
      resume();
    },
    // Registered once and kept: adding and removing listeners around every
    // wait costs more than the waiting saves.
    listen: function() {
      if (TorqPage.listening) return;
      TorqPage.listening = true;
      ['mousedown', 'mouseup', 'mousemove', 'wheel', 'mouseout'].forEach(function(type) {
        Module['canvas'].addEventListener(type, TorqPage.wakeUp, true);
      });
      ['keydown', 'keyup'].forEach(function(type) {
        document.addEventListener(type, TorqPage.wakeUp);
      });
      window.addEventListener('focus', TorqPage.wakeUp);
      Module['torqWake'] = TorqPage.wakeUp;
      // Setting the video mode sized the canvas, and took off its style.
      TorqFitCanvas();
    },
  },

  torq_put_pixels__deps: ['$TorqPage'],
  torq_put_pixels: function(rgba, x, y, w, h) {
    if (!TorqPage.context) TorqPage.context = Module['canvas'].getContext('2d');
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    TorqPage.context.putImageData(new ImageData(bytes, w, h), x, y);
  },

  torq_wait_for_input__deps: ['$TorqPage', '$SDL'],
  torq_wait_for_input: function(msLeft) {
    TorqPage.listen();
    // Called again when the program resumes, and then it must reach
    // handleSleep whatever has come in meanwhile.
    if (Asyncify.state === Asyncify.State.Normal && SDL.events.length) return;
    Asyncify.handleSleep(function(resume) {
      TorqPage.wake = resume;
      if (msLeft >= 0) TorqPage.timer = setTimeout(TorqPage.wakeUp, msLeft);
    });
  },

  // Emscripten's fsync syncs the whole maps folder out to IndexedDB, waiting
  // through Asyncify: from a call the page makes into the program that wait
  // tears the program's stack apart, and each save would rewrite every
  // file. A file on the page is in memory once written; what a save wrote is
  // stored by torq_sync_storage, which the program calls after it.
  fd_sync: function(fd) {
    return 0;
  },

  torq_sync_storage: function() {
    return Asyncify.handleSleep(function(resume) {
      TorqStoreKeep(function(reason) { resume(reason ? allocateUTF8(reason) : 0); });
    });
  },
});
