# Two layers: high links low, low links nothing.
set(FENCE_FOLDERS low high)
set(FENCE_ALLOWED_low low)
set(FENCE_ALLOWED_high high low)
