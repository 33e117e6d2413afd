#include <iostream>

#include "host/cli/command.h"
#include "host/project/terminal_text.h"

namespace host {
namespace {

void RunInfo(CommandContext& context) {
  const ExtensionLibrary& library = context.Session().Library();
  auto object = library.Create();
  platform::HBITMAP bitmap = library.ToolbarBitmap();
  std::cout << "description: " << TerminalSafe(platform::ToUtf8(library.Description())) << "\n"
            << "toolbar text: " << TerminalSafe(platform::ToUtf8(library.ToolbarText())) << "\n"
            << "version: " << object->GetVersion() << "\n";
  if (bitmap) {
    std::cout << "toolbar bitmap: " << bitmap->width << "x" << bitmap->height << ", " << bitmap->bits_per_pixel
              << " bits per pixel\n";
  }
  platform::DeleteObject(bitmap);
  std::cout << "library: " << TerminalSafe(context.Files().library) << "\n"
            << "font library: " << TerminalSafe(context.Files().font_library) << "\n";
}

}  // namespace

CommandRun SetUpInfoCommand(CLI::App&) { return RunInfo; }

}  // namespace host
