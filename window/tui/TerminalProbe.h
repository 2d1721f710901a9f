// Whether the process's terminal can show a dialog, and its size, asked before any dialog is
// shown: /dev/tty must open, and its terminal type must be known and able to place the cursor
// ("dumb" terminals and unknown TERM values cannot).
#pragma once

namespace qm::tui {

bool probeTerminal(int& width, int& height);

}  // namespace qm::tui
