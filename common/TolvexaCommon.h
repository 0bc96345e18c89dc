// The shared utility unit: growable arrays of strings and integers (StringArray, IntegerArray),
// and the field splitter (SplitAtChar). Each abstraction has a header of its own; this one
// gathers them. Nothing here knows about dictionaries or windows; text is UTF-16 throughout.
#pragma once

#include "SplitAtChar.h"
#include "StringArray.h"
#include "TextView.h"
#include "ZeroedArray.h"
