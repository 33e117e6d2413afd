#include "host/cli/command.h"

namespace host {

const HostSession& CommandContext::Session() {
  if (!session_) {
    library_.emplace(files_.library);
    session_.emplace(*library_, HostFolders{files_.font_library + "/libraries", files_.font_library + "/fontawesome"});
  }
  return *session_;
}

}  // namespace host
