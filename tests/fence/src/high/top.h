#pragma once
#include "low/ok.h"
#include "top_detail.h"
