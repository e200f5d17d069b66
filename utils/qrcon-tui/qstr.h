// The shared utility library's string and Unicode routines that this program
// uses: Q_strncpy, Q_snprintf (-1 when the text was cut) and Q_EncodeUTF8.
#pragma once

#include "public/crtlib.h"
#include "public/utflib.h"
