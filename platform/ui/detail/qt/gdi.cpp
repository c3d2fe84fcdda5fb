// Fonts and icons as Qt fonts and icons behind the handles.
#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QImageReader>
#include <QPixmap>
#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/ui/detail/backend.h"
#include "platform/ui/detail/qt/gdi_internal.h"
#include "platform/ui/detail/qt/ui_start.h"
#include "platform/ui/detail/resources.h"

struct HFONT__ {
  QFont font;
};
struct HICON__ {
  QIcon icon;
};
struct HINSTANCE__ {};

namespace {

// Live fonts and loaded icons; UI thread only.
std::unordered_set<HFONT__*>& LiveFonts() {
  static std::unordered_set<HFONT__*> fonts;
  return fonts;
}

std::map<int, std::unique_ptr<HICON__>>& Icons() {
  static std::map<int, std::unique_ptr<HICON__>> icons;
  return icons;
}

HFONT Remember(const QFont& font) {
  auto* handle = new HFONT__{font};
  LiveFonts().insert(handle);
  return handle;
}

}  // namespace

namespace platform::ui::detail {

const QFont* FontFromHandle(HFONT font) {
  return LiveFonts().count(font) != 0 ? &font->font : nullptr;
}

const QIcon* IconFromHandle(HICON icon) {
  for (const auto& [id, loaded] : Icons()) {
    if (loaded.get() == icon) {
      return &loaded->icon;
    }
  }
  return nullptr;
}

HFONT MakeFont(int height, int weight, bool italic, bool underline, bool strikeOut,
               const char* face) {
  EnsureUiStarted();
  QFont font;
  const QString family = QString::fromUtf8(face != nullptr ? face : "");
  if (!family.isEmpty()) {
    font.setFamily(family);
    if (family.contains(QStringLiteral("sans"), Qt::CaseInsensitive)) {
      font.setStyleHint(QFont::SansSerif);
    } else if (family.contains(QStringLiteral("serif"), Qt::CaseInsensitive)) {
      font.setStyleHint(QFont::Serif);
    }
  }
  font.setWeight(static_cast<QFont::Weight>(weight > 0 ? std::min(weight, 1000) : QFont::Normal));
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  if (height < 0) {
    font.setPixelSize(-height);  // the character height
  } else if (height > 0) {
    // The cell height: scale the character height by the face's cell-to-character ratio.
    font.setPixelSize(height);
    const int cell = QFontMetrics(font).height();
    if (cell > 0) {
      font.setPixelSize(std::max(1, height * height / cell));
    }
  }
  return Remember(font);
}

UINT DpiOfWindow(HWND) {
  // Qt's pixels are device-independent: Qt scales the drawing by the screen's factor itself.
  return 96;
}

BOOL ReleaseFont(HGDIOBJ object) {
  auto* font = static_cast<HFONT__*>(object);
  if (LiveFonts().erase(font) == 0) {
    return FALSE;
  }
  delete font;
  return TRUE;
}

namespace {

// The images of an .ico file that an icon made of all of them would show, in file order: an
// icon keeps one image per size, the last one added, so only the last of each size counts. A file
// whose directory cannot be read gives its first image.
std::vector<int> ShownIconImages(std::span<const std::byte> ico) {
  const auto byte = [ico](std::size_t at) { return std::to_integer<int>(ico[at]); };
  constexpr std::size_t kHeader = 6;  // reserved, type 1, count
  constexpr std::size_t kEntry = 16;  // width, height, colours, ...
  const std::size_t count =
      ico.size() >= kHeader ? static_cast<std::size_t>(byte(4) | (byte(5) << 8)) : 0;
  if (count == 0 || ico.size() < kHeader + count * kEntry) {
    return {0};
  }
  const auto size_of = [&](std::size_t i) {
    return std::pair{byte(kHeader + i * kEntry), byte(kHeader + i * kEntry + 1)};
  };
  std::vector<int> shown;
  for (std::size_t i = 0; i < count; ++i) {
    bool later = false;
    for (std::size_t j = i + 1; j < count && !later; ++j) {
      later = size_of(j) == size_of(i);
    }
    if (!later) {
      shown.push_back(static_cast<int>(i));
    }
  }
  return shown;
}

}  // namespace

HINSTANCE ResourceModule() {
  static HINSTANCE__ module;
  return &module;
}

HICON LoadIconResource(int id) {
  std::unique_ptr<HICON__>& slot = Icons()[id];
  if (slot != nullptr) {
    return slot.get();
  }
  const std::span<const std::byte> bytes = FindIconResource(id);
  if (bytes.empty()) {
    Icons().erase(id);
    return nullptr;
  }
  EnsureUiStarted();
  QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  QIcon icon;
  const std::vector<int> shown = ShownIconImages(bytes);
  for (const int i : shown) {
    if (i > 0 && !reader.jumpToImage(i)) {
      break;
    }
    const QImage image = reader.read();
    if (!image.isNull()) {
      icon.addPixmap(QPixmap::fromImage(image));
    }
  }
  if (icon.isNull()) {
    Icons().erase(id);
    return nullptr;
  }
  slot = std::make_unique<HICON__>(HICON__{icon});
  return slot.get();
}

}  // namespace platform::ui::detail
