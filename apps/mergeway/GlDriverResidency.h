#pragma once
// Keeps the GL driver's libraries mapped until the process exits, in sanitizer builds only. Mesa
// unloads its driver when the window's context goes; LeakSanitizer, which looks at the heap at exit,
// then no longer sees the driver's globals and reports what they still held as leaks from an unknown
// module. Kept mapped, those allocations stay reachable, as they are, and the report shows only the
// game's own leaks. Elsewhere this does nothing.

namespace App {

// Call once the window (and with it the driver) exists.
void KeepGlDriversLoaded();

}  // namespace App
