#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <vector>

// Root that may not do all root may: part of a test run in a child (InChild, CheckInChild) as
// root without some of its capabilities.

namespace vrn::testing {

// Takes `capabilities` (CAP_CHOWN, ...) out of what this process may do now; it stays the same
// user. False when the system does not let it.
inline bool DropCapabilities(const std::vector<int>& capabilities) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> sets{};
    if (::syscall(SYS_capget, &header, sets.data()) != 0) {
        return false;
    }
    for (const int capability : capabilities) {
        sets[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    }
    return ::syscall(SYS_capset, &header, sets.data()) == 0;
}

}  // namespace vrn::testing
