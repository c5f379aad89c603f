// What the toolkit was built on and with, for start-up banners.
#pragma once

// The operating system's name, e.g. "Linux".
const char* DtOperatingSystem();
// The compiler's name and version, e.g. "GCC 12.2.0".
const char* DtCompiler();
