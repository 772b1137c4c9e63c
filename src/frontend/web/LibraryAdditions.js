// What SDL2 2.26 expects of a newer Emscripten than Debian's 3.1.6: a way to start an audio
// context at the player's first gesture (browsers keep sound off until then), and Emscripten's
// own dynCall (the call of a C function pointer from JavaScript) kept in the page's script.
mergeInto(LibraryManager.library, {
  // Called once from main(): it is what pulls the two helpers into the page's script.
  lettrail_web_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  lettrail_web_helpers: function () {},
  $autoResumeAudioContext: function (context, elements) {
    if (!elements) elements = [document, document.getElementById("canvas")];
    var resume = function () {
      if (context && context.state === "suspended") context.resume();
      if (!context || context.state !== "suspended") {
        ["keydown", "mousedown", "touchstart", "touchend", "pointerdown"].forEach(function (type) {
          elements.forEach(function (element) {
            if (element) element.removeEventListener(type, resume);
          });
        });
      }
    };
    ["keydown", "mousedown", "touchstart", "touchend", "pointerdown"].forEach(function (type) {
      elements.forEach(function (element) {
        if (element) element.addEventListener(type, resume, {once: false});
      });
    });
  },
});
