#pragma once

namespace paiban::platform {

// The cores this process may run on (its affinity mask, as taskset or a
// container limits it), at least 1.
int AvailableCores();

}  // namespace paiban::platform
