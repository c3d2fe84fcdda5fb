// CString: the dialog code's text string, UTF-8, with printf-style formatting.
//
// A value type over std::string that converts to a C string (`LPCTSTR`) where the library's
// functions take one. `Format` sizes its buffer from the text it produces, so no value can write
// past it:
//
//   CString s;
//   s.Format("%02d:%02d:%02d", 7, 5, 9);       // s == "07:05:09"
//   s.Format("%02d/%02d/%04d", 5, 7, 12345);   // s == "05/07/12345" (a wider value in full)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/ui_types.h"

class CString {
 public:
  CString() = default;
  CString(LPCTSTR text);  // NOLINT: implicit, so a C string passes as a CString; nullptr gives ""
  CString(std::string_view text) : m_text(text) {}
  CString(std::string text) : m_text(std::move(text)) {}

  // Replaces the content by `format` applied to the arguments (printf notation). A format
  // error leaves the string empty.
  void Format(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  LPCTSTR GetString() const { return m_text.c_str(); }
  operator LPCTSTR() const { return m_text.c_str(); }  // NOLINT: implicit, for LPCTSTR parameters
  const std::string& str() const { return m_text; }

  CString& operator=(LPCTSTR text);
  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, LPCTSTR b) { return a.m_text == CString(b).m_text; }

 private:
  std::string m_text;
};
