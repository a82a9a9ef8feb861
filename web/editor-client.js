// The editor page's side of its worker (editor-worker.js): requests as promises, progress lines to a
// callback, and a stop that ends the worker outright (a search in WebAssembly cannot be interrupted
// from outside) and starts a fresh one, whose answers to earlier requests are "stopped".
'use strict';
(function () {
  class EditorWorker {
    constructor() {
      this._next = 1;
      this._pending = new Map();
      this._start();
    }

    _start() {
      this._worker = new Worker('editor-worker.js');
      this._worker.onmessage = (event) => {
        const {id, result, progress} = event.data;
        const pending = this._pending.get(id);
        if (!pending)
          return;
        if (progress) {
          if (pending.onProgress)
            pending.onProgress(progress);
          return;
        }
        this._pending.delete(id);
        pending.resolve(result);
      };
      this._worker.onerror = (event) => {
        event.preventDefault();
        this._failAll(`the editor's worker failed: ${event.message || 'it could not start'}`);
      };
    }

    _failAll(message) {
      for (const pending of this._pending.values())
        pending.resolve({error: message});
      this._pending.clear();
    }

    get busy() {
      return this._pending.size > 0;
    }

    // Resolves with the worker's answer ({error} when it failed or was stopped).
    request(op, args = {}, onProgress = null) {
      const id = this._next++;
      return new Promise((resolve) => {
        this._pending.set(id, {resolve, onProgress});
        this._worker.postMessage({id, op, ...args});
      });
    }

    // Ends what the worker is doing; every open request answers {error, stopped: true}.
    stop() {
      this._worker.terminate();
      const stopped = [...this._pending.values()];
      this._pending.clear();
      for (const pending of stopped)
        pending.resolve({error: 'stopped', stopped: true});
      this._start();
    }
  }

  window.EditorWorker = EditorWorker;
})();
