// The .htaccess written beside the endpoint, for Apache: it refuses the files the endpoint keeps
// beside the count file (its lock and journals, a new count file while it is written), which show
// who voted on what when, and with a shared store serves the count file's address from the store.
#pragma once

#include <string>

namespace host {

// Its text; shared_store: the counts are kept in the shared store.
std::string Htaccess(bool shared_store);

}  // namespace host
