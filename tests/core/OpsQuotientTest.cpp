/*
 * Compares ClampedQuotient with plain 64-bit division for divisors from 1 to 65535, near each
 * multiple from -2 to 257 and at the ends of the int range.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/ops/OpsSupport.h"

TEST(ClampedQuotient, MatchesTruncatingDivisionThenClamp) {
    const uint32_t divisors[] = {1,    2,    3,    5,    7,     10,    255,   256,   320,
                                 1000, 4095, 4096, 4097, 32767, 32768, 32769, 65534, 65535};
    for (uint32_t d : divisors) {
        SCOPED_TRACE(d);
        const ops_detail::ClampedQuotient divide(d);
        auto check = [&](int64_t x) {
            if (x < INT_MIN + 1 || x > INT_MAX) return;
            const int64_t q = x / int64_t(d);
            // Division truncates towards zero, so -1 / 2 gives 0. With a divisor of 3, 767 gives
            // 255, and 768 gives 256, clamped to 255.
            ASSERT_EQ(int(divide(int32_t(x))), int(q < 0 ? 0 : q > 255 ? 255 : q)) << x;
        };
        // Around every multiple that decides a result, and far out where the multiplier errs most.
        for (int64_t k = -2; k <= 257; ++k)
            for (int64_t delta = -1; delta <= 1; ++delta) check(k * d + delta);
        for (int64_t x : {int64_t(INT_MAX), int64_t(INT_MAX) - 1, int64_t(INT_MIN) + 1, int64_t(1) << 30})
            check(x);
    }
}
