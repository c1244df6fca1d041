// The place of a pop-up that lies over the file list, as the settings menus lie over the
// panel: the list's rows and columns, so that the panel and the message area stay shown.
#pragma once

namespace zem::list_overlay {

inline constexpr int kRow = 3;
inline constexpr int kColumn = 1;
inline constexpr int kWidth = 48;
inline constexpr int kHeight = 42;

}  // namespace zem::list_overlay
