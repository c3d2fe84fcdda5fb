#include "platform/ui/cstring.h"

#include <cstdarg>
#include <cstdio>

CString::CString(LPCTSTR text) : m_text(text != nullptr ? text : "") {}

CString& CString::operator=(LPCTSTR text) {
  m_text = text != nullptr ? text : "";
  return *this;
}

void CString::Format(LPCTSTR format, ...) {
  m_text.clear();
  if (format == nullptr) {
    return;
  }
  va_list args;
  va_start(args, format);
  // Reading a va_list uses it up, so the measuring pass gets its own copy.
  va_list sizing;
  va_copy(sizing, args);
  // The first pass only measures, so the buffer always fits what the second pass writes.
  const int length = std::vsnprintf(nullptr, 0, format, sizing);
  va_end(sizing);
  if (length > 0) {
    // Room for vsnprintf's terminating null, trimmed afterwards: 8 characters need 9.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    buffer.resize(static_cast<std::size_t>(length));
    m_text = std::move(buffer);
  }
  va_end(args);
}
