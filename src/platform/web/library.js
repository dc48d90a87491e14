// The emscripten library functions that SDL's own JavaScript calls (its audio: the context resumed at the
// first touch, the callback) but that nothing in the program names: kept through this one entry.
mergeInto(LibraryManager.library, {
  kelbrin_sdl_js_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  kelbrin_sdl_js_deps: function () {},
});
