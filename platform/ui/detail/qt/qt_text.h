// Text between the template's UTF-8 strings and Qt's, and captions as they are shown.
#pragma once

#include <QString>
#include <string_view>

namespace platform::ui::detail {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A caption as it is shown or spoken: "&&" is one "&", a single "&" marks a mnemonic and goes.
//   "&Set Alarm" -> "Set Alarm", "A && B" -> "A & B"
inline QString WithoutMnemonic(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
    }
    shown.append(text[i]);
  }
  return shown;
}

}  // namespace platform::ui::detail
