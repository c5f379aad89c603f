// Sleeps the calling thread.
#pragma once

// Sleeps for the given seconds; zero or less returns at once.
void DtSleep(double seconds);
