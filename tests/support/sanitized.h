#pragma once

// Whether this build runs under AddressSanitizer (with UndefinedBehaviorSanitizer
// beside it): some limits a test sets on the program leave a sanitizer itself
// without the memory or descriptors it needs.
namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace testing_support
