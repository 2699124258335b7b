#pragma once

class QWidget;

namespace vrn {

// Keeps `window` within the free area of its screen whenever it grows while shown. A window
// grows to the right and down from where it stands: a dialog that widens for a long name added
// while it is open would otherwise carry its buttons past the screen's edge. It moves back
// within the screen, as far as it must and no further; one wider or taller than the screen keeps
// its left or top edge (its title bar) on it.
void keepWithinScreen(QWidget& window);

}  // namespace vrn
