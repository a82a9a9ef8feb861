// Linked after the game's script (--post-js, cmake/Web.cmake). The web toolchain's exceptions wrap
// nearly every call of the game in a JavaScript helper (invoke_*) that looks the callee up in the wasm
// table, and this toolchain's look-up asks the table each time (WebAssembly.Table.get, a call into
// the browser): a frame makes thousands. A mirror of the table answers instead; the game never
// changes its table (no addFunction), so an entry once read stays right.
(function () {
  var mirror = [];
  getWasmTableEntry = function (index) {
    var callee = mirror[index];
    if (!callee) {
      if (index >= mirror.length)
        mirror.length = index + 1;
      mirror[index] = callee = wasmTable.get(index);
    }
    return callee;
  };
})();
