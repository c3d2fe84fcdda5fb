// The bytes of a registered icon resource, for the icon loader.
#pragma once

#include <cstddef>
#include <span>

namespace platform::ui::detail {

// The .ico bytes registered for `id`; empty when none.
std::span<const std::byte> FindIconResource(int id);

}  // namespace platform::ui::detail
