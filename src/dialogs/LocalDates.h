#pragma once

#include <QString>
#include <cstdint>

// A file time (seconds since the Unix epoch) as a date and time in the user's locale, short form.
QString LocalDateTime(int64_t seconds);
