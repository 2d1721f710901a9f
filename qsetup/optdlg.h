// The resource ids of the startup dialog: dialog 256, its controls and the strings it loads.
//
// The ids are fixed: the installer's documentation and the library's resources name them, so a
// control keeps its id whatever the layout does.
#pragma once

#include "window/DialogTemplate.h"

namespace qm {

inline constexpr DialogId OPTIONS_DIALOG = 256;

namespace OptionsControl {
inline constexpr ControlId DIRECTORY_FIELD = 257;
inline constexpr ControlId MODEL_LIST = 258;
inline constexpr ControlId MODEL_LABEL = 259;
inline constexpr ControlId DIRECTORY_LABEL = 260;
// Reads "Port Name" over the port list, or "Master Server" over the master-server field.
inline constexpr ControlId PORT_OR_MASTER_LABEL = 261;
inline constexpr ControlId DELAY_LABEL = 262;
inline constexpr ControlId INTERVAL_LABEL = 263;
inline constexpr ControlId FIXED_DURATION_RADIO = 265;
inline constexpr ControlId NO_LIMIT_RADIO = 266;
inline constexpr ControlId DURATION_FIELD = 267;
inline constexpr ControlId OK_BUTTON = 268;
inline constexpr ControlId CANCEL_BUTTON = 269;
inline constexpr ControlId DELAY_FIELD = 270;
inline constexpr ControlId INTERVAL_FIELD = 271;
inline constexpr ControlId PORT_LIST = 272;
inline constexpr ControlId NETVIEW_CHECK = 273;
// Shares its place with the port list: only one of the two is shown at a time.
inline constexpr ControlId MASTER_FIELD = 274;
inline constexpr ControlId RUN_TIME_GROUP = 600;
inline constexpr ControlId NETVIEW_GROUP = 601;
}  // namespace OptionsControl

namespace OptionsString {
// The UPS model names, one per row of the model table; the last is the slave choice.
inline constexpr StringId FIRST_MODEL = 300;
inline constexpr StringId SLAVE_MODEL = 303;
inline constexpr StringId LAST_MODEL = 303;
// The serial ports COM1 to COM10 of the port list.
inline constexpr StringId FIRST_PORT = 400;
inline constexpr StringId LAST_PORT = 409;
inline constexpr StringId PORT_LABEL = 500;
inline constexpr StringId MASTER_LABEL = 501;
}  // namespace OptionsString

}  // namespace qm
