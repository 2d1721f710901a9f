// Whether Qt can reach its display before it is asked to.
//
// Qt ends the whole process when its platform cannot connect to the display. A frontend that a
// library loads into an installer must never do that to its host, so when Qt would use an X
// display that may be gone (a stale DISPLAY in a remote session), the display is tried first
// and the frontend reports that it cannot show dialogs instead.
#pragma once

namespace qm {

bool displayReachable();

}  // namespace qm
