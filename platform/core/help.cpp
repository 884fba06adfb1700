/*
 * Holds one process-wide help handler in a function-local static, calls it for a help context, and
 * writes the small HTML page that forwards a browser to a help file's section; setHelpHandler must
 * run before openHelp for anything to open.
 */
#include "platform/core/help.h"

#include "platform/core/files.h"
#include "platform/core/network.h"

namespace platform {
namespace {

HelpHandler& installedHandler() {
  static HelpHandler handler;
  return handler;
}

}  // namespace

void setHelpHandler(HelpHandler handler) { installedHandler() = std::move(handler); }

void openHelp(int context) {
  // An empty std::function tests false, so with no handler installed the call is skipped instead
  // of throwing bad_function_call.
  if (const HelpHandler& handler = installedHandler()) handler(context);
}

std::string helpSection(int context) { return std::to_string(context); }

std::optional<std::string> writeSectionPage(const std::string& helpFile, const std::string& section) {
  // Percent-encoded, the target is also safe inside the page's attributes.
  const std::string target = percentEncode(fileNameOf(helpFile)) + "#" + percentEncode(section);
  const std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                           "<meta http-equiv=\"refresh\" content=\"0; url=" + target + "\">\n"
                           "<title>" + target + "</title></head>\n"
                           "<body><p><a href=\"" + target + "\">" + target + "</a></p></body></html>\n";
  const std::string path = joinPath(folderOf(helpFile), ".help-section.html");
  if (!writeFileAtomically(path, page)) return std::nullopt;
  return path;
}

}  // namespace platform
