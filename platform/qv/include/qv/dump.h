// Labelled dump lines: one layout for every dump in the system.
#pragma once
#include <ostream>

// Where dumps go (standard output unless set).
std::ostream& DtDumpOut();
void DtSetDumpStream(std::ostream* out);

// One line: the label, padded to a fixed column, then the value text.
void DtDumpLine(const char* label, const char* valueText);

void DtDumpString(const char* label, const char* value);
void DtDumpFloat(const char* label, double value);
void DtDumpInteger(const char* label, long long value);
void DtDumpEnum(const char* label, const char* name, long long value);
void DtDumpBoolean(const char* label, bool value);
void DtDumpHexBytes(const char* label, const unsigned char* bytes, int count);
void DtDumpHexWord(const char* label, unsigned int value);

// value as printf's "%f" writes it (six decimals, rounded the same way),
// into out of size bytes with its terminator; returns the length. Far faster
// than printf, which dumps of position-heavy PDUs spend most of their time in.
int DtFixedText(double value, char* out, int size);
// The same with 0 to 9 decimals ("%.3f" for 3).
int DtFixedText(double value, int decimals, char* out, int size);
