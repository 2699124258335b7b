/*
 * Converts a moment to local time once and formats the catalogue's two text forms from it, so
 * pifId and the prefixes only append to stored text; lastModifiedDate reads the first form back,
 * throwing typeMismatch on any text or date it cannot place.
 */
#include "server/database/time_stamp.h"

#include <cstdio>
#include <regex>

#include "server/database/errors.h"

namespace kt {

namespace {
std::tm localTime(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    // The reentrant form writes into local rather than shared static storage, so concurrent stamps
    // never overwrite each other.
    localtime_r(&seconds, &local);
    return local;
}
}  // namespace

TimeStamp TimeStamp::now() {
    return TimeStamp(std::chrono::system_clock::now());
}

TimeStamp::TimeStamp(std::chrono::system_clock::time_point moment) : TimeStamp(localTime(moment)) {}

TimeStamp::TimeStamp(const std::tm& local) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d", local.tm_mon + 1,
                  local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    lastModified_ = text;
    // Only the year's last two digits are kept: 2024 gives "24".
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d", (local.tm_year + 1900) % 100,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    pifPrefix_ = text;
    pifIdPrefix_ = pifPrefix_ + "UF";
}

std::string TimeStamp::pifId(std::int32_t entId) const {
    return pifIdPrefix_ + std::to_string(entId);
}

std::chrono::local_seconds lastModifiedDate(std::string_view text) {
    using namespace std::chrono;
    static const std::regex form(
        R"(\s*(\d{1,2})[-/](\d{1,2})[-/](\d{4})(?:\s+(\d{1,2}):(\d{2}):(\d{2}))?\s*)");
    std::match_results<std::string_view::const_iterator> parts;
    if (!std::regex_match(text.begin(), text.end(), parts, form)) {
        throw typeMismatch();
    }
    const auto number = [&](int index) {
        // An absent time group reads as 0, so "3/7/2024" gives midnight of 7 March 2024.
        return parts[index].matched ? std::stoi(parts[index].str()) : 0;
    };
    const year_month_day date{year{number(3)}, month{unsigned(number(1))},
                              day{unsigned(number(2))}};
    const int hour = number(4);
    const int minute = number(5);
    const int second = number(6);
    // The pattern admits minutes and seconds up to 99 and any one- or two-digit month or day;
    // date.ok() refuses days a month lacks, such as 02-30-2024.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
        throw typeMismatch();
    }
    return local_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace kt
