// Reports an error the application cannot go on from.
#pragma once

// Writes the printf-style text on DtFatal. It does not end the process: the
// caller decides how to stop.
void DtFatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
