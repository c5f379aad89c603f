/*
 * Pads labels, lends out a per-thread scratch buffer and converts between narrow and wide text one
 * character at a time.
 */
#include <qv/printUtil.h>
#include <vector>

void DtPrintAndIndent(std::ostream& os, const char* label, int width) {
  std::string text = label ? label : "";
  if (width > 0 && static_cast<int>(text.size()) < width) text.append(static_cast<size_t>(width) - text.size(), ' ');
  // Written as one unformatted block, so width and fill of the caller's
  // stream neither apply nor change.
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

char* DtDecodingBuffer(int size) {
  // The pointer handed out stays valid until a call on the same thread needs more room.
  thread_local std::vector<char> buffer;
  size_t want = size > 0 ? static_cast<size_t>(size) : 1;
  if (buffer.size() < want) buffer.resize(want);
  return buffer.data();
}

std::wstring DtToWString(const char* text) {
  std::wstring out;
  if (!text) return out;
  // Without the unsigned step, bytes from 0x80 up could turn negative.
  for (const char* p = text; *p; ++p) out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return out;
}

std::string DtToNarrowString(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out += (c >= 0 && c <= 0xff) ? static_cast<char>(c) : '?';
  return out;
}
