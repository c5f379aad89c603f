// The calling process's identifier.
#pragma once

int DtGetPid();
