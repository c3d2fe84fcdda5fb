// UTF-8, the library's text, and the platform's UTF-16, both ways. Header-only, so that a program
// built beside the library without it (the bare benchmark dialog) converts as the backend does.
//
//   Wide("Caf\xc3\xa9") == L"Caf\u00e9";  Utf8(L"Caf\u00e9") == "Caf\xc3\xa9";  Wide("") == L""
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace platform::ui::detail {

inline std::wstring Wide(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  return wide;
}

inline std::string Utf8(std::wstring_view text) {
  if (text.empty()) {
    return {};
  }
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                        nullptr, nullptr);
  return utf8;
}

}  // namespace platform::ui::detail
