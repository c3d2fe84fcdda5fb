// CString: the dialog code's text string, UTF-8, with printf-style formatting.
//
// A value type over std::string that converts to a C string where the platform functions want
// one. `Format` sizes its buffer from the text it produces, so no value can write past it:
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
  CString(LPCTSTR text);  // NOLINT: converts like the platform's string; nullptr gives ""
  CString(std::string_view text) : text_(text) {}
  CString(std::string text) : text_(std::move(text)) {}

  // Replaces the content by `format` applied to the arguments (printf notation). A format
  // error leaves the string empty.
  void Format(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  LPCTSTR GetString() const { return text_.c_str(); }
  operator LPCTSTR() const { return text_.c_str(); }  // NOLINT: the platform's implicit form
  const std::string& str() const { return text_; }

  CString& operator=(LPCTSTR text);
  CString& operator+=(const CString& other);
  friend CString operator+(CString a, const CString& b) { return a += b; }
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, LPCTSTR b) { return a.text_ == CString(b).text_; }

 private:
  std::string text_;
};
