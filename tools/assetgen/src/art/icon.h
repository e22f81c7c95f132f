#pragma once
#include "core/layer.h"

// The program's icon at size x size pixels: the fighter climbing across a disc of space.
Layer makeIcon(int size);

// The sizes installed for the desktop.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
