// The stb image, image-writer and TrueType code, compiled into the web build: on the desktop it comes
// from Debian's stb library, which has no web build. Web build only.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
