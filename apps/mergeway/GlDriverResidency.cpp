/*
 * In a build with AddressSanitizer, walks the shared objects loaded at the moment of the call and
 * pins those whose path contains one of five driver name fragments.
 */
#include "GlDriverResidency.h"

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
#include <string>

#include <dlfcn.h>
#include <link.h>
#endif

namespace App {

void KeepGlDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            for (const char* driver : {"_dri.so", "libEGL_mesa", "libgallium", "libLLVM", "libglapi"}) {
                if (name.find(driver) != std::string::npos) {
                    // A reference that is never dropped: the library stays mapped until exit.
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            // Zero lets dl_iterate_phdr go on to the next object; another value would end the walk
            // after this one.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace App
