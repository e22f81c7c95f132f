#pragma once

// Every entity class of the play field.
#include "game/banners.h"
#include "game/birth.h"
#include "game/fragments.h"
#include "game/panel.h"
#include "game/prizes.h"
#include "game/rocket.h"
#include "game/route.h"
#include "game/tor.h"
