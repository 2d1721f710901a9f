#include "profile/ProfileObject.h"
