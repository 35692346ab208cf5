#pragma once
// Nothing cut off: every control given lies inside its window's inner area
// and none overlaps another.
#include <gtest/gtest.h>
#include <vector>
#include "platform/desktop.h"

namespace tarvelo {

inline void expect_inside_without_overlap(int window, const std::vector<int>& controls) {
  const DesktopRect inner = window_inner_rect(window);
  for (size_t a = 0; a < controls.size(); ++a) {
    const DesktopRect r = control_rect(controls[a]);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= inner.width && r.y + r.height <= inner.height)
        << "control " << controls[a] << " reaches past the window";
    for (size_t b = a + 1; b < controls.size(); ++b) {
      const DesktopRect s = control_rect(controls[b]);
      const bool apart = r.x + r.width <= s.x || s.x + s.width <= r.x || r.y + r.height <= s.y || s.y + s.height <= r.y;
      EXPECT_TRUE(apart) << "controls " << controls[a] << " and " << controls[b] << " overlap";
    }
  }
}

}  // namespace tarvelo
