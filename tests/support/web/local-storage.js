// Run before a test executable under Node, which has no localStorage: a stand-in with the browser's
// behaviour where the store relies on it (texts of UTF-16 code units, a quota on the lengths of every
// key and value that refuses a setItem with a QuotaExceededError and keeps the old value). A page's
// own localStorage is left alone. Plain ES5: the toolchain's optimizer reads this file too.
if (typeof globalThis.localStorage === "undefined") {
    (function() {
        var items = new Map();
        var quota = 5 * 1024 * 1024;
        function used() {
            var total = 0;
            items.forEach(function(value, key) {
                total += key.length + value.length;
            });
            return total;
        }
        globalThis.localStorage = {
            getItem: function(key) {
                key = String(key);
                return items.has(key) ? items.get(key) : null;
            },
            setItem: function(key, value) {
                key = String(key);
                value = String(value);
                var old = items.has(key) ? key.length + items.get(key).length : 0;
                if (used() - old + key.length + value.length > quota)
                    throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
                items.set(key, value);
            },
            removeItem: function(key) {
                items.delete(String(key));
            },
            clear: function() {
                items.clear();
            },
        };
    })();
}
