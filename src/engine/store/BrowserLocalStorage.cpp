/*
 * Carries byte strings between the wasm heap and the page's localStorage, and turns what
 * JavaScript throws into StoreError. The EM_JS functions catch each storage exception and answer
 * with a code, leaving its text in Module, where TakeError picks it up for the C++ exception. A
 * read takes two calls: one parks the bytes in Module and returns their count, the next copies
 * them into a string of that size. Nothing else may read an item between the two, since there is
 * one parking slot.
 */
#include "engine/store/BrowserLocalStorage.h"

#include <emscripten/emscripten.h>

// The JavaScript side. Bytes travel as "binary strings" (one character per byte); the last item read
// waits in Module until C++ has made room for it, so no allocation happens from JavaScript.

// clang-format off
EM_JS(int, mergeway_storage_probe, (), {
    try {
        var storage = globalThis.localStorage;
        if (!storage)
            return 0;
        // Merely having the object proves little, as a browser may expose localStorage and still
        // throw on use, so a real write and removal are tried.
        var probe = "mergeway-storage-probe";
        storage.setItem(probe, "1");
        storage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Returns the byte count of the item, -1 when there is none, or -2 when the storage threw.
EM_JS(int, mergeway_storage_get, (const char* key, int keyLength), {
    var text;
    try {
        var k = "";
        // Each byte becomes one argument of fromCharCode, and engines limit the argument count, so
        // long input goes in pieces: 20000 bytes take 8192, 8192 and 3616.
        for (var i = 0; i < keyLength; i += 8192)
            k += String.fromCharCode.apply(null, HEAPU8.subarray(key + i, key + Math.min(keyLength, i + 8192)));
        text = globalThis.localStorage.getItem(k);
    } catch (e) {
        Module.mergewayStorageError = String(e);
        return -2;
    }
    if (text === null)
        return -1;
    var bytes = null;
    for (var j = 0; j < text.length; ++j) {
        if (text.charCodeAt(j) > 255) {
            // One foreign character switches the whole item to UTF-8. The extra byte is for the
            // terminating zero that stringToUTF8Array writes, cut off again below.
            bytes = new Uint8Array(lengthBytesUTF8(text) + 1);
            stringToUTF8Array(text, bytes, 0, bytes.length);
            bytes = bytes.subarray(0, bytes.length - 1);
            break;
        }
    }
    if (bytes === null) {
        bytes = new Uint8Array(text.length);
        for (var n = 0; n < text.length; ++n)
            bytes[n] = text.charCodeAt(n);
    }
    Module.mergewayStorageItem = bytes;
    return bytes.length;
});

EM_JS(void, mergeway_storage_take, (char* buffer), {
    HEAPU8.set(Module.mergewayStorageItem, buffer);
    Module.mergewayStorageItem = null;
});

// 0: stored; 1: the quota is used up; 2: refused for another reason (in Module.mergewayStorageError).
EM_JS(int, mergeway_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
    function text(pointer, length) {
        var out = "";
        for (var i = 0; i < length; i += 8192)
            out += String.fromCharCode.apply(null, HEAPU8.subarray(pointer + i, pointer + Math.min(length, i + 8192)));
        return out;
    }
    try {
        globalThis.localStorage.setItem(text(key, keyLength), text(value, valueLength));
        return 0;
    } catch (e) {
        Module.mergewayStorageError = String(e);
        // The name is the standard's; the codes are older browsers' (22, and 1014 in one engine).
        var full = e && (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" ||
                         e.code === 22 || e.code === 1014);
        return full ? 1 : 2;
    }
});

EM_JS(int, mergeway_storage_error_length, (), {
    return lengthBytesUTF8(Module.mergewayStorageError || "");
});

EM_JS(void, mergeway_storage_take_error, (char* buffer, int size), {
    stringToUTF8(Module.mergewayStorageError || "", buffer, size);
    Module.mergewayStorageError = null;
});
// clang-format on

namespace Engine {

namespace {

// The length must be asked first, because taking the message clears it. The added byte holds the
// terminator and is dropped before returning.
std::string TakeError() {
    std::string message(static_cast<size_t>(mergeway_storage_error_length()) + 1, '\0');
    mergeway_storage_take_error(message.data(), static_cast<int>(message.size()));
    message.resize(message.size() - 1);
    return message;
}

int Length(std::string_view bytes, std::string_view what) {
    // The wasm32 heap is far below this; the check keeps the cast honest.
    if (bytes.size() > static_cast<size_t>(0x7fffffff))
        throw StoreError("browser storage: " + std::string(what) + " is too long");
    return static_cast<int>(bytes.size());
}

}  // namespace

BrowserLocalStorage::BrowserLocalStorage() {
    if (mergeway_storage_probe() == 0)
        throw StoreError(
            "browser storage: this page has no usable localStorage (storage may be turned off "
            "in the browser's settings)");
}

std::optional<std::string> BrowserLocalStorage::GetItem(std::string_view key) {
    const int length = mergeway_storage_get(key.data(), Length(key, "a key"));
    // Absence is tested before the general negative check, or a missing item would be thrown as a
    // read failure. An empty item has length 0 and comes back as an empty string.
    if (length == -1)
        return std::nullopt;
    if (length < 0)
        throw StoreError("browser storage: cannot read '" + std::string(key) + "': " + TakeError());
    std::string bytes(static_cast<size_t>(length), '\0');
    mergeway_storage_take(bytes.data());
    return bytes;
}

void BrowserLocalStorage::SetItem(std::string_view key, std::string_view value) {
    const int code =
        mergeway_storage_set(key.data(), Length(key, "a key"), value.data(), Length(value, "a value"));
    if (code == 0)
        return;
    // The error text is taken before the codes part ways, so both exception types carry it.
    const std::string message = "browser storage: cannot set '" + std::string(key) + "' (" +
                                std::to_string(value.size()) + " characters): " + TakeError();
    if (code == 1)
        throw StorageQuotaExceeded(message);
    throw StoreError(message);
}

}  // namespace Engine
