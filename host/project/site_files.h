// The files the update endpoint keeps beside a published page, by the names
// it gives them.
#pragma once

namespace host {

inline constexpr const char* kCountFileName = "adorio_db.txt";
// The endpoint's own lock, held from its read to its rename.
inline constexpr const char* kCountLockName = "adorio_db.lock";

}  // namespace host
