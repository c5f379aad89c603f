// Small printing and conversion helpers shared by the bindings.
#pragma once
#include <ostream>
#include <qv/dtString.h>
#include <sstream>
#include <string>

// Writes label, then blanks up to width characters (nothing more when the
// label is as long or longer). The stream's format settings stay as they were.
void DtPrintAndIndent(std::ostream& os, const char* label, int width);

// A scratch buffer of at least size bytes for decoding received values. One
// per thread; the next call on the same thread may move or overwrite it.
// A size of zero or less gives a buffer of at least one byte.
char* DtDecodingBuffer(int size);

// Each byte of the text widened to one wide character (null: empty).
std::wstring DtToWString(const char* text);
// Each wide character narrowed to one byte (characters above 0xff become '?').
std::string DtToNarrowString(const std::wstring& text);

// The text a value's output operator writes.
template <class T>
DtString DtToString(const T& value) {
  std::ostringstream os;
  os << value;
  return DtString(os.str());
}
// The same as wide text.
template <class T>
std::wstring DtToWString(const T& value) {
  return DtToWString(DtToString(value).c_str());
}
